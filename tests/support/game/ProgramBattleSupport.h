// What the program's battle tests share: the way into the shipped first
// battle and onto the world map, and profile values and a saved battle
// planted in a run's per-user folder the way the game writes them
// (enciphered, with the profile marking the save's layout).
#pragma once

#include "support/ProgramRunner.h"

#include "file/CryptFile.h"
#include "file/RealFile.h"
#include "game/BattleSaveFormat.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battletest
{

// A first run into the battle: a tap through the splash, a profile named
// "Ada", then Play, which takes a new profile straight into its first mission.
inline const char* const kToBattle = "12 click 480 320\n"
                                     "40 text Ada\n"
                                     "50 click 480 444\n"
                                     "70 click 480 302\n";

// The in-battle options' buttons (options/options.xml): "Map" asks the
// battle's exit question, "Continue" goes back to the battle; the exit
// question's buttons: leave, or stay (which shows the options again).
inline const char* const kOptionsMap = "330 364";
inline const char* const kOptionsContinue = "480 444";
inline const char* const kExitQuestionLeave = "366 376";
inline const char* const kExitQuestionStay = "594 376";

// Splash, profile "Ada", Play (a new profile's first battle), then out of the
// battle onto the world map: the back key opens the in-battle options, their
// "Map" asks the exit question, and its confirming button leaves.
inline const std::string kToWorldMap = std::string("12 click 480 320\n"
                                                   "40 text Ada\n"
                                                   "50 click 480 444\n"
                                                   "70 click 480 302\n"
                                                   "80 key ESCAPE\n"
                                                   "98 click ") +
                                       kOptionsMap + "\n120 click " + kExitQuestionLeave + "\n";

// The first mission won with gold, from its start ("wait battle start
// forest_1" before it): the archer lesson on place 0, play, then archers on
// places 1, 3 and 2 as the money comes in (a buy menu's archer button stands
// 34 left of and 38 above its place; a second press on it buys).
inline const char* const kFirstMissionArchers =
    "# forest_1: the archer lesson on place 0, play, archers on places 1, 3, 2\n"
    "28 click 218 166\n58 click 184 128\n78 click 184 128\n128 click 764 35\n"
    "1228 click 388 226\n1248 click 354 188\n1268 click 354 188\n"
    "2228 click 578 196\n2248 click 544 158\n2268 click 544 158\n"
    "3228 click 408 376\n3248 click 374 338\n3268 click 374 338\n";

// The first mission's repair lesson as a new player meets it, after
// kFirstMissionArchers: the enemy archers of its later waves shoot the archer
// on place 0 (at (218, 166)) below half its health, which holds the battle
// with the guide on it; a click on the tower opens its pop-up, whose repair
// button (40 left of and 48 below the tower) glows, and a click on that
// button pays the repair and lets the battle go on.
inline const char* const kFirstMissionRepairLesson =
    "# the repair lesson on the archer of place 0: its pop-up, its repair button\n"
    "wait tutorial repair_tower glow_tower\n"
    "20 click 218 166\n"
    "wait tutorial repair_tower glow_repair_button\n"
    "20 click 178 214\n";

// A later run with a saved battle: through the splash, Play, and the resume
// question's "Resume" button.
inline const char* const kToSavedBattle = "12 click 480 320\n"
                                          "70 click 480 302\n"
                                          "90 click 380 394\n";

// The mission-over dialog takes clicks once its banner has played (1.8
// seconds after the battle's end); its "continue" leads to the world map,
// "restart" plays the mission again. A tap while the stars still come in
// only shows them all, so "continue" is tapped twice, 2 frames apart: the
// second tap lands on the world map's empty middle when the first one left.
inline std::string clickContinue(int frame)
{
    return std::to_string(frame) + " click 530 442\n" + std::to_string(frame + 2) +
           " click 530 442\n";
}
inline std::string clickRestart(int frame)
{
    return std::to_string(frame) + " click 328 442\n";
}

// The world map after a battle offers the rewards that wait: "take all"
// collects them (then the shop follows), the close button leaves them
// waiting without the shop.
inline std::string clickTakeAllRewards(int frame)
{
    return std::to_string(frame) + " click 260 522\n";
}
inline std::string clickCloseRewards(int frame)
{
    return std::to_string(frame) + " click 776 134\n";
}

inline std::string profilesFolder(const zdtest::cProgramRunner& run)
{
    return run.path("user") + "/Zirudorave/profiles/";
}

inline std::string decipher(const std::string& path)
{
    Engine::cCryptFile file(std::make_unique<Engine::cRealFile>(path, Engine::fileAccessRead,
                                                                Engine::fileOpenExisting));
    std::string content(static_cast<size_t>(file.getSize()), '\0');
    const int got = file.read(content.data(), static_cast<int>(content.size()));
    content.resize(static_cast<size_t>(got > 0 ? got : 0));
    return content;
}

inline void encipher(const std::string& path, const std::string& content)
{
    std::filesystem::remove(path);
    Engine::cCryptFile file(std::make_unique<Engine::cRealFile>(
        path, Engine::fileAccessRead | Engine::fileAccessWrite, Engine::fileCreateAlways));
    file.write(content.data(), static_cast<int>(content.size()));
}

// The first profile's values file.
inline std::string profileValuesPath(const zdtest::cProgramRunner& run)
{
    return profilesFolder(run) + "00000001.xml";
}

// A value planted in a profile, typed as the game writes it ("Int", "String").
struct sProfileValue {
    std::string key;
    std::string value;
    std::string type = "Int";
};

// The values set in the first profile (a key already there is replaced), its
// backup removed so that the game reads them; false when the run made no
// profile.
inline bool plantValues(const zdtest::cProgramRunner& run, const std::vector<sProfileValue>& values)
{
    const std::string path = profileValuesPath(run);
    if (!std::filesystem::exists(path))
        return false;
    std::string profile = decipher(path);
    if (profile.rfind("</props>") == std::string::npos)
        return false;
    std::string planted;
    for (const sProfileValue& value : values) {
        const size_t old = profile.find("n=\"" + value.key + "\"");
        if (old != std::string::npos) {
            const size_t start = profile.rfind("<p ", old);
            profile.erase(start, profile.find("/>", old) + 2 - start);
        }
        planted +=
            "<p n=\"" + value.key + "\" v=\"" + value.value + "\" t=\"" + value.type + "\" />\n";
    }
    profile.insert(profile.rfind("</props>"), planted);
    encipher(path, profile);
    std::filesystem::remove(path + ".backup");
    return true;
}

// Integer values set in the first profile (a key already there is replaced);
// false when the run made no profile.
inline bool plantInts(const zdtest::cProgramRunner& run, const std::map<std::string, int>& values)
{
    std::vector<sProfileValue> planted;
    for (const auto& [key, value] : values)
        planted.push_back({key, std::to_string(value)});
    return plantValues(run, planted);
}

// The save as the first profile's, with "save_version" 2 in that profile (as
// the save's writer leaves it); false when the run made no profile.
inline bool plantSave(const zdtest::cProgramRunner& run, const std::vector<uint8_t>& save)
{
    if (!plantValues(run, {{"save_version", "2"}}))
        return false;
    encipher(profilesFolder(run) + "00000001.save", std::string(save.begin(), save.end()));
    return true;
}

// The value of a profile key as the profile file holds it; empty without it.
inline std::string profileValue(const std::string& profile, const std::string& key)
{
    const std::string name = "n=\"" + key + "\" v=\"";
    const size_t at = profile.find(name);
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size();
    return profile.substr(start, profile.find('"', start) - start);
}

// The lessons of the tower ready for its upgrade (6) and of the badly hurt
// tower (7) marked learnt in the first profile, the lessons it has learnt
// kept: for runs about something else, whose scripts do not stop for them.
// False when the run made no profile.
inline bool markTowerLessonsLearnt(const zdtest::cProgramRunner& run)
{
    const std::string path = profileValuesPath(run);
    if (!std::filesystem::exists(path))
        return false;
    // The completed set as the game writes it: one character a lesson, the
    // first lesson last.
    constexpr size_t kLessons = 31;
    std::string learnt = profileValue(decipher(path), "tutorial_complited");
    if (learnt.size() < kLessons)
        learnt.insert(0, kLessons - learnt.size(), '0');
    for (const size_t lesson : {6u, 7u})
        learnt[learnt.size() - 1 - lesson] = '1';
    return plantValues(run, {{"tutorial_complited", learnt, "String"}});
}

// A tower of a saved battle: its kind, its node in the towers' hierarchy,
// where it stands on the field and its sub-level.
struct sTowerOnPlace {
    int type;
    const char* node;
    float x, y;
    uint32_t subLevel = 0;
};

// One tower of each kind and two more archers on the first mission's six
// places.
inline const std::vector<sTowerOnPlace> kFirstMissionTowers = {
    {0, "archer", 250, 230}, {1, "flame", 420, 290},  {2, "balista", 440, 440},
    {3, "mage", 610, 260},   {0, "archer", 640, 470}, {0, "archer", 780, 320}};

// The towers saved on the level's places in order (the first on place 0),
// each with this health.
inline std::vector<sSavedTower> towersOnPlaces(const std::vector<sTowerOnPlace>& towers,
                                               float health)
{
    std::vector<sSavedTower> saved;
    for (size_t i = 0; i < towers.size(); ++i) {
        sSavedTower tower;
        tower.type = towers[i].type;
        tower.node = towers[i].node;
        tower.place = static_cast<int32_t>(i);
        tower.x = towers[i].x;
        tower.y = towers[i].y;
        tower.subLevel = towers[i].subLevel;
        tower.health = health;
        saved.push_back(tower);
    }
    return saved;
}

} // namespace battletest
