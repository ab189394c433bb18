// A small program on the engine that opens a dialog over a screen (which
// also shows three radial progress bars at 25, 50 and 75 per cent), for
// scripted end-to-end runs of the dialogs and the scrolling widgets: the
// pointer, the wheel and typed characters come from the engine's input
// service (so from --input scripts), the back key (Escape) closes the top
// dialog, and the trace reports each step:
//   "dialog\tshown|hidden <name>"  the dialogs manager's stack changed
//   "click\t<name>"                a container reported a click
//   "demo\tlist <value>"           the list came to rest at a new value
//   "demo\tselected <index>"       an item of the list was selected
//   "demo\ttab <page>"             a tab was switched
//   "demo\tslider <value>"         the slider was let go at a new value
//   "demo\tname <text>"            the name entry's text changed
//   "demo\tconfirm <text>"         the dialog's confirm button ran
//
// Usage: gui_dialogs_demo [--headless] --frames N --fixed-dt S [--data DIR]
//        [--user-dir DIR] [--input FILE] [--trace FILE] [--screenshot FRAME:FILE]
#include "EngineString.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/gfxRenderer.h"
#include "common/gfxSpriteResources.h"
#include "demo/DemoProgram.h"
#include "interfaces/IEngine.h"
#include "interfaces/IInput.h"
#include "interfaces/ILogic.h"
#include "interfaces/IResourceManager.h"
#include "ui/DialogsManager.h"
#include "ui/RadialProgressBar.h"
#include "ui/SimpleDialog.h"
#include "ui/TabGroup.h"
#include "ui/guiButtonEx.h"
#include "ui/guiEditBox.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiSlider.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

constexpr const char* kScreenLayout = "ui/dialogs_demo_screen.xml";
constexpr const char* kDialogLayout = "ui/dialogs_demo_dialog.xml";
constexpr const char* kPartsLayout = "ui/dialogs_demo_parts.xml";
constexpr int kItemCount = 10;
constexpr int kNameId = 1000;

struct sDemo {
    std::unique_ptr<cDialogsManager> dialogs;
    std::unique_ptr<guiUnion> screen;
    cSimpleDialog* dialog = nullptr;
    sTabGroup tabs;
    guiList* list = nullptr;
    guiSlider* slider = nullptr;
    guiEditBox* name = nullptr;
    float reportedList = 0.0f;
    int reportedSelection = -1;
    int reportedSlider = 0;
    std::u16string reportedName;
};

sDemo* g_demo = nullptr;

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

void selectTab(const std::string& page)
{
    g_demo->tabs.selectPage(page, false);
    Engine::traceEvent("demo", "tab " + page);
}

// The dialog lives until the program ends; it is shown again on every open.
void buildDialog()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    g_demo->dialog = new cSimpleDialog(kDialogLayout);
    cSimpleDialog* dialog = g_demo->dialog;
    Engine::cXML* layout = resources->getXML(kDialogLayout);
    g_demo->tabs.load(dialog, layout);
    Engine::releaseXmlByName(kDialogLayout);

    Engine::cXML* parts = resources->getXML(kPartsLayout);
    auto* pageList = dynamic_cast<guiUnion*>(dialog->getChild("page_list"));
    auto* pageForm = dynamic_cast<guiUnion*>(dialog->getChild("page_form"));
    g_demo->list =
        pageList != nullptr ? dynamic_cast<guiList*>(pageList->getChild("names")) : nullptr;
    g_demo->slider =
        pageForm != nullptr ? dynamic_cast<guiSlider*>(pageForm->getChild("volume")) : nullptr;
    if (g_demo->list != nullptr)
        for (int i = 0; i < kItemCount; ++i)
            g_demo->list->addItem(new guiButtonEx(i + 1, parts, "item"));
    g_demo->name = new guiEditBox(kNameId, parts, "name");
    dialog->addObject(g_demo->name, "name");
    Engine::releaseXmlByName(kPartsLayout);

    dialog->setCommand("tab_list", [] { selectTab("page_list"); });
    dialog->setCommand("tab_form", [] { selectTab("page_form"); });
    dialog->setCommand(
        "ok", [] { Engine::traceEvent("demo", "confirm " + wideToUtf8(g_demo->name->getText())); });
}

void openDialog()
{
    g_demo->dialog->show();
    selectTab("page_list");
}

