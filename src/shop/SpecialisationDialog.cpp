// The specialisation dialog; see SpecialisationDialog.h.
#include "shop/SpecialisationDialog.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "game/commanders/CommandersStorage.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "system/GameState.h"
#include "ui/ToolTip.h"
#include "ui/guiButton.h"
#include "xml/XML.h"

namespace Commanders
{

namespace
{

// With no string manager the text comes back untranslated, so captions still show the raw setting
// text.
std::u16string translate(const std::u16string& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(text) : text;
}

// Indexed by specialisation, in the same order as kUnlockSettings; a click is matched to its
// specialisation by comparing the child name against these.
constexpr const char* kButtons[kSpecializationCount] = {"mage_spec", "archer_spec", "flame_spec",
                                                        "balista_spec"};
// The null entry (the archer, index 1) has no unlock mission, so the constructor never locks that
// button.
constexpr const char* kUnlockSettings[kSpecializationCount] = {
    "mission_to_open_mages", nullptr, "mission_to_open_flames", "mission_to_open_balistas"};

} // namespace

cChooseSpecializationDialog::cChooseSpecializationDialog(const tCommanderPtr& commander,
                                                         std::function<void()> onDone,
                                                         cCommandersStorage* storage)
    : m_commander(commander), m_onDone(std::move(onDone)), m_storage(storage)
{
    setTraceName("select_specialization");
    if (!m_onDone) {
        Engine::debugPrint("(EE) Specialisation dialog: no completion callback");
        // With the empty callback replaced, finish can call m_onDone without checking it.
        m_onDone = [] {};
    }
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(EE) No layout ") + kLayoutPath);
        return;
    }
    load(layout);
    Engine::releaseXml(layout);
    // The selection frame stays hidden until choose moves it onto a clicked button.
    showWidget(getChild("selection"), false);
    const std::u16string locked = translate(getAppSetting("locked_specialization_string"));
    for (int specialization = 0; specialization < kSpecializationCount; ++specialization) {
        const char* setting = kUnlockSettings[specialization];
        // Without a game state, every button that has an unlock setting is treated as locked.
        if (setting == nullptr || (g_gameState != nullptr && g_gameState->isUnlocked(setting)))
            continue;
        auto* button = dynamic_cast<guiButton*>(getChild(kButtons[specialization]));
        if (button == nullptr)
            continue;
        button->setEnable(false);
        // The first "%d" of the locked text is replaced by the setting's number, read with a
        // default of 0; a setting of 12 puts "12" there.
        button->setCaption(replaceFirst(locked, u"%d", intToWide(getAppSettingInt(setting, 0))), 0);
    }
    if (guiObject* ok = getChild("ok"))
        ok->setEnable(false);
}

cChooseSpecializationDialog::~cChooseSpecializationDialog() = default;

int cChooseSpecializationDialog::update(float dt)
{
    // The base update returns the id of a clicked child, or 0 when nothing was clicked this frame.
    const int clicked = cTemplateDialog::update(dt);
    if (clicked == 0)
        return 0;
    const std::string& name = getChildName(clicked);
    for (int specialization = 0; specialization < kSpecializationCount; ++specialization)
        if (name == kButtons[specialization])
            choose(specialization, getChild(name));
    if (name == "ok") {
        // "ok" pressed before any choice closes the dialog without touching the commander.
        // Otherwise the commander changes first, then the storage saves, then the game saves.
        if (m_commander && m_chosen != kNoSpecialization) {
            m_commander->setSpecialization(m_chosen);
            if (m_storage != nullptr)
                m_storage->saveCommanders();
            if (g_gameState != nullptr)
                g_gameState->SaveGame();
        }
        finish();
    } else if (name == "close") {
        finish();
    }
    // Any click reports the dialog's id, whether or not it closed the dialog.
    return getId();
}

void cChooseSpecializationDialog::choose(int specialization, guiObject* button)
{
    m_chosen = specialization;
    if (guiObject* selection = getChild("selection")) {
        selection->setPosition(button->getPosition());
        showWidget(selection, true);
    }
    showWidget(getChild("ok"), true);
    cTutorialManager* tutorials = getTutorialManager();
    // The tutorial hint and the tutorial's completion both need that tutorial to be present;
    // without it, choosing only moves the frame and shows "ok".
    if (tutorials == nullptr || !tutorials->findTutorial(kTutorial))
        return;
    guiObject* ok = getChild("ok");
    if (ok != nullptr && getToolTip() != nullptr) {
        const Engine::cVector2 at = getScreenPosition() + ok->getScreenPosition();
        // The hint is placed at "ok"'s screen position with its coordinates truncated to whole
        // pixels: (120.7, 45.2) becomes (120, 45).
        getToolTip()->showTip(kChosenHint, {float(int(at.x)), float(int(at.y))}, false, true);
    }
    // The tutorial is completed even when there is no tooltip or no "ok" to place the hint at.
    tutorials->completeTutorial(kTutorial, true);
}

void cChooseSpecializationDialog::finish()
{
    // The callback may open or refresh other screens; the dialog leaves first.
    const std::function<void()> done = m_onDone;
    // The callback is copied first, so the call below uses the local copy rather than the member,
    // after close has run.
    close(false);
    done();
}

} // namespace Commanders
