// The main menu (see MainMenu.h).
#include "system/MainMenu.h"

#include "Platform.h"
#include "Profile.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/GameNames.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "effects/BackgroundEffect.h"
#include "game/BattleSave.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/ISettings.h"
#include "interfaces/IStringManager.h"
#include "menu/Achievements.h"
#include "menu/CreateProfile.h"
#include "menu/Credits.h"
#include "menu/MenuLayout.h"
#include "menu/MoreGames.h"
#include "menu/Profiles.h"
#include "missionselector/MissionList.h"
#include "missionselector/MissionSelector.h"
#include "missionselector/SelectionManager.h"
#include "net/IHttpTransport.h"
#include "system/GameState.h"
#include "system/PerformanceLevel.h"
#include "tournament/TournamentChangeRating.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentNews.h"
#include "ui/Dialog.h"
#include "ui/MailButton.h"
#include "ui/SimpleDialog.h"
#include "ui/ToolTip.h"
#include "ui/guiButtonEx.h"
#include "ui/guiImage.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace
{

// Indexed by button id, so the order has to follow the id values. Entry 0 is empty, and
// getButtonName reads only ids 1 through kTournament, which must stay within these 13 entries.
constexpr const char* kButtonNames[] = {
    "",     "credits", "options",        "play",      "subscribe",      "profiles",  "achievements",
    "exit", "gift",    "message_center", "moregames", "present_friend", "tournament"};

// The frames of the first visit between which the drawing rate is measured.
constexpr int kMeasureFirstFrame = 15;
// With kMeasureFirstFrame at 15, two frame intervals are timed, from the call in frame 15 to the
// call in frame 17.
constexpr int kMeasureLastFrame = 17;
// After a measurement the counter is set to this value, and the increment that follows makes it
// -9. measurePerformance returns early on any negative value, so it measures nothing more while
// the counter stays there.
constexpr int kMeasuredOnce = -10;

// The game's clock, so that a run with a fixed frame time (tests, scripted
// runs) measures the same rate on any machine and its pictures do not depend
// on how busy the machine was.
int64_t monotonicNanoseconds()
{
    // The clock counts microseconds, and multiplying by 1000 gives nanoseconds, matching the
    // default frequency of 1000000000 ticks a second.
    return Engine::platform::clock().monotonicUs() * 1000;
}

// These are shared by every menu. s_counter is called at each reading, but each menu copies
// s_counterFrequency once in its constructor, so a counter set after a menu is built is read with
// that menu's earlier frequency.
cMainMenu::tPerformanceCounter s_counter = monotonicNanoseconds;
int64_t s_counterFrequency = 1000000000;

// Without a string manager the id itself is shown, untranslated.
std::u16string translate(const std::u16string& id)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(id) : id;
}

// userData carries the menu that posted the request; a reply without a body is dropped.
void onMessagesReply(Engine::sHttpRequest* /*request*/, std::vector<uint8_t>* body, void* userData)
{
    if (body != nullptr && userData != nullptr)
        static_cast<cMainMenu*>(userData)->onServerMessage(*body);
}

void resumeSavedBattle(cSimpleDialog* dialog)
{
    // The world map's missions are read afresh, as a return from the battle
    // finds them.
    if (cMissionSelector* selector = getMissionSelector()) {
        selector->loadMissions();
        selector->refreshMissionStates();
        selector->clear();
    }
    setGameMode(kGameModeBattle, true);
    dialog->close(false);
}

void declineSavedBattle(cSimpleDialog* dialog)
{
    // The saved battle stays on disk: only the world map opens.
    setGameMode(kGameModeMissionSelection, true);
    dialog->close(false);
}

} // namespace

// A null counter restores the game's clock and its nanosecond frequency, and the frequency passed
// is ignored.
void cMainMenu::setPerformanceCounter(tPerformanceCounter counter, int64_t frequency)
{
    s_counter = counter != nullptr ? counter : monotonicNanoseconds;
    s_counterFrequency = counter != nullptr ? frequency : 1000000000;
}

