// End to end: the game itself, seeded and with a fixed frame time, wins the
// shipped first mission with towers a player builds by clicks. The profile
// has the later missions' tower kinds open and upgrades bought in the shop,
// and a battle saved at its first wave with a fuller purse and no tower. In
// the run the player clicks the places and the buy menu's buttons for an
// archer, a flame tower, a balista and a mage tower and two more archers,
// lets the battle run, upgrades towers of all four kinds through their
// pop-ups once they have the experience, repairs a tower the enemy archers
// hurt, sells one after the confirmation, and wins; the shots of every kind
// are heard. On OpenGL the battle in progress is compared with the kept
// pictures (ZD_WRITE_GOLDEN=1 writes them anew; look at them before keeping
// them).
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The camera shows forest_1's field from (32, 64) at zoom 1: its places
// (250, 230), (420, 290), (440, 440), (610, 260), (640, 470) and (780, 320)
// stand at these screen points.
struct sPlace {
    int x, y;
};
constexpr sPlace kPlaces[] = {{218, 166}, {388, 226}, {408, 376},
                              {578, 196}, {608, 406}, {748, 256}};

// The buy menu's buttons from its place: archer and flame above, balista and
// mage below; a chosen kind's button turns into the check that buys it.
constexpr sPlace kKindButton[] = {{-34, -38}, {34, -38}, {-34, 30}, {34, 30}};

// The player's clicks: each is one pointer press and release, several make
// one command. Upgrade tries come every few seconds whether the tower has
// the experience or not; a try that would fall into another command's clicks
// is left out.
class cPlayer
{
  public:
    // A tower of that kind bought on the place: the place, the kind, the check.
    void build(int frame, int place, int kind)
    {
        const sPlace at = kPlaces[place];
        const sPlace button = {at.x + kKindButton[kind].x, at.y + kKindButton[kind].y};
        click(frame, at.x, at.y);
        click(frame + 10, button.x, button.y);
        click(frame + 20, button.x, button.y);
        m_busy.push_back({frame - 8, frame + 28});
    }
    // The tower's pop-up, then its repair button 40 left of and 48 below it.
    void repair(int frame, int place)
    {
        const sPlace at = kPlaces[place];
        click(frame, at.x, at.y);
        click(frame + 6, at.x - 40, at.y + 48);
        m_busy.push_back({frame - 8, frame + 8});
    }
    // The pop-up, its sell button 40 right of and 48 below the tower, then
    // "Sell" in the confirmation.
    void sell(int frame, int place)
    {
        const sPlace at = kPlaces[place];
        click(frame, at.x, at.y);
        click(frame + 6, at.x + 40, at.y + 48);
        click(frame + 30, 380, 394);
        m_busy.push_back({frame - 8, frame + 40});
    }
    // The pop-up, then its centre upgrade button 92 above the tower.
    void tryUpgrade(int frame, int place)
    {
        for (const auto& [from, to] : m_busy)
            if (frame + 8 >= from && frame <= to)
                return;
        const sPlace at = kPlaces[place];
        click(frame, at.x, at.y);
        click(frame + 6, at.x, at.y - 92);
    }
    void key(int frame, const std::string& name) { m_lines.push_back({frame, "key " + name}); }

    std::string script() const
    {
        std::vector<std::pair<int, std::string>> lines = m_lines;
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text = battletest::kToSavedBattle;
        for (const auto& [frame, command] : lines)
            text += std::to_string(frame) + " " + command + "\n";
        return text;
    }

  private:
    void click(int frame, int x, int y)
    {
        m_lines.push_back({frame, "click " + std::to_string(x) + " " + std::to_string(y)});
    }

    std::vector<std::pair<int, std::string>> m_lines;
    std::vector<std::pair<int, int>> m_busy;
};

