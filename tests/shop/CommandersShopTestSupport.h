// A game world for the commanders screens: the menu test world with the
// shipped commanders layouts and skill and bot tables, a profile, a storage of
// the test's own (the game's accessor yields none), and a social service that
// the test scripts.
#pragma once

#include "support/BuildPaths.h"
#include "support/friends/SocialTestSupport.h"
#include "support/menu/MenuTestSupport.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "friends/Operations.h"
#include "friends/SocialComponent.h"
#include "game/commanders/CommandersStorage.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"
#include "xml/XML.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace zdtest::commanders
{

using zdtest::menu::kDt;

// The social layer as the commanders screens meet it: a component whose
// recording delegate the test answers through the operations' ids. Logged in
// or not as the test says.
class cFakeSocial
{
  public:
    cFakeSocial()
    {
        if (getOperationRegistry() == nullptr) {
            createOperationRegistry();
            m_ownRegistry = true;
        }
    }
    ~cFakeSocial()
    {
        clearOperations();
        if (m_ownRegistry)
            deleteOperationRegistry();
    }
    cFakeSocial(const cFakeSocial&) = delete;
    cFakeSocial& operator=(const cFakeSocial&) = delete;

    void setLoggedIn(bool loggedIn) { installed.setLoggedIn(loggedIn); }
    // Runs the queued authorisation to its end: the service answers the
    // login and the player's record, both as loginSucceeds says.
    void finishLogin()
    {
        runOperations(kDt);
        if (iOperation* login = asked("login")) {
            login->onLoginReply(loginSucceeds, sSocialUser());
            if (loginSucceeds)
                installed.delegate.setSessionState(FacebookDelegate::kSessionOpen);
        }
        runOperations(kDt);
        if (iOperation* me = asked("user"))
            me->onUserDataReply(loginSucceeds,
                                sSocialUser(kSocialUserNetwork, "me-1", "Ada", "", ""));
        runOperations(kDt);
    }
    // The answer to the last friends request, when its operation still waits.
    void answerFriends(bool ok)
    {
        if (iOperation* request = asked("friends"))
            request->onFriendsListReceived(ok, friends);
    }

    int logins() const { return count("login"); }
    int requests() const { return count("friends"); }
    // The recipients of every invitation, in order.
    std::vector<std::string> invites() const
    {
        std::vector<std::string> recipients;
        for (const auto& call : installed.delegate.calls)
            if (call.what == "app_request" && call.uids.size() == 2 && call.uids[1].empty())
                recipients.push_back(call.uid);
        return recipients;
    }
    int trainingRequests() const
    {
        int sent = 0;
        for (const auto& call : installed.delegate.calls)
            sent += call.what == "app_request" && call.uids.size() == 2 &&
                            call.uids[1] == "ask_for_training_points"
                        ? 1
                        : 0;
        return sent;
    }

    zdtest::cInstalledSocial installed;
    bool loginSucceeds = true;
    std::vector<sSocialUser> friends;

  private:
    iOperation* asked(const std::string& what) const
    {
        const auto& calls = installed.delegate.calls;
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->what == what)
                return getOperationRegistry()->find(call->operationId);
        return nullptr;
    }
    int count(const std::string& what) const
    {
        int calls = 0;
        for (const auto& call : installed.delegate.calls)
            calls += call.what == what ? 1 : 0;
        return calls;
    }

    bool m_ownRegistry = false;
};

struct sReports {
    sReports() { Engine::g_reportSystem = &system; }
    ~sReports() { Engine::g_reportSystem = nullptr; }
    Engine::cReportSystem system;
};

class cCommandersWorld
{
  public:
    // The layouts carry their English texts in place of the text keys: the
    // test world has no string manager.
    cCommandersWorld()
    {
        const std::string strings =
            fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/sys/strings.xml");
        for (const char* path : {"shop/commanders_shop.xml", "shop/select_specialization.xml",
                                 "shop/invite_commanders_view.xml"})
            menu.world.writeData(path, withTexts(readData(path), strings));
        for (const char* path : {"game/commanders_skill.xml", "game/bots_and_player.xml"})
            menu.world.writeData(path, readData(path));
    }
    static std::string readData(const std::string& path)
    {
        return fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path);
    }
    ~cCommandersWorld()
    {
        storage.reset();
        Commanders::loadSkillTable(nullptr);
    }

    void start()
    {
        menu.start();
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        loadAppSettings();
        useSkillTable(fileTest::readBytes(std::string(zdtest::sourceDir()) +
                                          "/data/game/commanders_skill.xml"));
        storage = std::make_unique<Commanders::cCommandersStorage>();
    }
    // Replaces the skill table (the storage keeps its experience table).
    void useSkillTable(const std::string& text)
    {
        const Engine::cXML document(text.c_str(), text.size());
        Commanders::loadSkillTable(&document);
    }

    // Every attribute value that is a key of the strings file becomes its text.
    static std::string withTexts(std::string layout, const std::string& strings)
    {
        static const std::regex entry("<text>([^<]+)</text><translation>([^<]*)</translation>");
        for (std::sregex_iterator it(strings.begin(), strings.end(), entry), end; it != end; ++it) {
            const std::string key = "=\"" + (*it)[1].str() + "\"";
            const std::string text = "=\"" + (*it)[2].str() + "\"";
            for (size_t at = layout.find(key); at != std::string::npos;
                 at = layout.find(key, at + text.size()))
                layout.replace(at, key.size(), text);
        }
        return layout;
    }

    // A social commander of the id, added to the storage.
    Commanders::tCommanderPtr addCommander(const std::string& id, int specialization, int levels)
    {
        sSocialUser user;
        user.kind = kSocialUserNetwork;
        user.uid = id;
        user.name = "friend " + id;
        storage->addCommander(user);
        Commanders::tCommanderPtr commander = storage->findCommander(user);
        if (specialization != Commanders::kNoSpecialization)
            commander->setSpecialization(specialization);
        if (levels > 0)
            commander->addLevels(levels, storage->getExperienceTable());
        return commander;
    }

    // One frame as the game runs it while a dialog is open.
    static void frame() { g_dialogsManager->update(kDt); }
    static void settle()
    {
        for (int i = 0; i < 30; ++i)
            frame();
    }
    void click(guiObject* widget)
    {
        const Engine::cVector2 at = widget->getScreenPosition() + Engine::cVector2(12.0f, 12.0f);
        menu.click(at.x, at.y, [] { frame(); });
    }
    static cTemplateDialog* topDialog()
    {
        const auto& stack = g_dialogsManager->getStack();
        return stack.empty() ? nullptr : stack.back();
    }

    zdtest::menu::cMenuWorld menu;
    std::unique_ptr<Commanders::cCommandersStorage> storage;
};

} // namespace zdtest::commanders
