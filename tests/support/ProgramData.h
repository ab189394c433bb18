// What the program tests that change the game's data share: a copy of the
// build's data folder in the run's own folder (handed to the game with
// "--data"), and files in it rewritten by text.
#pragma once

#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace zdtest
{

// The build's data folder copied into the run's folder; returns the copy.
inline std::string copyBuiltData(const cProgramRunner& run)
{
    const std::string data = run.path("data");
    std::filesystem::copy(std::string(zdtest::binaryDir()) + "/data", data,
                          std::filesystem::copy_options::recursive);
    return data;
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every match of the pattern in the file replaced (regex_replace's format);
// false when nothing matched, and the file is left as it was.
inline bool replaceInFile(const std::string& path, const std::string& pattern,
                          const std::string& replacement)
{
    const std::string text = readFile(path);
    const std::string changed = std::regex_replace(text, std::regex(pattern), replacement);
    if (changed == text)
        return false;
    writeText(path, changed);
    return true;
}

// The world map without its fireflies, for pictures of the map taken a number
// of frames after a server's answer: that answer comes after as many frames
// as the server took in real time, so the lights, which never stop
// wandering, would stand elsewhere in every run. False when the map's layout
// no longer has them.
inline bool withoutWorldMapFireflies(const std::string& data)
{
    return replaceInFile(data + "/missionselector/selectionmanager.xml", "<fireflies [^>]*/>", "");
}

// The level's waves replaced by these (the inside of its <waves> element);
// false when the level holds no waves.
inline bool replaceWaves(const std::string& level, const std::string& waves)
{
    const std::string text = readFile(level);
    const size_t start = text.find("<waves>");
    const size_t end = text.find("</waves>");
    if (start == std::string::npos || end == std::string::npos)
        return false;
    writeText(level, text.substr(0, start) + "<waves>" + waves + text.substr(end));
    return true;
}

// The build's data copied for the run, but the first mission holds one goblin
// that hardly moves from a start point in the field and teaches nothing (no
// lesson holds the controls), and the meteor is open from the start and cools
// down in 3 seconds: two meteors away from a gold win. Empty when the shipped
// data no longer has what is rewritten.
inline std::string weakFirstMissionData(const cProgramRunner& run)
{
    const std::string data = copyBuiltData(run);
    const std::string level = data + "/game/worlds/forest_1.xml";
    const bool weakened =
        replaceWaves(level, "<wave01><enemies><group00 enemy_id=\"goblin\" path_id=\"1\""
                            " start_time=\"0\" count=\"1\" delta_time=\"1\""
                            " factor_health=\"0.01\" factor_speed_move=\"0.001\"/>"
                            "</enemies></wave01>") &&
        replaceInFile(level, "<point pos=\"-40 300\"/>", "<point pos=\"60 300\"/>") &&
        replaceInFile(data + "/common/app_settings.xml", "mission_to_open_meteor=\"[0-9]*\"",
                      "mission_to_open_meteor=\"0\"") &&
        replaceInFile(data + "/game/tutorial.xml", "mission=\"forest_1\"",
                      "mission=\"no_lesson\"") &&
        replaceInFile(data + "/game/magic.xml", "cooldown=\"40\"", "cooldown=\"3\"");
    return weakened ? data : std::string();
}

} // namespace zdtest
