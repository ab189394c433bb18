// A world for the tournament dialogs: the menu test world with the shipped
// tournament layouts, a profile in the main menu (its screen prepared), a
// logged-in social player "me", a tournament manager on recording components
// with the tournament open, the share pages set up and opened by a stand-in,
// and the network on.
#pragma once

#include "support/menu/MenuTestSupport.h"
#include "support/platform/ScopedEnv.h"
#include "support/tournament/TournamentTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "friends/SocialShare.h"
#include "interfaces/ISettings.h"
#include "logic/Settings.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"

#include <memory>
#include <string>
#include <vector>

namespace zdtest::tournament
{

class cTournamentDialogWorld
{
  public:
    cTournamentDialogWorld()
    {
        for (const char* path :
             {"missionselector/tournament/new_tournament_dialog.xml",
              "missionselector/tournament/finish_tournament_dialog.xml",
              "missionselector/tournament/leader_tournament_dialog.xml",
              "missionselector/tournament/result_tournament/result_tournament_dialog.xml",
              "missionselector/tournament/result_tournament/friends_rating_for_result_dlg.xml",
              "missionselector/tournament/result_tournament/global_rating_for_result_dlg.xml",
              "options/nointernet.xml", "options/server_error_dialog.xml"})
            menu.world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
    }
    ~cTournamentDialogWorld() { stop(); }

    // shares: the feed and tweet pages set up (the shipped settings leave them out).
    void start(bool shares = true)
    {
        env.set("ZIRUDORAVE_NETWORK", "on");
        loadMissionList(nullptr);
        menu.start();
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        appSettingsMap.insert_or_assign("mission_to_open_tournamnet", std::u16string(u"0"));
        Social::setShareUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Social::setShareNetworkCheck([] { return true; });
        if (Engine::iSettings::instance() == nullptr)
            m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        if (shares) {
            Engine::iSettings* settings = Engine::iSettings::instance();
            settings->setString("network", "share_feed_host", "feed.example.org");
            settings->setString("network", "share_app_id", "123456789012345");
            settings->setString("network", "share_site", "zirudorave.example.org");
            settings->setString("network", "share_tweet_host", "tweets.example.org");
        }
        g_gameMode = kGameModeMainMenu;
        g_mainMenu->startLoading();
        while (!g_mainMenu->prepare()) {
        }
        player = std::make_unique<cLoggedInPlayer>("me");
        manager = std::make_unique<cTournamentManager>(&requests, &login);
        m_started = true;
    }
    void stop()
    {
        if (!m_started)
            return;
        m_started = false;
        if (cDialogsManager* dialogs = getDialogsManager())
            dialogs->removeAll();
        cTournamentManager::setNewsHandler(nullptr);
        manager.reset();
        player.reset();
        Social::setShareUrlOpener(nullptr);
        Social::setShareNetworkCheck(nullptr);
        m_settings.reset();
        menu.stop();
        g_gameMode = kGameModeNone;
    }

    // The running tournament id with award tables: friends' places 0-1 and 2-9,
    // general places 0 and 1, and the top half.
    void runTournament(int32_t id)
    {
        sTournamentInfo info;
        info.tournamentId = id;
        info.running = true;
        info.secondsLeft = 600.0f;
        info.awards.friendsPlaces = {{0, 1, 100, 2}, {2, 9, 10, 1}};
        info.awards.generalPlaces = {{0, {300, 5}}, {1, {200, 4}}};
        info.awards.percents = {{0.0f, 50.0f, 20, 1}};
        manager->applyTournamentInfo(info);
    }

    // The top dialog of the dialogs manager, or null.
    static cTemplateDialog* topDialog()
    {
        cDialogsManager* dialogs = getDialogsManager();
        return dialogs == nullptr || dialogs->getStack().empty() ? nullptr
                                                                 : dialogs->getStack().back();
    }
    // The shown text of a child text or the first caption of a child button.
    static std::u16string textOf(guiUnion& dialog, const char* name)
    {
        guiObject* child = dialog.getChild(name);
        if (auto* text = dynamic_cast<guiText*>(child))
            return text->getText();
        if (auto* button = dynamic_cast<guiButton*>(child))
            if (guiText* caption = button->getCaption(0))
                return caption->getText();
        return u"<none>";
    }
    static bool isEnabled(guiUnion& dialog, const char* name)
    {
        guiObject* child = dialog.getChild(name);
        return child != nullptr && child->isEnabled();
    }

    zdtest::menu::cMenuWorld menu;
    cScopedEnv env;
    cRecordingRequests requests;
    cSettableLogin login;
    std::unique_ptr<cLoggedInPlayer> player;
    std::unique_ptr<cTournamentManager> manager;
    std::vector<std::string> opened;

  private:
    std::unique_ptr<Engine::cSettings> m_settings;
    bool m_started = false;
};

} // namespace zdtest::tournament