// The flame tower goes first, on the place the enemies reach first of those
// in its short range, with the mage tower and two archers further down the
// path: it earns its experience before the others take the kills. The
// balista and the third archer, upstream, come once the flame tower has its
// upgrade. Out of the pause at fast speed after the first tower.
std::string winningScript()
{
    cPlayer player;
    player.build(120, 1, 1);
    player.key(150, "2");
    player.build(200, 3, 3);
    player.build(240, 5, 0);
    player.build(280, 4, 0);
    player.build(720, 2, 2);
    player.build(760, 0, 0);
    player.repair(690, 1);
    player.sell(1000, 4);
    const int upgraded[] = {1, 3, 2, 0};
    for (int frame = 400; frame < 1100; frame += 60)
        for (int i = 0; i < 4; ++i)
            player.tryUpgrade(frame + 14 * i, upgraded[i]);
    return player.script();
}

// The profile made by a first run, with every tower kind open, two
// sub-levels of each kind's first node bought, the archer lesson of the
// first mission and the upgrade and repair lessons over, and the battle saved at its first wave
// with 1500 in the purse and no tower.
::testing::AssertionResult makeProfile(zdtest::cProgramRunner& run)
{
    sBattleSaveData save;
    save.mission = "forest_1";
    save.wave = 0;
    save.castle.health = 100.0f;
    save.money = 1500;
    const ::testing::AssertionResult made = battletest::makeProfileWithSave(run, save);
    if (!made)
        return made;
    if (!battletest::plantInts(run, {{"main_mission_opened", 4},
                                     {"mission_forest_2_state", 2},
                                     {"tower_0_level_0_sublevel", 2},
                                     {"tower_1_level_0_sublevel", 2},
                                     {"tower_2_level_0_sublevel", 2},
                                     {"tower_3_level_0_sublevel", 2}}))
        return ::testing::AssertionFailure() << "no profile to plant into";
    // The upgrade and repair lessons learnt: the clicks upgrade and repair
    // on their own frames, with no lesson pausing the battle between them.
    if (!battletest::markTowerLessonsLearnt(run))
        return ::testing::AssertionFailure() << "no profile to plant the lessons into";
    return ::testing::AssertionSuccess();
}

// The first price of each kind's first node in the shipped hierarchy.
std::vector<int> firstPrices()
{
    const zdtest::cShippedTowers hierarchy;
    std::vector<int> prices;
    for (int type = 0; type < 4; ++type)
        prices.push_back(hierarchy.root(type) != nullptr ? hierarchy.root(type)->m_price[0] : -1);
    return prices;
}

