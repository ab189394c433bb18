// What the program's battle tests share: the way into the shipped first
// battle, and a saved battle planted in a run's per-user folder the way the
// game writes it (enciphered, with the profile marking the save's layout).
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

// A later run with a saved battle: through the splash, Play, and the resume
// question's "Resume" button.
inline const char* const kToSavedBattle = "12 click 480 320\n"
                                          "70 click 480 302\n"
                                          "90 click 380 394\n";

// The mission-over dialog takes clicks once its banner has played (2.8
// seconds after the battle's end); its "continue" leads to the world map,
// "restart" plays the mission again.
inline std::string clickContinue(int frame)
{
    return std::to_string(frame) + " click 530 442\n";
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
    return std::to_string(frame) + " click 260 494\n";
}
inline std::string clickCloseRewards(int frame)
{
    return std::to_string(frame) + " click 776 106\n";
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

// The save as the first profile's, with "save_version" 2 in that profile (as
// the save's writer leaves it); false when the run made no profile.
inline bool plantSave(const zdtest::cProgramRunner& run, const std::vector<uint8_t>& save)
{
    const std::string values = profilesFolder(run) + "00000001.xml";
    if (!std::filesystem::exists(values))
        return false;
    std::string profile = decipher(values);
    const size_t end = profile.rfind("</props>");
    if (end == std::string::npos)
        return false;
    profile.insert(end, "<p n=\"save_version\" v=\"2\" t=\"Int\" />\n");
    encipher(values, profile);
    std::filesystem::remove(values + ".backup");
    encipher(profilesFolder(run) + "00000001.save", std::string(save.begin(), save.end()));
    return true;
}

// Integer values set in the first profile (a key already there is replaced);
// false when the run made no profile.
inline bool plantInts(const zdtest::cProgramRunner& run, const std::map<std::string, int>& values)
{
    const std::string path = profilesFolder(run) + "00000001.xml";
    if (!std::filesystem::exists(path))
        return false;
    std::string profile = decipher(path);
    if (profile.rfind("</props>") == std::string::npos)
        return false;
    std::string planted;
    for (const auto& [key, value] : values) {
        const size_t old = profile.find("n=\"" + key + "\"");
        if (old != std::string::npos) {
            const size_t start = profile.rfind("<p ", old);
            profile.erase(start, profile.find("/>", old) + 2 - start);
        }
        planted += "<p n=\"" + key + "\" v=\"" + std::to_string(value) + "\" t=\"Int\" />\n";
    }
    profile.insert(profile.rfind("</props>"), planted);
    encipher(path, profile);
    std::filesystem::remove(path + ".backup");
    return true;
}

} // namespace battletest
