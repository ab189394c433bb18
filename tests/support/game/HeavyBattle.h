// A heavy battle of the shipped game for the draw-count test and the frame
// benchmark: a copy of the built data folder whose third forest mission has
// 40 tower places and a first wave of 300 enemies tough enough to stay on the
// field under fire, and a saved battle with a tower of every kind and branch on
// each place, as many of them hurt as asked (hurt towers burn and show their
// bars and a beating heart).
#pragma once

#include "support/BuildPaths.h"
#include "support/game/ProgramBattleSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace heavybattle
{

inline constexpr int kTowers = 40;
inline constexpr int kEnemies = 300;
// The battle resumes paused; key 2 plays it at fast speed.
inline const std::string kScript = std::string(battletest::kToSavedBattle) + "110 key 2\n";

inline std::string placesText()
{
    std::string text = "<tower_places>";
    for (int i = 0; i < kTowers; ++i) {
        const int x = 90 + 112 * (i % 8), y = 100 + 130 * (i / 8);
        text += "<place" + std::to_string(i) + " pos=\"" + std::to_string(x) + " " +
                std::to_string(y) + "\" bonus=\"0\"/>";
    }
    return text + "</tower_places>";
}

// Goblins, knights, rams, bats and wyverns on both of the mission's paths,
// spawned over about six seconds of battle. Units are drawn in the order of
// their feet, so kinds that mix on the ground and in the air follow one
// another in turn: their pictures share one page, or each change of kind
// would cost a draw call.
// Without enemies the wave comes only after a thousand seconds. A crowd of
// another size comes over the same six seconds.
inline std::string wavesText(bool enemies, int crowd = kEnemies)
{
    const char* const units[] = {"goblin", "knight", "battering_ram", "bat", "wyvern"};
    std::string groups;
    for (int i = 0; i < 5; ++i)
        groups += "<group" + std::to_string(i) + " enemy_id=\"" + units[i] + "\" path_id=\"" +
                  std::to_string(1 + i % 2) + "\" start_time=\"" + (enemies ? "0" : "1000") +
                  "\" count=\"" + std::to_string(crowd / 5) + "\" delta_time=\"" +
                  std::to_string(0.1f * float(kEnemies) / float(crowd)) +
                  "\" factor_health=\"40\" factor_money=\"0\"/>";
    return "<waves><wave01><enemies>" + groups + "</enemies></wave01></waves>";
}

// The build's data folder copied below `folder` with forest_3 rewritten;
// the copy's path, empty when the mission could not be rewritten.
inline std::string makeDataFolder(const std::string& folder, bool enemies = true,
                                  int crowd = kEnemies)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(folder) / "data";
    fs::remove_all(data);
    fs::copy(zdtest::builtDataDir(), data, fs::copy_options::recursive);
    const fs::path mission = data / "game" / "worlds" / "forest_3.xml";
    std::ifstream in(mission, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const size_t placesBegin = text.find("<tower_places>");
    const size_t placesEnd = text.find("</tower_places>");
    const size_t wavesBegin = text.find("<waves>");
    const size_t wavesEnd = text.find("</waves>");
    if (placesBegin == std::string::npos || placesEnd == std::string::npos ||
        wavesBegin == std::string::npos || wavesEnd == std::string::npos || wavesBegin < placesEnd)
        return {};
    text = text.substr(0, placesBegin) + placesText() +
           text.substr(placesEnd + 15, wavesBegin - placesEnd - 15) + wavesText(enemies, crowd) +
           text.substr(wavesEnd + 8);
    std::ofstream(mission, std::ios::binary | std::ios::trunc) << text;
    return data.string();
}

// The saved battle at its first wave: a tower on every place, the first
// `hurt` of them at 60 health (between a quarter and a half of their
// maximum), the others whole.
inline sBattleSaveData save(int hurt)
{
    const struct {
        int type;
        const char* node;
    } kinds[] = {{0, "archer"},  {0, "archer_sniper"}, {0, "archer_volley"},
                 {1, "flame"},   {1, "flame_inferno"}, {1, "flame_napalm"},
                 {2, "balista"}, {2, "balista_heavy"}, {2, "balista_rapid"},
                 {3, "mage"},    {3, "mage_storm"},    {3, "mage_acid"}};
    sBattleSaveData saved;
    saved.mission = "forest_3";
    saved.wave = 0;
    saved.money = 5000;
    // The castle stands whatever reaches it.
    saved.castle.health = 100.0f;
    saved.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
    for (int i = 0; i < kTowers; ++i) {
        sSavedTower tower;
        tower.type = kinds[i % 12].type;
        tower.node = kinds[i % 12].node;
        tower.place = i;
        tower.x = float(90 + 112 * (i % 8));
        tower.y = float(100 + 130 * (i / 8));
        tower.health = i < hurt ? 60.0f : 1e6f;
        saved.towers.push_back(tower);
    }
    return saved;
}

// The run's folder ready for the heavy battle: the data folder made, a first
// headless run into the shipped first battle made the profile, and the saved
// battle planted in it, with the towers' lessons learnt (else the lesson of
// the hurt towers would stop the battle soon after its first frames, and what
// is timed or counted would be a paused field). The data folder's path; empty
// when something failed, with the reason in whyNot.
inline std::string prepare(zdtest::cProgramRunner& run, int hurt, std::string& whyNot,
                           bool enemies = true, int crowd = kEnemies)
{
    const std::string data = makeDataFolder(run.folder(), enemies, crowd);
    if (data.empty()) {
        whyNot = "forest_3 could not be rewritten";
        return {};
    }
    const int code = run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--input",
                              run.writeFile("first.txt", battletest::kToBattle), "--user-dir",
                              run.path("user")});
    if (code != 0 || !battletest::plantSave(run, encodeBattleSave(save(hurt))) ||
        !battletest::markTowerLessonsLearnt(run)) {
        whyNot = "the first run made no profile: " + run.output();
        return {};
    }
    return data;
}

// What a traced run (--trace, ZIRUDORAVE_TRACE_DRAWS=1) shows of its frames
// from `from` on: the draw calls of each, its busiest frame, and how many of
// them ended with the battle paused (the trace's speed lines tell the
// battle's speed as it stands at a frame's end, only when it changes).
struct sTracedFrames {
    std::vector<int> draws;
    int busiest = -1;
    int paused = 0;
};

inline sTracedFrames tracedFrames(const std::string& traceText, int from)
{
    sTracedFrames frames;
    bool paused = false;
    int pausedSince = 0;
    int last = -1;
    int most = -1;
    // Adds the paused frames from pausedSince (at the earliest from) up to
    // the given one.
    const auto countPaused = [&](int until) {
        if (paused)
            frames.paused += std::max(0, until - std::max(pausedSince, from));
    };
    std::istringstream lines(traceText);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || line[0] < '0' || line[0] > '9')
            continue;
        const int frame = std::stoi(line.substr(0, tab));
        last = std::max(last, frame);
        if (line.compare(tab, 7, "\tspeed\t") == 0) {
            const bool nowPaused = line.compare(tab + 7, std::string::npos, "paused") == 0;
            if (nowPaused != paused) {
                countPaused(frame);
                paused = nowPaused;
                pausedSince = frame;
            }
        } else if (line.compare(tab, 7, "\tdraws\t") == 0 && frame >= from) {
            const int draws = std::stoi(line.substr(tab + 7));
            frames.draws.push_back(draws);
            if (draws > most) {
                most = draws;
                frames.busiest = frame;
            }
        }
    }
    // A pause that lasts to the end holds every frame up to the last traced.
    countPaused(last + 1);
    return frames;
}

} // namespace heavybattle