// The trace's lines of that kind holding the text.
int countLines(const std::string& lines, const std::string& kind, const std::string& text)
{
    int count = 0;
    for (const std::string& event : zdtest::traceEvents(lines, {kind}))
        count += event.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The value of "key=" in a trace line's text.
int tracedNumber(const std::string& text, const std::string& key)
{
    const size_t at = text.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

// What the battle shows on a frame, from the trace up to it and the data:
// each tower built by then (on its cell, of the mission's places) under the
// rank of the sub-level its last upgrade reached, all ranks at one offset
// from their places; a tower's pop-up offers it for its kind's sell price at
// that sub-level; the top bar shows the last wave that came.
std::string battleOnFrameProblems(const std::string& trace, const std::string& shot)
{
    const zdtest::gui::sDrawnScreen screen = zdtest::gui::drawnOnScreenshot(trace, shot);
    int frame = -1;
    std::map<int, std::pair<int, int>> towers; // cell: type, sub-level
    int wave = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::string text = line.substr(line.find('\t') + 1);
        if (text.rfind("screenshot\tsaved ", 0) == 0 && text.size() >= shot.size() &&
            text.compare(text.size() - shot.size(), shot.size(), shot) == 0) {
            frame = std::atoi(line.c_str());
            break;
        }
        if (text.rfind("analytics\tbuild_tower ", 0) == 0)
            towers[tracedNumber(text, "cell")] = {tracedNumber(text, "tower_type"), 0};
        else if (text.rfind("analytics\tupgrade_on_field ", 0) == 0)
            towers[tracedNumber(text, "cell")].second = tracedNumber(text, "new_sub_level");
        else if (text.rfind("wave\t", 0) == 0)
            wave = std::atoi(text.c_str() + 5);
    }
    if (frame < 0 || towers.empty())
        return "no screenshot or no tower in the trace";
    std::string problems = zdtest::gui::battleHudProblems(screen, "forest_1", wave);
    // The places of the towers standing, and the drawn ranks, in the same
    // order of their positions: the camera moves them together.
    const std::unique_ptr<Engine::cXML> level = zdtest::gui::shippedXml("game/worlds/forest_1.xml");
    const Engine::cXML* background = nullptr;
    const Engine::cXML* places = nullptr;
    if (!level->getChild("background", background) || background == nullptr ||
        !background->getChild("tower_places", places) || places == nullptr)
        return "no places in forest_1";
    struct sStanding {
        int x, y, type, subLevel;
    };
    std::vector<sStanding> standing;
    int cell = 0;
    for (const auto& [name, place] : places->children()) {
        const std::vector<int> at = zdtest::gui::numbersOf(place->getAttribute("pos"));
        if (const auto tower = towers.find(cell++); tower != towers.end() && at.size() == 2)
            standing.push_back({at[0], at[1], tower->second.first, tower->second.second});
    }
    std::vector<zdtest::gui::sDrawnItem> ranks;
    for (const zdtest::gui::sDrawnItem& item : screen.frames)
        if (item.what.rfind("game/hud/rank.png ", 0) == 0)
            ranks.push_back(item);
    if (ranks.size() != standing.size())
        return problems + std::to_string(ranks.size()) + " ranks for " +
               std::to_string(standing.size()) + " towers; ";
    const auto byPosition = [](const auto& a, const auto& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    };
    std::sort(standing.begin(), standing.end(), byPosition);
    std::sort(ranks.begin(), ranks.end(), byPosition);
    for (size_t i = 0; i < ranks.size(); ++i) {
        if (ranks[i].x - standing[i].x != ranks[0].x - standing[0].x ||
            ranks[i].y - standing[i].y != ranks[0].y - standing[0].y)
            problems += "a rank stands apart from its tower; ";
        if (ranks[i].what != "game/hud/rank.png " + std::to_string(standing[i].subLevel))
            problems += "the tower of kind " + std::to_string(standing[i].type) + " shows " +
                        ranks[i].what + " at sub-level " + std::to_string(standing[i].subLevel) +
                        "; ";
    }
    // The pop-up's sale: the tower of the rank nearest the sell button, whole.
    const std::vector<zdtest::gui::sDrawnItem> sell = screen.picturesOf("ui/popup_sell.png");
    if (sell.size() == 1) {
        const auto distance = [&](const zdtest::gui::sDrawnItem& rank) {
            return std::abs(rank.x - sell[0].x) + std::abs(rank.y - sell[0].y);
        };
        const size_t owner = size_t(std::min_element(ranks.begin(), ranks.end(),
                                                     [&](const auto& a, const auto& b) {
                                                         return distance(a) < distance(b);
                                                     }) -
                                    ranks.begin());
        const zdtest::cShippedTowers hierarchy;
        const cNode* node = hierarchy.root(standing[owner].type);
        const std::string price =
            node != nullptr ? std::to_string(node->m_sellPrice[size_t(standing[owner].subLevel)])
                            : std::string("?");
        const bool offered =
            std::any_of(screen.texts.begin(), screen.texts.end(), [&](const auto& text) {
                return text.what == price && text.x >= sell[0].x && text.x <= sell[0].x + 48 &&
                       text.y > sell[0].y;
            });
        if (!offered)
            problems += "the pop-up does not offer the tower for " + price + "; ";
    }
    return problems;
}

} // namespace