cMainMenu::cMainMenu()
    : cResourceLoader("main_menu"), m_widgets(nullptr, guiManager::destroy),
      m_counterFrequency(s_counterFrequency)
{
    int stored = -1;
    if (Engine::iSettings* settings = Engine::iSettings::instance())
        settings->getInt("device", "performance", stored);
    // The value -1 means no level is stored. A stored level of 0 or more is applied at once, and
    // the negative frame counter keeps measurePerformance from timing this menu.
    if (stored >= 0) {
        m_frameCounter = -1;
        setPerformanceLevel(stored);
    }
}

cMainMenu::~cMainMenu() = default;

const char* cMainMenu::getButtonName(int id)
{
    // Id 0 and any id past kTournament give an empty name instead of reading outside kButtonNames.
    return id >= 1 && id <= kTournament ? kButtonNames[id] : "";
}

void cMainMenu::startLoading()
{
    cResourceLoader::startLoading();
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_mainmenu");
}

void cMainMenu::unloadResources()
{
    cResourceLoader::unloadResources();
    // A request still in flight is dropped with its transport.
    m_transport.reset();
    m_widgets.reset();
    m_logo.reset();
    m_logoText.reset();
    m_logoText2.reset();
    m_background.reset();
    m_backEffects.reset();
    m_topEffects.reset();
    m_achievements.reset();
    m_moreGames.reset();
    m_ratingWatcher.reset();
    notifyScreenUncovered(false);
}

bool cMainMenu::prepare()
{
    // While loading, a step that returns false ends this call with false, so the menu is built
    // only once loadStep reports true or loading is over.
    if (isLoading() && !loadStep())
        return false;
    // The transport is made once per loaded menu, and only when a messages URL is set. The request
    // posted on it hands the reply body to this menu's onServerMessage.
    if (!m_transport && !getMessagesUrl().empty()) {
        Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
        options.m_maxReplyBytes = kMaxMessageReplyBytes;
        m_transport.reset(Engine::createHttpTransport(options));
        postMessagesRequest(*m_transport, onMessagesReply, this);
    }
    // The effects, widgets and more-games dialog are built afresh on each prepare, replacing those
    // of the previous one.
    m_backEffects = std::make_unique<cBackgroundEffect>();
    m_topEffects = std::make_unique<cBackgroundEffect>();
    m_widgets.reset(new guiManager());
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    // Without its layout the menu keeps the game playable: a tap anywhere
    // opens the world map and the back key still asks to leave.
    m_hasLayout = layout != nullptr;
    if (m_hasLayout) {
        Engine::cXML* element = nullptr;
        m_backEffects->load(layout, Engine::cVector2(0, 0), true);
        // The translated name replaces the default profile name only when the layout gives a
        // non-empty string.
        if (layout->getChild("defaultprofilename", element) && element != nullptr &&
            !element->getAttribute("string").empty())
            m_defaultProfileName = translate(element->getAttribute("string"));
        if (layout->getChild("particlesontop", element))
            m_topEffects->load(element, Engine::cVector2(0, 0), true);
        if (layout->getChild("logo", element))
            m_logo = std::make_unique<gfxSprite>(layout, "logo");
        if (layout->getChild("logo_text", element))
            m_logoText = std::make_unique<gfxSprite>(layout, "logo_text");
        if (layout->getChild("logo_text2", element))
            m_logoText2 = std::make_unique<gfxFont>(layout, "logo_text2");
        if (layout->getChild("background", element))
            m_background = std::make_unique<guiImage>(0, layout, "background");
        // Maps each layout element name to a button id; an element absent from the layout leaves
        // that button out.
        const std::pair<const char*, int> buttons[] = {
            {"btncredits", kCredits},     {"btnoptions", kOptions},
            {"btnplay", kPlay},           {"btnprofiles", kProfiles},
            {"btnexit", kExit},           {"btnachievements", kAchievements},
            {"btnmoregames", kMoreGames}, {"btntournament", kTournament}};
        for (const auto& [name, id] : buttons) {
            if (layout->getChild(name, element) && element != nullptr)
                m_widgets->add(new guiButtonEx(id, element));
        }
        // The mail button opens its page on its own press.
        if (layout->getChild("btnsubscribe", element) && element != nullptr)
            m_widgets->add(new cMailButton(kSubscribe, element));
        // Hides the tournament button at once when buttons are hidden or no tournament manager
        // exists.
        refreshTournamentButton();
    }
    if (layout != nullptr)
        Engine::releaseXml(layout);
    notifyScreenUncovered(true);
    m_moreGames = std::make_unique<cMoregames>();
    showTournamentNews();
    // The old watcher goes before the new one registers its listeners.
    m_ratingWatcher.reset();
    // Only the first prepare that finds a tournament manager creates a watcher, because
    // m_ratingWatcherMade stays set afterwards.
    if (getTournamentManager() != nullptr && !m_ratingWatcherMade) {
        m_ratingWatcherMade = true;
        m_ratingWatcher = std::make_unique<cTournamentChangeRating>();
    }
    return true;
}

