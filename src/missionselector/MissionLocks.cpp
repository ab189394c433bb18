// Opening missions besides progress: the locks of game/mission_locks.xml
// (each holds a group of missions until the player logs in or pays coins) and
// buying a locked mission together with the locked ones before it.
#include "missionselector/MissionSelector.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameObjects.h"
#include "friends/MissionScores.h"
#include "friends/SocialComponent.h"
#include "friends/SocialLogin.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "missionselector/Briefing.h"
#include "missionselector/MissionList.h"
#include "missionselector/SelectionManager.h"
#include "system/GameState.h"
#include "ui/SimpleDialog.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <sstream>

namespace
{

// A way is one means of opening a lock: type "coins" with its price in amount, or "login". Other
// types are logged when the lock's dialog is built.
struct sLockWay {
    std::string type;
    int amount = 0;
};

// A lock holds the missions it keeps shut, the layout of its dialog and the ways that open it.
struct sLock {
    std::vector<std::string> missions;
    std::string dialogPath;
    std::vector<sLockWay> ways;
};

// The locks document is read again on every call, with no cache. Without the document there are no
// locks.
std::vector<sLock> readLocks()
{
    std::vector<sLock> locks;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML(cMissionSelector::kLocksPath) : nullptr;
    if (document == nullptr)
        return locks;
    Engine::cXML* element = nullptr;
    // Each child of the document is one lock, and each child of a lock is one of its ways.
    for (unsigned i = 0; document->getChildAt(i, element); ++i) {
        sLock lock;
        // "missions" is a whitespace-separated list, and names that are not plain are dropped
        // without a message.
        std::istringstream names(wideToUtf8(element->getAttribute("missions")));
        for (std::string name; names >> name;) {
            if (isPlainName(name))
                lock.missions.push_back(name);
        }
        lock.dialogPath = wideToUtf8(element->getAttribute("dialog_path"));
        Engine::cXML* way = nullptr;
        for (unsigned k = 0; element->getChildAt(k, way); ++k) {
            sLockWay entry;
            entry.type = wideToUtf8(way->getAttribute("type"));
            fromWString(entry.amount, way->getAttribute("amount"));
            lock.ways.push_back(entry);
        }
        locks.push_back(lock);
    }
    Engine::releaseXml(document);
    return locks;
}

void showButton(cSimpleDialog* dialog, const char* name, bool shown)
{
    // A button is hidden and disabled together, so a hidden one cannot be clicked. A missing
    // button is ignored.
    if (guiObject* button = dialog->getChild(name)) {
        button->setVisible(shown);
        button->setEnable(shown);
    }
}

} // namespace

void cMissionSelector::showLockedMessage(const char16_t* messageId)
{
    auto* dialog = new cSimpleDialog(kLockedDialogPath);
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    if (auto* message = dynamic_cast<guiText*>(dialog->getChild("message"));
        message != nullptr && messageId != nullptr)
        message->setText(strings != nullptr ? strings->translate(messageId) : messageId);
    dialog->setDeleteOnClose(true);
    dialog->show();
}

void cMissionSelector::showLockDialog(const std::string& mission)
{
    const std::vector<sLock> locks = readLocks();
    const sLock* lock = nullptr;
    // The first lock that lists the mission decides, and any later lock listing it is ignored.
    for (const sLock& candidate : locks) {
        if (std::find(candidate.missions.begin(), candidate.missions.end(), mission) !=
            candidate.missions.end()) {
            lock = &candidate;
            break;
        }
    }
    // A mission in no lock, or in a lock without ways, gets the generic "mission_locked" message
    // instead.
    if (lock == nullptr || lock->ways.empty()) {
        Engine::debugPrintString("wrong level to unlock: " + mission);
        showLockedMessage(u"mission_locked");
        return;
    }
    // The layout path comes from data: only a plain file under the game's
    // folders is opened.
    if (lock->dialogPath.find("..") != std::string::npos || lock->dialogPath.empty() ||
        lock->dialogPath.front() == '/') {
        Engine::debugPrintString("(WW) Mission lock: dialog path refused: " + lock->dialogPath);
        return;
    }
    auto* dialog = new cSimpleDialog(lock->dialogPath.c_str());
    // Both buttons start hidden and only a way that applies shows one, so the dialog never offers
    // a way its lock lacks.
    showButton(dialog, "login", false);
    showButton(dialog, "buy", false);
    // The missions are copied by value because lock points into the local locks vector, which no
    // longer exists when a button is clicked.
    const std::vector<std::string> missions = lock->missions;
    for (const sLockWay& way : lock->ways) {
        if (way.type == "coins" && dialog->hasChild("buy")) {
            showButton(dialog, "buy", true);
            if (auto* buy = dynamic_cast<guiButton*>(dialog->getChild("buy")))
                buy->setCaption(intToWide(way.amount), 0);
            const int amount = way.amount;
            // The coins are checked again at click time. With too few, the click does nothing and
            // the dialog stays open.
            dialog->setCommand("buy", [this, dialog, amount, missions] {
                if (g_gameState == nullptr || g_gameState->getCoins() < amount)
                    return;
                g_gameState->setCoins(g_gameState->getCoins() - amount);
                // Only missions still at state 0 are raised to 1, and the save below keeps that
                // change.
                unlockMissions(missions);
                g_gameState->SaveGame();
                dialog->close(false);
            });
        } else if (way.type == "login" && dialog->hasChild("login")) {
            // Only while a social service is there to log in to; the missions
            // open when the login event arrives.
            if (getFacebookComponent() == nullptr)
                continue;
            showButton(dialog, "login", true);
            dialog->setCommand("login", [dialog] {
                startAuthorization();
                dialog->close(false);
            });
        } else if (way.type != "login") {
            Engine::debugPrintString("wrong way to unlock mission: " + way.type);
        }
    }
    dialog->setDeleteOnClose(true);
    dialog->show();
}

