// The options dialog (see Options.h).
#include "options/Options.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/Game.h"
#include "interfaces/IResourceManager.h"
#include "menu/Credits.h"
#include "menu/MenuLayout.h"
#include "menu/Profiles.h"
#include "shop/OwnShop.h"
#include "sound/Music.h"
#include "sound/SoundManager.h"
#include "system/GameState.h"
#include "ui/FacebookButton.h"
#include "ui/MailButton.h"
#include "ui/guiButton.h"
#include "ui/guiSlider.h"
#include "xml/XML.h"

namespace
{

// Every click is logged under its child's name, including names that onClick does not act on.
void logTap(const std::string& name)
{
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("tap_button", "location", "options", "button",
                                                   name.c_str(), nullptr);
}

} // namespace

cOptions::cOptions()
{
    setTraceName(kLayoutPath);
    // The layout is built at once, so the sliders and buttons are set before the dialog is first
    // shown.
    reload();
}

cOptions::~cOptions() = default;

guiSlider* cOptions::getMusicSlider() const
{
    // Null when the layout has no "music" child or built it as another widget type, so every
    // caller checks.
    return dynamic_cast<guiSlider*>(getChild("music"));
}

guiSlider* cOptions::getSoundSlider() const
{
    return dynamic_cast<guiSlider*>(getChild("sound"));
}

void cOptions::reload()
{
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    // A missing layout leaves the dialog as it was; the sliders, device id caption and buttons are
    // refreshed only after a successful load.
    if (layout == nullptr)
        return;
    load(layout);
    refreshSliders();
    if (auto* device = dynamic_cast<guiButton*>(getChild("device_id")))
        device->setCaption(utf8ToWide(Engine::getDeviceId()), 0);
    // The buttons follow the game mode current when the layout loads.
    refreshButtons(g_gameMode);
    Engine::releaseXml(layout);
}

guiObject* cOptions::createObject(const Engine::cXML* node, const std::string& elementName)
{
    if (node == nullptr)
        return nullptr;
    if (elementName == "slider") {
        auto* slider = new guiSlider(getFreeId(), node, nullptr);
        // Sliders work from 0 to 100 and the volumes from 0 to 1: refreshSliders scales up and
        // applyVolumes scales down.
        slider->setRange(0.0f, 100.0f);
        return slider;
    }
    if (elementName == "mail_btn")
        return new cMailButton(getFreeId(), node);
    if (elementName == "facebook_login") {
        // Without the social component the element makes no widget.
        if (getFacebookComponent() == nullptr)
            return nullptr;
        return new cFacebookButton(getFreeId(), node);
    }
    if (elementName == "twitter_login")
        return nullptr;
    return cTemplateDialog::createObject(node, elementName);
}

void cOptions::refreshSliders()
{
    // Example: a music volume of 0.35 becomes 35. Without a sound manager m_sound keeps its last
    // value. These two fields are also what hide compares the sliders against before saving.
    m_music = Engine::getMusicVolume() * 100.0f;
    if (Engine::cSoundManager* sound = Engine::cSoundManager::instance())
        m_sound = sound->getSoundVolume() * 100.0f;
    if (guiSlider* music = getMusicSlider())
        music->setValue(m_music);
    if (guiSlider* sound = getSoundSlider())
        sound->setValue(m_sound);
}

void cOptions::show(const char* name, bool visible, bool enabled)
{
    if (guiObject* child = getChild(name)) {
        child->setVisible(visible);
        child->setEnable(enabled);
    }
}

void cOptions::refreshButtons(int mode)
{
    // Mode 3 sets m_inBattle. Outside it btn_restart is visible but is enabled only in mode 1.
    m_inBattle = mode == 3;
    show("btn_continue", m_inBattle, m_inBattle);
    show("world_map", m_inBattle, m_inBattle);
    show("restart_mission", m_inBattle, m_inBattle);
    show("btn_credits", !m_inBattle, !m_inBattle);
    show("btn_restart", !m_inBattle, mode == 1);
    // These only change visibility and keep whatever enabled state they have.
    for (const char* name : {"facebook_login", "twitter_login"}) {
        if (guiObject* child = getChild(name))
            child->setVisible(!m_inBattle);
    }
    // These four are hidden and disabled in every mode, although reload still sets the device_id
    // caption.
    for (const char* name : {"device_id", "btn_support", "shop", "tell_a_friend"})
        show(name, false, false);
}