TEST(ProgramTowersWin, TheFirstMissionIsWonWithTowersBuiltUpgradedRepairedAndSoldByClicks)
{
    const std::vector<int> prices = firstPrices();
    zdtest::cProgramRunner run;
    ASSERT_TRUE(makeProfile(run));
    // Won at frame 1114; the result takes clicks 2.8 s (56 frames) later.
    const std::string script = winningScript() + battletest::clickContinue(1220);
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "1260", "--fixed-dt", "0.05", "--seed", "11",
                       "--input", run.writeFile("second.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);

    // Every build pays its kind's first price; six were bought.
    const std::vector<std::string> events = zdtest::traceEvents(lines, {"analytics", "money"});
    int builds = 0;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        const std::string build = "analytics\tbuild_tower tower_type=";
        if (events[i].rfind(build, 0) != 0)
            continue;
        const int type = events[i][build.size()] - '0';
        ASSERT_TRUE(type >= 0 && type < 4) << events[i];
        EXPECT_EQ(events[i + 1].rfind("money\tpaid " + std::to_string(prices[type]) + " ", 0), 0u)
            << events[i] << " then " << events[i + 1];
        ++builds;
    }
    EXPECT_EQ(builds, 6) << lines;
    for (int type = 0; type < 4; ++type) {
        const std::string kind = "tower_type=" + std::to_string(type);
        EXPECT_GE(countLines(lines, "analytics", "build_tower " + kind), 1) << kind << lines;
        EXPECT_GE(countLines(lines, "analytics", "upgrade_on_field " + kind), 1) << kind << lines;
    }
    EXPECT_EQ(countLines(lines, "money", "repaired left"), 1) << lines;
    EXPECT_EQ(countLines(lines, "money", "sold left"), 1) << lines;
    EXPECT_EQ(countLines(lines, "sound", "sell_tower"), 1) << lines;
    // Every kind's shots are heard, the mage's orbs too.
    for (const char* shot : {"gun_bow", "gun_flame", "gun_bolt", "gun_magic"})
        EXPECT_GE(countLines(lines, "sound", shot), 1) << shot << lines;
    const std::vector<std::string> battle = zdtest::traceEvents(lines, {"battle", "mode"});
    ASSERT_GE(battle.size(), 3u) << lines;
    EXPECT_EQ(std::vector<std::string>(battle.end() - 3, battle.end()),
              (std::vector<std::string>{"battle\tstart forest_1", "battle\tvictory", "mode\t2"}))
        << lines;
    EXPECT_EQ(countLines(lines, "click", "continue"), 1) << lines;
}

// The same battle on OpenGL: the towers of all four kinds shooting in the
// second wave, and the pop-up over the archer about to be sold; each shows
// the towers built and upgraded by then, as the trace tells, and the wave.
TEST(ProgramTowersWinGl, TheBattleInProgressWithTowersOfEveryKind)
{
    zdtest::cProgramRunner run;
    ASSERT_TRUE(makeProfile(run));
    const std::string fighting = run.path("fighting.png");
    const std::string popup = run.path("popup.png");
    const std::string glowing = run.path("glowing.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "1006", "--fixed-dt", "0.05", "--seed", "11", "--input",
              run.writeFile("second.txt", winningScript()), "--trace", run.path("trace.txt"),
              "--user-dir", run.path("user"), "--screenshot", "745:" + fighting, "--screenshot",
              "850:" + glowing, "--screenshot", "1004:" + popup});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    for (const std::string& shot : {fighting, glowing, popup})
        EXPECT_EQ(battleOnFrameProblems(trace, shot.substr(shot.rfind('/') + 1)), "")
            << shot << "\n"
            << trace;
    EXPECT_EQ(zdtest::compareScreenWithGolden(fighting, "game/towers_win_fighting.png"), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(glowing, "game/towers_win_glowing.png"), "");
    EXPECT_EQ(zdtest::compareScreenWithGolden(popup, "game/towers_win_popup.png"), "");
}