void cMissionSelector::onEvent(const Social::Facebook::cLoginEvent& event)
{
    const FacebookComponent* component = getFacebookComponent();
    // Friends' last missions are requested only after a friends update has happened (a nonzero
    // time). The login locks are handled either way, but they open only on a successful login.
    if (component != nullptr && component->getFriendsUpdateTime() != 0)
        requestLastMissions();
    unlockLoginLocks(event.m_success);
}

void cMissionSelector::unlockLoginLocks(bool loginSucceeded)
{
    if (!loginSucceeded)
        return;
    // Every lock with a "login" way opens all its missions. A second login way in the same lock
    // finds nothing left to change.
    for (const sLock& lock : readLocks()) {
        for (const sLockWay& way : lock.ways) {
            if (way.type == "login")
                unlockMissions(lock.missions);
        }
    }
}

void cMissionSelector::unlockMissions(const std::vector<std::string>& missions)
{
    if (g_gameState == nullptr)
        return;
    bool changed = false;
    for (const std::string& name : missions) {
        const std::string key = missionStateKey(name);
        // Only missions with state 0, or no stored state, move to 1; higher states are never
        // lowered.
        if (g_gameState->getInt(key.c_str(), 0) == 0) {
            g_gameState->setInt(key.c_str(), 1);
            changed = true;
        }
    }
    // The states are refreshed only when something changed, and nothing is saved here.
    if (changed)
        refreshMissionStates();
}

std::vector<std::string> cMissionSelector::getMissionsToUnlock(const std::string& mission) const
{
    std::vector<std::string> list;
    const auto found = m_missions.find(mission);
    // Only a mission at state 1 can be bought. Any other mission, or an unknown one, gives an
    // empty list and so a price of 0.
    if (found == m_missions.end() || found->second.cachedState != 1) {
        Engine::debugPrintString("trying unlock wrong mission: " + mission);
        return list;
    }
    list.push_back(mission);
    // Each mission once: a chain that loops in the data ends where it closes.
    for (auto previous = m_missions.find(found->second.previous);
         previous != m_missions.end() && previous->second.cachedState == 1 &&
         std::find(list.begin(), list.end(), previous->first) == list.end();
         previous = m_missions.find(previous->second.previous))
        list.push_back(previous->first);
    return list;
}

int cMissionSelector::getUnlockPrice(const std::string& mission) const
{
    // Continuing that example, two missions at a unit price of 30 cost 60.
    return static_cast<int>(getMissionsToUnlock(mission).size()) * m_oneMissionPrice;
}

bool cMissionSelector::buyMission(const std::string& mission)
{
    if (g_gameState == nullptr)
        return false;
    // A price of 0 means the mission was not at state 1, so nothing is bought.
    const int price = getUnlockPrice(mission);
    // No bank on this platform: a short purse buys nothing.
    if (price == 0 || g_gameState->getCoins() < price)
        return false;
    // Each mission is listed and counted once.
    const std::vector<std::string> missions = getMissionsToUnlock(mission);
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams(
            "unlock_mission", "mission", mission.c_str(), "unlocked_mission_count",
            std::to_string(missions.size()).c_str(), nullptr);
    // A missing state reads as 1 and so becomes 2. Any other stored state is left alone.
    for (const std::string& name : missions) {
        const std::string key = missionStateKey(name);
        if (g_gameState->getInt(key.c_str(), 1) == 1)
            g_gameState->setInt(key.c_str(), 2);
    }
    refreshMissionStates();
    // The coins are taken only after the states have changed, and the save right after keeps both.
    g_gameState->setCoins(g_gameState->getCoins() - price);
    g_gameState->SaveGame();
    if (m_briefing && m_briefing->isVisible())
        selectMission(mission);
    if (g_selectionManager != nullptr)
        g_selectionManager->invalidateButtons();
    return true;
}
