// Assembling and sending the profile backup; see ProfileBackup.h.
#include "menu/ProfileBackup.h"

#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "events/EventStorage.h"
#include "friends/NetworkService.h"
#include "friends/ProfileBackupClient.h"
#include "friends/SavedProfile.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/NetworkDialogs.h"
#include "xml/XML.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <vector>

namespace
{

const char* const descriptionsPath = "game/briefing/mission_descriptions.xml";

std::u16string nowText()
{
    // Nanoseconds since the epoch, divided by 100, give the 100-nanosecond ticks that
    // backupTimeText expects.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return backupTimeText(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() /
                          100);
}

// The localised name and number of a described mission, joined by a space;
// empty when the descriptions do not list it.
std::u16string describedMission(const std::string& mission)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // The descriptions are read again on each call and given back before returning.
    Engine::cXML* document = resources != nullptr ? resources->getXML(descriptionsPath) : nullptr;
    if (document == nullptr)
        return {};
    std::u16string text;
    Engine::cXML* missions = nullptr;
    Engine::cXML* element = nullptr;
    // The mission is found as the child of "missions" that carries its name.
    if (document->getChild("missions", missions) && missions->getChild(mission, element)) {
        std::u16string name = element->getAttribute("name");
        if (Engine::iStringManager* strings = Engine::iStringManager::instance())
            name = strings->translate(name);
        text = name + u" " + element->getAttribute("number");
    }
    Engine::releaseXml(document);
    return text;
}

std::vector<std::string> backupFiles()
{
    std::vector<std::string> files;
    // The profile file and the event store file are sent together; either is left out when its
    // instance does not exist.
    if (const Engine::cProfile* profile = Engine::cProfile::instance())
        files.push_back(profile->getFilePath());
    if (cEventStorage::instance() != nullptr)
        files.push_back(getEventStorageFileName());
    return files;
}

} // namespace

std::u16string backupTimeText(int64_t hundredNanoseconds)
{
    // Rounds to the nearest second: 5,000,000 ticks are half a second, so 15,000,000 ticks give 2
    // seconds and 14,999,999 give 1.
    const std::time_t seconds = static_cast<std::time_t>((hundredNanoseconds + 5000000) / 10000000);
    char text[32] = {};
    std::tm local{};
    // On failure the text is a lone line break, the same ending the asctime form has.
    if (localtime_r(&seconds, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return u"\n";
    return utf8CStrToWide(text);
}

std::u16string buildBackupDescription()
{
    const std::u16string time = nowText();
    if (g_gameState == nullptr) {
        Engine::debugPrint("Profile backup: no game state for its description");
        return time;
    }
    const std::string mission = g_gameState->getString(getStateKey(kLastPlayedMission), "");
    // Without a last played mission, the time follows a fixed phrase.
    if (mission.empty())
        return u"no missions played " + time;
    const std::u16string described = describedMission(mission);
    // A mission missing from the descriptions leaves the time alone.
    return described.empty() ? time : described + u" " + time;
}

int32_t getTotalMissionScore()
{
    if (g_gameState == nullptr)
        return 0;
    // Summed in 64 bits and clamped to the 32-bit range, so many large scores cannot wrap around.
    int64_t score = 0;
    for (const std::string& mission : getAllMissionNames())
        score += g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0);
    return static_cast<int32_t>(std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void runProfileBackup()
{
    // When offline, the no-internet dialog has already been shown and nothing is sent.
    if (showNoInternetDialogIfOffline())
        return;
    iNetworkService* service = iNetworkService::instance();
    if (service == nullptr)
        return;
    // The service component must be a profile backup client; anything else ends the backup.
    auto* client =
        dynamic_cast<cProfileBackupClient*>(service->getComponent(profileBackupServiceKey));
    if (client == nullptr)
        return;
    const diz::cSavedProfile profile(backupFiles());
    // An invalid profile is not sent; the log reports it as a missing file.
    if (!profile.isValid()) {
        Engine::debugPrint("Profile backup: a profile file is missing; nothing is sent");
        return;
    }
    // The description, the score and the files go out in one call.
    client->saveProfile(buildBackupDescription(), getTotalMissionScore(), profile);
}
