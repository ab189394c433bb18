// A small program on the engine that shows one screen layout and reports what
// its widgets do, for scripted end-to-end runs of the widget toolkit: the
// pointer comes from the engine's input service (so from --input scripts),
// sounds go through the game's named-sound table (sounds/soundmanager.xml of
// the data folder), and every click is written to the trace:
//   "listener\t<name>" a release listener of the widget ran
//   "click\t<name>"    the screen reported the click (written by the container)
//   "result\t<name>"   the program received the widget's id (check boxes add
//                      " checked" or " unchecked")
//
// Usage: gui_widgets_demo --layout PATH [--headless] [--frames N]
//        [--fixed-dt S] [--data DIR] [--user-dir DIR] [--input FILE] [--trace FILE]
#include "EngineString.h"
#include "Platform.h"
#include "Trace.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "demo/DemoProgram.h"
#include "graphics/Texture.h"
#include "interfaces/IEngine.h"
#include "interfaces/ILogic.h"
#include "interfaces/IResourceManager.h"
#include "system/GameSoundManager.h"
#include "ui/guiCheckBox.h"
#include "ui/guiImage.h"
#include "ui/guiInput.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"

#include <map>
#include <memory>
#include <string>

namespace
{

std::string g_layoutPath;
std::unique_ptr<guiUnion> g_screen;
std::unique_ptr<cGameSoundManager> g_sounds;
std::map<guiObject*, std::string> g_names;

void registerWidgets()
{
    registerGuiWidgets();
}

void onClick(guiObject* sender)
{
    const auto found = g_names.find(sender);
    Engine::traceEvent("listener", found != g_names.end() ? found->second : "?");
}

void onUpdate(float dt)
{
    if (g_sounds)
        g_sounds->update(dt);
    clearConsumedInput();
    if (!g_screen)
        return;
    const int id = g_screen->update(dt);
    if (id == 0)
        return;
    const std::string& name = g_screen->getChildName(id);
    std::string text = name;
    if (auto* box = dynamic_cast<guiCheckBox*>(g_screen->getChild(name)))
        text += box->isChecked() ? " checked" : " unchecked";
    Engine::traceEvent("result", text);
}

void onRender()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginFrame();
    renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (g_screen)
        g_screen->draw();
    renderer->endFrame();
}

bool onStart(void*)
{
    registerWidgets();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (resources != nullptr)
        gfxSprite::setTextureSource({[resources](const std::string& name) {
                                         return resources->getTexture<Engine::cTexture>(name);
                                     },
                                     nullptr});
    gfxRenderer::getInstance()->init(4096, -1, -1);
    g_sounds = std::make_unique<cGameSoundManager>();

    Engine::cXML* layout = resources != nullptr ? resources->getXML(g_layoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::traceEvent("error", "no layout " + g_layoutPath);
        return false;
    }
    g_screen = std::make_unique<guiUnion>(1);
    g_screen->load(layout);
    for (int id = 1; id < g_screen->getFreeId(); ++id) {
        const std::string& name = g_screen->getChildName(id);
        if (guiObject* child = g_screen->getChild(name)) {
            g_names[child] = name;
            child->addActionListener("release", onClick, nullptr);
        }
    }
    if (Engine::iLogic* logic = Engine::iLogic::instance()) {
        logic->setUpdateCallback(onUpdate);
        logic->setRenderCallback(onRender);
    }
    return true;
}

bool onShutdown(void*)
{
    g_screen.reset();
    g_names.clear();
    g_sounds.reset();
    gfxSprite::setTextureSource({});
    gfxRenderer::destroyInstance();
    return true;
}

bool layoutGiven()
{
    return !g_layoutPath.empty();
}

} // namespace

int main(int argc, char** argv)
{
    const Engine::platform::sExtraSwitch layout[] = {{"--layout", &g_layoutPath}};
    demo::sDemoProgram program;
    program.name = "gui_widgets_demo";
    program.usage = "usage: gui_widgets_demo --layout PATH --frames N --fixed-dt S [--headless] "
                    "[--data DIR] [--user-dir DIR] [--input FILE] [--trace FILE]\n";
    program.extraSwitches = layout;
    program.ownSwitchesComplete = layoutGiven;
    program.startHook = onStart;
    program.shutdownHook = onShutdown;
    return demo::runDemo(argc, argv, program);
}