void cOptions::show()
{
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_options");
    cTemplateDialog::show();
    setInfoPanelVisible(false);
}

void cOptions::hide()
{
    cTemplateDialog::hide();
    // The battle's own exit or restart question keeps the panel off: the
    // panel would take the input meant for it.
    const bool battleAsks = g_game != nullptr && g_game->getConfirmation() != nullptr;
    // The panel comes back only in mission selection, or in a battle with no confirmation pending.
    setInfoPanelVisible(g_gameMode == kGameModeMissionSelection ||
                        (g_gameMode == kGameModeBattle && !battleAsks));
    const guiSlider* music = getMusicSlider();
    const guiSlider* sound = getSoundSlider();
    const float musicNow = music != nullptr ? const_cast<guiSlider*>(music)->getValue() : m_music;
    const float soundNow = sound != nullptr ? const_cast<guiSlider*>(sound)->getValue() : m_sound;
    // The player state already holds the new volumes, because applyVolumes writes them every
    // frame; SaveGame runs only when a slider moved since the last save or refresh. Example: music
    // moved from 35 to 60 makes musicNow differ, so the game is saved and m_music becomes 60.
    if (musicNow != m_music || soundNow != m_sound) {
        m_music = musicNow;
        m_sound = soundNow;
        if (g_gameState != nullptr)
            g_gameState->SaveGame();
    }
    // Outside the main menu the banner state is reset each time the dialog hides.
    if (g_gameMode != kGameModeMainMenu)
        resetBannerState();
}

void cOptions::setVisible(bool visible)
{
    cTemplateDialog::setVisible(visible);
    // In the main menu the screen below is told that it is uncovered when the dialog hides, and
    // covered when it shows.
    if (g_gameMode == kGameModeMainMenu)
        notifyScreenUncovered(!visible);
}

void cOptions::applyVolumes()
{
    if (guiSlider* music = getMusicSlider()) {
        // Example: a slider at 40 gives 0.4. Because update runs this every frame, a moving slider
        // changes the volume at once; the state is written but not saved here.
        const float volume = music->getValue() / 100.0f;
        if (g_gameState != nullptr)
            g_gameState->setFloat("Music", volume);
        Engine::setMusicVolume(volume);
    }
    if (guiSlider* sound = getSoundSlider()) {
        const float volume = sound->getValue() / 100.0f;
        if (g_gameState != nullptr)
            g_gameState->setFloat("Sound", volume);
        if (Engine::cSoundManager* manager = Engine::cSoundManager::instance())
            manager->setSoundVolume(volume);
    }
}

void cOptions::onClick(const std::string& name)
{
    if (name == "btn_continue" || name == "close") {
        close(false);
    } else if (name == "world_map" || name == "restart_mission") {
        // The confirmation is requested before close. hide keeps the info panel off while g_game
        // holds a confirmation, so the question keeps the input.
        if (g_game != nullptr) {
            if (name == "world_map")
                g_game->confirmExit();
            else
                g_game->confirmRestart();
        }
        close(false);
    } else if (name == "btn_credits") {
        openCreditsDialog();
    } else if (name == "btn_restart") {
        // Profiles open only while the main menu object exists.
        if (g_mainMenu != nullptr)
            openProfilesDialog();
    } else if (name == "shop") {
        close(true);
        openOwnShop();
    } else if (name == "device_id") {
        Engine::copyToClipboard(Engine::getDeviceId());
    }
    logTap(name);
}

int cOptions::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    applyVolumes();
    // Volumes are applied before the click is handled, in every frame whether or not anything was
    // clicked.
    if (clicked != 0)
        onClick(getChildName(clicked));
    return clicked;
}