// Each frame first makes sure a profile exists. Then the frame goes to the first open dialog, in
// the order gift, more games, create profile, achievements, and that dialog takes it alone. The
// buttons are updated only when no dialog is open, and the result is always 0.
int cMainMenu::update(float dt)
{
    if (m_transport)
        m_transport->update();
    // A missing profile opens the naming dialog once; no second one is made while it exists.
    if (Engine::cProfile::instance() == nullptr && !m_createProfile) {
        m_createProfile = std::make_unique<cCreateProfile>(false);
        if (m_createProfile->isLoaded()) {
            m_createProfile->show(true);
            Engine::traceEvent("dialog", cCreateProfile::kLayoutPath);
        } else {
            // A dialog without its layout could never be answered.
            m_createProfile.reset();
            Engine::debugPrint("(EE) The player cannot name a profile: a default one is made.");
            ensureDefaultProfile();
            // When ensureDefaultProfile made no profile (checkProfileFile found one on disk),
            // loadProfile opens that profile. It opens one named "user" when no current user can
            // be found.
            if (Engine::cProfile::instance() == nullptr && g_gameState != nullptr)
                g_gameState->loadProfile();
        }
    }
    if (m_giftDialog) {
        // The gift dialog's update returns true when it closes, and only then are the gifts,
        // already credited, announced as popups.
        if (m_giftDialog->update(dt)) {
            m_giftDialog.reset();
            queueGiftPopups(m_pendingGift);
            m_pendingGift.clear();
        }
        return 0;
    }
    if (m_moreGames && m_moreGames->isShown()) {
        if (m_moreGames->update(dt))
            m_moreGames->setShown(false);
        return 0;
    }
    if (m_createProfile) {
        if (m_createProfile->update(dt))
            m_createProfile.reset();
        return 0;
    }
    if (m_achievements) {
        if (m_achievements->update(dt))
            m_achievements.reset();
        return 0;
    }
    if (!m_widgets)
        return 0;
    if (!m_hasLayout) {
        if (isTapped())
            setGameMode(kGameModeMissionSelection, true);
        return 0;
    }
    // Refreshed each frame, so the tournament button appears as soon as a tournament manager
    // exists.
    refreshTournamentButton();
    const int clicked = m_widgets->update(dt, nullptr);
    if (clicked != 0)
        onButton(clicked);
    return 0;
}

void cMainMenu::refreshTournamentButton()
{
    if (m_widgets)
        showWidget(m_widgets->find(kTournament),
                   m_buttonsShown && getTournamentManager() != nullptr);
}