// The application's character filter: 14 and 27 ask to go back.
void onCharacter(uint16_t character, void*)
{
    setBackRequested(character == 14 || character == 27);
}

// The wheel scrolls the list while its page shows, one item per notch.
void onWheel(int code, int value, void*)
{
    if (code != Engine::kInputMouseWheel || value == 0 || g_demo->list == nullptr ||
        !g_demo->dialogs->contains(g_demo->dialog) || !g_demo->list->isVisible())
        return;
    guiObject* page = g_demo->dialog->getChild("page_list");
    if (page == nullptr || !page->isVisible())
        return;
    g_demo->list->step(value > 0 ? -1.0f : 1.0f);
}

void reportChanges()
{
    sDemo& demo = *g_demo;
    if (demo.list != nullptr && demo.list->getSlider()->isClickAllowed() &&
        !isInputPressed(0, nullptr) && demo.list->getValue() != demo.reportedList) {
        demo.reportedList = demo.list->getValue();
        Engine::traceEvent("demo", "list " + number(demo.reportedList));
    }
    if (demo.list != nullptr && demo.list->getSelected() != demo.reportedSelection) {
        demo.reportedSelection = demo.list->getSelected();
        Engine::traceEvent("demo", "selected " + std::to_string(demo.reportedSelection));
    }
    if (demo.slider != nullptr && !demo.slider->isPressed()) {
        const int value = int(std::lround(demo.slider->getValue()));
        if (value != demo.reportedSlider) {
            demo.reportedSlider = value;
            Engine::traceEvent("demo", "slider " + std::to_string(value));
        }
    }
    if (demo.name != nullptr && demo.name->getText() != demo.reportedName) {
        demo.reportedName = demo.name->getText();
        Engine::traceEvent("demo", "name " + wideToUtf8(demo.reportedName));
    }
}

void onUpdate(float dt)
{
    clearConsumedInput();
    const bool dialogsTookInput = g_demo->dialogs->update(dt);
    if (!dialogsTookInput && g_demo->screen->update(dt) == g_demo->screen->getChildId("open"))
        openDialog();
    reportChanges();
    setBackRequested(false);
}

void onRender()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginFrame();
    renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    g_demo->screen->draw();
    g_demo->dialogs->draw();
    renderer->endFrame();
}

bool onStart(void*)
{
    registerGuiWidgets();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return false;
    connectSpriteTextures();
    gfxRenderer::getInstance()->init(4096, -1, -1);
    g_demo = new sDemo;
    g_demo->dialogs = std::make_unique<cDialogsManager>(sDialogAppearTiming{0.2f, 1.1f, 150.0f});
    g_demo->screen = std::make_unique<guiUnion>(1);
    g_demo->screen->load(resources->getXML(kScreenLayout));
    g_demo->screen->setActive(true);
    for (const int percent : {25, 50, 75})
        if (auto* bar = dynamic_cast<cRadialProgressBar*>(
                g_demo->screen->getChild("radial_" + std::to_string(percent))))
            bar->setProgress(float(percent) / 100.0f);
    buildDialog();
    if (Engine::iInput* input = Engine::iInput::instance()) {
        input->addCharHandler(onCharacter, nullptr);
        input->addMouseAxisHandler(onWheel, nullptr);
    }
    if (Engine::iLogic* logic = Engine::iLogic::instance()) {
        logic->setUpdateCallback(onUpdate);
        logic->setRenderCallback(onRender);
    }
    return true;
}

bool onShutdown(void*)
{
    if (Engine::iInput* input = Engine::iInput::instance()) {
        input->removeCharHandler(onCharacter, nullptr);
        input->removeMouseAxisHandler(onWheel, nullptr);
    }
    if (g_demo != nullptr) {
        // The dialog may still be open: it leaves the stack as it goes.
        delete g_demo->dialog;
        g_demo->dialogs.reset();
        g_demo->screen.reset();
        delete g_demo;
        g_demo = nullptr;
    }
    disconnectSpriteTextures();
    gfxRenderer::destroyInstance();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    demo::sDemoProgram program;
    program.name = "gui_dialogs_demo";
    program.usage = "usage: gui_dialogs_demo --frames N --fixed-dt S [--headless] [--data DIR] "
                    "[--user-dir DIR] [--input FILE] [--trace FILE]\n";
    program.startHook = onStart;
    program.shutdownHook = onShutdown;
    return demo::runDemo(argc, argv, program);
}