void cMainMenu::onButton(int id)
{
    switch (id) {
    // Play returns before the report below, so it is not logged as a "tap_button" event here.
    case kPlay:
        play();
        return;
    case kCredits:
        openCreditsDialog();
        break;
    case kOptions:
        showOptionsDialog();
        break;
    case kProfiles:
        openProfilesDialog();
        break;
    case kAchievements:
        openAchievements();
        break;
    case kExit:
        showExitConfirmation();
        break;
    case kTournament:
        openTournament();
        break;
    case kMoreGames:
        if (m_moreGames) {
            m_moreGames->setShown(true);
            Engine::traceEvent("dialog", cMoregames::kLayoutPath);
        }
        break;
    default:
        break;
    }
    if (id >= kCredits && id <= kTournament && Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams("tap_button", "location", "mainmenu", "button",
                                                   getButtonName(id), nullptr);
}

void cMainMenu::play()
{
    if (g_gameState == nullptr)
        return;
    // A missing key counts as 1, so a profile that has never played takes this branch. The key is
    // cleared before the battle starts, so the branch runs only once.
    if (g_gameState->getInt("first_time_game_started", 1) == 1) {
        // A profile's very first play goes straight into the first battle.
        g_gameState->setInt("first_time_game_started", 0);
        g_gameState->setMissionName(getFirstMissionName());
        g_gameState->setWorldName(firstWorldName);
        setGameMode(kGameModeBattle, true);
        return;
    }
    if (battleSaveExists()) {
        // The commands capture the dialog pointer, which the menu does not keep, so the dialog is
        // reached only through its own commands.
        auto* dialog = new cSimpleDialog(kResumeDialogPath);
        dialog->setCommand("ok", [dialog] { resumeSavedBattle(dialog); });
        dialog->setCommand("cancel", [dialog] { declineSavedBattle(dialog); });
        dialog->setDeleteOnClose(true);
        dialog->show();
        return;
    }
    setGameMode(kGameModeMissionSelection, true);
}

void cMainMenu::openAchievements()
{
    // The ad and the "show_awards" report come before the load check, so both happen even when the
    // achievements layout fails to load.
    if (isAdsEnabled())
        Engine::showAd("Achievements");
    m_achievements = std::make_unique<cAchievements>();
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_awards");
    if (!m_achievements->isLoaded()) {
        m_achievements.reset();
        return;
    }
    m_achievements->show(true);
    Engine::traceEvent("dialog", cAchievements::kLayoutPath);
}

// measurePerformance runs once per drawn frame, so the rate measured is that of draws. The dialogs
// are drawn last, over the logo and the particles.
void cMainMenu::draw()
{
    if (isLoading()) {
        drawProgress();
        return;
    }
    measurePerformance();
    if (m_background)
        m_background->draw();
    // A dialog of its own covers the screen: the particles rest behind it.
    const bool moreGames = m_moreGames && m_moreGames->isShown();
    const bool effects = !m_createProfile && !m_achievements && !moreGames;
    if (effects && m_backEffects)
        m_backEffects->draw();
    if (m_widgets)
        m_widgets->draw();
    if (m_logo)
        m_logo->drawSelf();
    if (m_logoText)
        m_logoText->drawSelf();
    if (m_logoText2) {
        const Engine::cVector2 at = *m_logoText2->getPosition();
        m_logoText2->draw(at.x, at.y, 0.0f, 1.0f, 1.0f);
    }
    if (effects && m_topEffects)
        m_topEffects->draw();
    if (moreGames)
        m_moreGames->draw();
    if (m_createProfile)
        m_createProfile->draw();
    if (m_achievements)
        m_achievements->draw();
    if (m_giftDialog)
        m_giftDialog->draw();
}

void cMainMenu::onServerMessage(const std::vector<uint8_t>& body)
{
    // Without a game state or its notification nothing is credited, and the reply is dropped.
    if (g_gameState == nullptr || g_gameState->getNotification() == nullptr)
        return;
    sServerMessage message;
    if (!readServerMessage(body, message))
        return;
    // Credited now, announced when the player closes the dialog.
    m_pendingGift = parseGiftList(message.gift);
    // The gifts are credited and saved before any dialog shows, so closing the game while the
    // dialog is open keeps them.
    creditGifts(m_pendingGift);
    g_gameState->SaveGame();
    m_giftDialog = std::make_unique<cStarsDialog>(kGiftDialogPath, 0, 0);
    if (!m_giftDialog->isLoaded()) {
        // A dialog that cannot be closed would hold the menu: the gifts are
        // announced at once instead.
        m_giftDialog.reset();
        queueGiftPopups(m_pendingGift);
        m_pendingGift.clear();
        return;
    }
    // The text is set only when the object found is a guiText; otherwise it is left as it is.
    if (auto* text = dynamic_cast<guiText*>(m_giftDialog->findObject(kGiftTextId)))
        text->setText(utf8ToWide(message.text));
    m_giftDialog->show(true);
    Engine::traceEvent("dialog", kGiftDialogPath);
}

void cMainMenu::measurePerformance()
{
    if (m_frameCounter < 0)
        return;
    if (m_frameCounter == kMeasureFirstFrame)
        m_measurementStart = s_counter();
    if (m_frameCounter >= kMeasureLastFrame) {
        m_measurementEnd = s_counter();
        const int64_t elapsed = sPerfInterval::getMicroseconds(m_measurementStart, m_measurementEnd,
                                                               m_counterFrequency);
        if (elapsed <= 0) {
            // A clock that did not move measures nothing: the level stays and
            // the next run measures again.
            Engine::debugPrint("(EE) The drawing rate could not be measured (no time passed).");
        } else {
            // Two frames are divided by the elapsed seconds. For example, 40000 microseconds
            // between frames 15 and 17 gives 2 / 0.04 = 50 frames a second, which
            // performanceLevelForRate turns into a level.
            const double rate = static_cast<double>(m_frameCounter - kMeasureFirstFrame) /
                                (static_cast<double>(elapsed) / 1000000.0);
            Engine::debugPrint("Perfomance:%.2f", rate);
            const int level = performanceLevelForRate(rate);
            // Records whether the measured level differs from the one in use, before the new one
            // is set.
            m_performanceChanged = level != performanceLevel;
            setPerformanceLevel(level);
            if (Engine::iSettings* settings = Engine::iSettings::instance()) {
                // The level is stored under "device"/"performance", which the constructor reads,
                // so later menus skip the measurement.
                settings->setInt("device", "performance", level);
                settings->save();
            }
        }
        m_frameCounter = kMeasuredOnce;
    }
    ++m_frameCounter;
}

void cMainMenu::setButtonsVisible(bool visible)
{
    m_buttonsShown = visible;
    if (!m_widgets)
        return;
    // Every id from kCredits to kTournament is set. The tournament button is then refreshed, so it
    // stays hidden without a tournament manager even when visible is true.
    for (int id = kCredits; id <= kTournament; ++id)
        m_widgets->setVisible(id, visible);
    refreshTournamentButton();
}

void cMainMenu::updateProfileButtonCaption()
{
    if (!isLoaded() || !m_widgets)
        return;
    auto* button = dynamic_cast<guiButton*>(m_widgets->find(kProfiles));
    const Engine::cProfile* profile = Engine::cProfile::instance();
    // The caption is the current profile's name as wide text; with no profile the button keeps the
    // caption it has.
    if (button != nullptr && profile != nullptr)
        button->setCaption(utf8ToWide(profile->getName()), 0);
}

void cMainMenu::openTournament()
{
    // Without a tournament manager no tournament ever opens, so there is
    // nothing to say: the hint tells of tournaments that open later.
    if (getTournamentManager() == nullptr || g_selectionManager == nullptr)
        return;
    // An open tournament goes to the selection manager. Otherwise the hint shows at the tournament
    // button, but only when both the tooltip and the button exist.
    if (isTournamentOpen()) {
        g_selectionManager->openTournament();
        return;
    }
    cToolTip* tips = getToolTip();
    guiObject* button = m_widgets ? m_widgets->find(kTournament) : nullptr;
    if (tips != nullptr && button != nullptr)
        tips->showTip(kTournamentHint, button->getScreenPosition(), false, false);
}

void cMainMenu::ensureDefaultProfile()
{
    // checkProfileFile returns true when no index exists, when the current user's value file is
    // missing, or when nothing names a profile. Otherwise the profile on disk is kept and nothing
    // changes here.
    if (g_gameState == nullptr || !g_gameState->checkProfileFile())
        return;
    // The profile object may still exist (its file was damaged): it is
    // replaced, never doubled.
    delete Engine::cProfile::instance();
    new Engine::cProfile(m_defaultProfileName);
    // resetProfile deletes the profile of this name, rebuilds it with a new profile's starting
    // values and saves it; loadProfile then reads it back.
    g_gameState->resetProfile();
    g_gameState->loadProfile();
    updateProfileButtonCaption();
}
