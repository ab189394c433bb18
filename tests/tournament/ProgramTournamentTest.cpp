// A whole tournament as a player lives it, against loopback social, score and
// tournament services: the briefing's login makes the tournament manager,
// whose first info announces the running tournament; the announcement leads
// into the tournament battle (its castle has the service's health), whose
// score reaches the service and whose result dialog follows. An ordinary
// battle of the same mission then shows the friend to chase in the info panel,
// climbing past the friend whose score the player passes. When the service
// says the tournament has ended, the next login brings the finish dialog: its
// coins and stars (from the service's award tables) are granted once, its
// flags cleared, and a share adds its bonus once; a restart grants nothing
// more. With the shipped settings nothing of this happens: no tournament
// dialog, no request, and the main menu's tournament button shows its hint.
// A tournament battle's wave starts and end reach the tournament's kill
// counter and achievements and report the game once; the world map tells the
// service the player's progress when it rises. On OpenGL the announcement,
// the battle with the chase, the result and the finish dialog are pictured in
// English and in Russian.
#include "support/ProgramData.h"
#include "support/friends/LoopbackScoreServer.h"
#include "support/friends/LoopbackSocialService.h"
#include "support/game/ProgramBattleSupport.h"
#include "support/game/ProgramGlSupport.h"
#include "support/menu/RussianPack.h"
#include "support/platform/ScopedEnv.h"
#include "support/tournament/LoopbackTournamentService.h"
#include "support/ui/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using zdtest::tournament::cLoopbackTournamentService;

// The award tables every info reply carries. The player ends second of three
// friends (zero-based friends' place 1) and fourth of five in the general
// rating (zero-based place 3: 60 per cent), so the finish dialog grants the
// second friends' row and the second percentile row.
struct sAwardRow {
    int coins;
    int stars;
};
constexpr sAwardRow kSecondFriendsRow{40, 20};
constexpr sAwardRow kUpperHalfRow{60, 10};
constexpr int kCastleHealth = 175;
constexpr int kTournamentId = 7;

std::string tournamentAwardTables()
{
    return R"("friends_awards":[{"first":0,"last":0,"coins":100,"stars":50},)"
           R"({"first":1,"last":9,"coins":)" +
           std::to_string(kSecondFriendsRow.coins) +
           ",\"stars\":" + std::to_string(kSecondFriendsRow.stars) +
           R"(}],"place_awards":[{"place":0,"coins":500,"stars":90}],)"
           R"("percent_awards":[{"from":0,"to":50,"coins":30,"stars":5},{"from":50,"to":100,)"
           R"("coins":)" +
           std::to_string(kUpperHalfRow.coins) +
           ",\"stars\":" + std::to_string(kUpperHalfRow.stars) + "}]";
}

std::string runningTournamentInfo()
{
    return "{\"tournament_id\":" + std::to_string(kTournamentId) +
           ",\"running\":true,\"seconds_left\":86400,\"castle_health\":" +
           std::to_string(kCastleHealth) +
           R"(,"page":{"first":0,"count":10},"neighbours":{"above":2,"below":2},)"
           R"("poll_seconds":600,"running_poll_seconds":600,)" +
           tournamentAwardTables() + "}";
}

// No tournament runs; the one that ran has ended.
std::string finishedTournamentInfo()
{
    return R"({"tournament_id":-1,"running":false,"poll_seconds":600,)" + tournamentAwardTables() +
           ",\"finished\":{\"tournament_id\":" + std::to_string(kTournamentId) +
           ",\"friends_place\":1,\"general_place\":3}}";
}

// From the world map: the first mission's briefing and its login.
const char* const kBriefingLogin = "wait mode 2\n"
                                   "40 click 160 470\n"
                                   "wait dialog shown briefing\n"
                                   "20 click 674 452\n";
// A later start of the program: through the splash and Play onto the map.
const char* const kBackToWorldMap = "12 click 480 320\n"
                                    "70 click 480 302\n";
// Two meteors on the weak first mission's goblin, from the battle's start
// (the goblin dies of the second).
const std::string kMeteorsOnTheGoblin = "30 key SPACE\n"
                                        "70 click 40 604\n"
                                        "80 click 50 250\n"
                                        "290 click 40 604\n"
                                        "300 click 50 250\n";
const std::string kTwoMeteors = kMeteorsOnTheGoblin + "wait battle victory\n";

struct sTournamentRun {
    bool noOpenGl = false;
    int code = 0;
    std::string trace;
};

class ProgramTournamentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The game talks to the loopback services even where the tests are
        // told to stay off the network; a share page "opens" with a program
        // that does nothing.
        env.set("ZIRUDORAVE_NETWORK", "on");
        env.set("ZIRUDORAVE_OPEN_URL", "true");
        social.setPlayer({"me", me(), "", ""});
        social.addUser({"f1", f1(), "", ""});
        social.addUser({"f2", f2(), "", ""});
        social.addUser({"g1", g1(), "", ""});
        social.addUser({"g2", g2(), "", ""});
        social.setFriends({"f1", "f2"});
        social.setGameFriends({"f1", "f2"});
        tournaments.setInfo(runningTournamentInfo());
        // Two strangers lead the general rating, then the friends.
        tournaments.setScore(kTournamentId, "g1", 90000);
        tournaments.setScore(kTournamentId, "g2", 80000);
        tournaments.setScore(kTournamentId, "f1", 50000);
        tournaments.setScore(kTournamentId, "f2", 1);
    }
    std::string me() const { return russian ? "Ада" : "Ada"; }
    std::string f1() const { return russian ? "Вера" : "Bea"; }
    std::string f2() const { return russian ? "Кир" : "Cal"; }
    // The strangers who lead the general rating.
    std::string g1() const { return russian ? "Дана" : "Dana"; }
    std::string g2() const { return russian ? "Егор" : "Egor"; }

    // The weak first mission's data with the three services set, the shares
    // configured, tournaments open from the start and fought on the first
    // mission.
    std::string prepareData()
    {
        const std::string copy = zdtest::weakFirstMissionData(run);
        EXPECT_FALSE(copy.empty());
        const std::string settings = copy + "/sys/settings.xml";
        EXPECT_TRUE(zdtest::replaceInFile(settings, "social_server=\"\"",
                                          "social_server=\"" + social.base() + "\""));
        EXPECT_TRUE(zdtest::replaceInFile(settings, "score_server=\"\"",
                                          "score_server=\"" + scores.base() + "\""));
        EXPECT_TRUE(zdtest::replaceInFile(settings, "tournament_server=\"\"",
                                          "tournament_server=\"" + tournaments.base() + "/\""));
        EXPECT_TRUE(
            zdtest::replaceInFile(settings, "share_feed_host=\"\" share_app_id=\"\"",
                                  "share_feed_host=\"feed.example.org\" share_app_id=\"1\""));
        EXPECT_TRUE(zdtest::replaceInFile(copy + "/common/app_settings.xml",
                                          "mission_to_open_tournamnet=\"[0-9]*\"",
                                          "mission_to_open_tournamnet=\"0\""));
        zdtest::writeText(copy + "/missionselector/map_schemes.xml",
                          "<map_schemes><forest_1 level_type=\"dangerousForest\"/></map_schemes>");
        EXPECT_TRUE(zdtest::withoutWorldMapFireflies(copy));
        if (russian) {
            EXPECT_TRUE(zdtest::installRussianPack(run));
        }
        return copy;
    }

    sTournamentRun play(const std::string& name, const std::string& script, int frames, bool openGl)
    {
        sTournamentRun result;
        result.trace = run.path(name + "_trace.txt");
        std::vector<std::string> args = {"--frames",   std::to_string(frames),
                                         "--fixed-dt", "0.016",
                                         "--seed",     "5",
                                         "--data",     data,
                                         "--input",    run.writeFile(name + "_input.txt", script),
                                         "--trace",    result.trace,
                                         "--user-dir", run.path("user")};
        if (openGl) {
            const zdtest::sOffscreenRun offscreen = zdtest::runOffscreen(run, args);
            result.noOpenGl = offscreen.noOpenGl;
            result.code = offscreen.code;
        } else {
            args.insert(args.begin(), "--headless");
            result.code = run.run(args);
        }
        return result;
    }

    // The tournament from its announcement to its result, then an ordinary
    // battle of the same mission with the chase (pictures on OpenGL).
    sTournamentRun playTournament(bool openGl)
    {
        const std::string script = std::string(battletest::kToWorldMap) + kBriefingLogin +
                                   "wait dialog shown new_tournament\n"
                                   "30 screenshot " +
                                   run.path("new_tournament.png") +
                                   "\n"
                                   "40 click 400 452\n"
                                   "wait battle start forest_1\n" +
                                   kTwoMeteors +
                                   "wait dialog shown result_tournament\n"
                                   "wait tournament result anticipated " +
                                   awardsText() +
                                   "\n"
                                   "250 screenshot " +
                                   run.path("result_tournament.png") +
                                   "\n"
                                   "255 click 757 152\n"
                                   "400 screenshot " +
                                   run.path("result_tournament_world.png") +
                                   "\n"
                                   "410 click 730 554\n"
                                   "wait dialog shown leader_tournament\n"
                                   "30 screenshot " +
                                   run.path("leader_tournament.png") +
                                   "\n"
                                   "40 click 704 182\n"
                                   "100 click 160 470\n"
                                   "wait dialog shown briefing\n"
                                   "40 click 480 452\n"
                                   "wait battle start forest_1\n" +
                                   "30 key SPACE\n"
                                   "70 click 40 604\n"
                                   "80 click 50 250\n"
                                   "290 click 40 604\n"
                                   "300 click 50 250\n"
                                   "wait tracking place 2\n"
                                   "2 screenshot " +
                                   run.path("battle_tracking.png") +
                                   "\n"
                                   "wait battle victory\n"
                                   "wait dialog shown mission_over\n"
                                   "30 quit\n";
        return play("tournament", script, 6000, openGl);
    }

    // After the service's end of the tournament: a login on the world map.
    sTournamentRun playFinish(const std::string& name, bool share, bool openGl)
    {
        std::string script = std::string(kBackToWorldMap) + kBriefingLogin;
        if (share)
            script += "wait dialog shown finish_tournament\n"
                      "wait tournament finish granted " +
                      awardsText() +
                      "\n"
                      "30 screenshot " +
                      run.path("finish_tournament.png") +
                      "\n"
                      "40 click 320 448\n"
                      "70 click 320 448\n"
                      "100 click 640 448\n"
                      "200 quit\n";
        else
            script += "wait tournament info -1\n"
                      "200 quit\n";
        return play(name, script, 3000, openGl);
    }

    // The awards of the player's places, as the dialogs trace them.
    static std::string awardsText()
    {
        return std::to_string(kSecondFriendsRow.coins + kUpperHalfRow.coins) + " coins " +
               std::to_string(kSecondFriendsRow.stars + kUpperHalfRow.stars) + " stars";
    }

    std::string profile() const { return battletest::decipher(battletest::profileValuesPath(run)); }
    int profileInt(const std::string& key) const
    {
        const std::string value = battletest::profileValue(profile(), key);
        return value.empty() ? -1 : std::stoi(value);
    }

    bool russian = false;
    cScopedEnv env;
    zdtest::cLoopbackSocialService social;
    // The friends' scores in the first mission, for the ordinary battle's
    // chase: the player starts third, below "f2" (no points, but the first
    // uid) and "f1" with 5000.
    zdtest::cLoopbackScoreServer scores{
        R"([{"user_id": "f1", "score": 5000},)"
        R"( {"user_id": "f2", "score": 0}, {"user_id": "me", "score": 0}])"};
    cLoopbackTournamentService tournaments;
    zdtest::cProgramRunner run;
    std::string data;
};

std::vector<std::string> linesOfKinds(const std::string& trace,
                                      const std::vector<std::string>& kinds)
{
    return zdtest::traceEvents(zdtest::readFile(trace), kinds);
}

// The steps of a run for a failure's message.
std::string steps(const std::string& trace)
{
    std::string out;
    for (const std::string& line : linesOfKinds(
             trace, {"mode", "dialog", "battle", "tooltip", "tracking", "castle", "briefing"}))
        out += line + "\n";
    return out;
}

// The lines in which the text stands.
long countContaining(const std::vector<std::string>& lines, const std::string& text)
{
    return std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The share bonus of the finish dialog's layout, in per cent.
int finishSharePercent(const std::string& data)
{
    const std::string layout =
        zdtest::readFile(data + "/missionselector/tournament/finish_tournament_dialog.xml");
    const std::string marker = "pecent=\"";
    const size_t at = layout.find(marker);
    return at == std::string::npos ? -1 : std::stoi(layout.substr(at + marker.size()));
}

} // namespace

TEST_F(ProgramTournamentTest, FromTheAnnouncementToTheFinishAwardsGrantedOnce)
{
    data = prepareData();
    const sTournamentRun tournament = playTournament(false);
    ASSERT_EQ(tournament.code, 0) << run.output() << steps(tournament.trace);
    const std::string lines = zdtest::readFile(tournament.trace);
    const std::vector<std::string> events =
        linesOfKinds(tournament.trace, {"dialog", "battle", "castle", "tracking"});
    // The announcement once, then the tournament battle with the service's
    // castle, its result dialog, and an ordinary battle of the same mission.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dialog\tshown new_tournament"), 1) << lines;
    EXPECT_TRUE(hasLine(events, "castle\ttournament health " + std::to_string(kCastleHealth)))
        << lines;
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         "castle\ttournament health " + std::to_string(kCastleHealth)),
              1)
        << "only the tournament battle's castle has the service's health";
    // Its result leads back to the world map, where the player's second place
    // among the friends is announced, and no other battle starts by itself.
    const auto result = std::find(events.begin(), events.end(), "dialog\tshown result_tournament");
    ASSERT_NE(result, events.end()) << lines;
    const auto leader =
        std::find(result, events.end(), std::string("dialog\tshown leader_tournament"));
    EXPECT_NE(leader, events.end()) << lines;
    EXPECT_EQ(std::find(result, leader, std::string("battle\tstart forest_1")), leader) << lines;

    // The tournament battle's score reached the service under the player's
    // uid and the running tournament, and is the profile's best.
    int sent = -1;
    for (const zdtest::tournament::sServiceRequest& request : tournaments.requests())
        if (request.path == "/score") {
            EXPECT_EQ(request.fields.at("user_id"), "me");
            EXPECT_EQ(request.fields.at("tournament_id"), std::to_string(kTournamentId));
            sent = std::stoi(request.fields.at("score"));
        }
    ASSERT_GT(sent, 1) << "no tournament score was sent";
    EXPECT_LT(sent, 50000);
    EXPECT_EQ(tournaments.bestScore(kTournamentId, "me"), sent);
    EXPECT_EQ(profileInt("max_tournament_scores"), sent);

    // The ordinary battle chases the friends: third behind f2, then second
    // behind f1 once the battle scores a point; the tournament battle
    // has no chase.
    const auto tracking = std::find(events.begin(), events.end(), "tracking\tplace 3 chasing f2");
    ASSERT_NE(tracking, events.end()) << lines;
    EXPECT_TRUE(std::find(tracking, events.end(), "tracking\tplace 2 chasing f1") != events.end())
        << lines;
    // The tournament battle's score is no score of the mission whose field it
    // was fought on: up to the ordinary battle the mission's friends' places
    // keep the player's 0 (that battle's own score may arrive before the end).
    const std::vector<std::string> places = linesOfKinds(tournament.trace, {"briefing", "battle"});
    const auto ordinary =
        std::find(places.rbegin(), places.rend(), std::string("battle\tstart forest_1"));
    ASSERT_NE(ordinary, places.rend()) << lines;
    const auto before = std::find_if(ordinary, places.rend(), [](const std::string& line) {
        return line.rfind("briefing\tfriends ", 0) == 0;
    });
    ASSERT_NE(before, places.rend()) << lines;
    EXPECT_EQ(*before,
              "briefing\tfriends forest_1 1:" + f1() + ":5000 2:" + f2() + ":0 3:*" + me() + ":0")
        << lines;

    // Battles: the new profile's first one, the tournament's, the ordinary one.
    std::vector<std::vector<std::string>::const_iterator> starts;
    for (auto at = events.begin(); at != events.end(); ++at)
        if (*at == "battle\tstart forest_1")
            starts.push_back(at);
    ASSERT_EQ(starts.size(), 3u) << lines;
    EXPECT_TRUE(tracking > leader) << lines;
    EXPECT_TRUE(std::none_of(
        starts[1], result, [](const std::string& line) { return line.rfind("tracking", 0) == 0; }))
        << "a chase in the tournament battle\n"
        << lines;

    // The service ends the tournament: the next login brings the finish
    // dialog, which grants the awards of the player's places once and clears
    // its flags; the feed share adds its bonus once, however often pressed.
    const int coins = profileInt("coins");
    const int stars = profileInt("stars");
    ASSERT_GE(coins, 0);
    ASSERT_GE(stars, 0);
    tournaments.setInfo(finishedTournamentInfo());
    const sTournamentRun finish = playFinish("finish", true, false);
    ASSERT_EQ(finish.code, 0) << run.output() << steps(finish.trace);
    const std::vector<std::string> finishEvents = linesOfKinds(finish.trace, {"dialog"});
    EXPECT_EQ(
        std::count(finishEvents.begin(), finishEvents.end(), "dialog\tshown finish_tournament"), 1)
        << zdtest::readFile(finish.trace);
    // Its "continue" closes it on the world map: no battle, no error.
    const std::string finishLines = zdtest::readFile(finish.trace);
    EXPECT_TRUE(hasLine(finishEvents, "dialog\thidden finish_tournament")) << finishLines;
    EXPECT_EQ(finishLines.find("server_error"), std::string::npos) << finishLines;
    EXPECT_EQ(finishLines.find("battle\tstart"), std::string::npos) << finishLines;
    const int awardCoins = kSecondFriendsRow.coins + kUpperHalfRow.coins;
    const int awardStars = kSecondFriendsRow.stars + kUpperHalfRow.stars;
    const int percent = finishSharePercent(data);
    ASSERT_GT(percent, 0);
    EXPECT_EQ(profileInt("coins"), coins + awardCoins + awardCoins * percent / 100);
    EXPECT_EQ(profileInt("stars"), stars + awardStars + awardStars * percent / 100);
    EXPECT_EQ(profileInt("is_need_tournament_friends_award_give"), 0);
    EXPECT_EQ(profileInt("is_need_tournament_general_award_give"), 0);
    EXPECT_EQ(profileInt("prev_tournament_id"), kTournamentId);

    // A restart with the same user: the login brings no finish dialog and
    // grants nothing more.
    const int finalCoins = profileInt("coins");
    const int finalStars = profileInt("stars");
    const sTournamentRun again = playFinish("again", false, false);
    ASSERT_EQ(again.code, 0) << run.output() << steps(again.trace);
    const std::string againLines = zdtest::readFile(again.trace);
    EXPECT_TRUE(hasLine(linesOfKinds(again.trace, {"dialog"}), "dialog\tshown briefing"))
        << againLines;
    EXPECT_EQ(againLines.find("finish_tournament"), std::string::npos) << againLines;
    EXPECT_EQ(profileInt("coins"), finalCoins);
    EXPECT_EQ(profileInt("stars"), finalStars);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// A tournament battle of two waves, each one weak goblin that two meteors
// kill; the second is called early. Its wave starts count the kills before them and
// report the waves reached, and its end reports the game once and grants the
// result achievement of the waves it reached; achievements whose targets were
// not hit stay open. (Targets lowered in the data so that two waves reach them.)
TEST_F(ProgramTournamentTest, TheBattlesWavesAndItsEndReachTheTournamentAchievements)
{
    data = prepareData();
    const std::string goblin = "<group00 enemy_id=\"goblin\" path_id=\"1\" start_time=\"0\""
                               " count=\"1\" delta_time=\"1\" factor_health=\"0.01\""
                               " factor_speed_move=\"0.001\"/>";
    ASSERT_TRUE(zdtest::replaceWaves(data + "/game/worlds/forest_1.xml",
                                     "<wave01><enemies>" + goblin + "</enemies></wave01>" +
                                         "<wave02><enemies>" + goblin + "</enemies></wave02>"));
    ASSERT_TRUE(zdtest::replaceInFile(data + "/common/app_settings.xml",
                                      "mission_to_invoke_next_wave=\"[0-9]*\"",
                                      "mission_to_invoke_next_wave=\"0\""));
    // Wave achievements by the index of the wave started, result achievements
    // by the waves reached.
    const std::string achievements = data + "/game/achievements.xml";
    for (const auto& [name, target] : std::vector<std::pair<std::string, int>>{
             {"WillToWin1", 1}, {"WillToWin2", 2}, {"StepFromSuccess", 2}, {"StepFromSuccess1", 1}})
        ASSERT_TRUE(
            zdtest::replaceInFile(achievements, "<" + name + " key_value=\"[0-9]*\"",
                                  "<" + name + " key_value=\"" + std::to_string(target) + "\""))
            << name;

    const std::string script = std::string(battletest::kToWorldMap) + kBriefingLogin +
                               "wait dialog shown new_tournament\n"
                               "40 click 400 452\n"
                               "wait battle start forest_1\n" +
                               kMeteorsOnTheGoblin +
                               "420 click 924 604\n"
                               "wait wave 2\n"
                               "130 click 40 604\n"
                               "140 click 50 250\n"
                               "350 click 40 604\n"
                               "360 click 50 250\n"
                               "wait battle victory\n"
                               "wait dialog shown result_tournament\n"
                               "30 quit\n";
    const sTournamentRun result = play("waves", script, 4000, false);
    ASSERT_EQ(result.code, 0) << run.output() << steps(result.trace);
    const std::string lines = zdtest::readFile(result.trace);

    // The end's report, once, with the waves reached, the tournament
    // launches, the mission and the missions finished.
    const std::vector<std::string> analytics = linesOfKinds(result.trace, {"analytics"});
    const std::string report = "analytics\tcomplete_tournament_game wave=2 count =" +
                               std::to_string(std::max(profileInt("count_launch_tournament"), 0)) +
                               " type =forest_1 levels=" +
                               std::to_string(std::max(profileInt("finish_missions_count"), 0));
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), report), 1) << lines;
    EXPECT_EQ(countContaining(analytics, "complete_tournament_game"), 1) << lines;
    EXPECT_EQ(tournaments.count("/score"), 1);

    // The first goblin's kill, counted when the second wave started (the
    // last wave's kills have no later start to count them).
    EXPECT_EQ(profileInt("count_killed_enemies_in_tournamnet"), 1);
    EXPECT_EQ(profileInt("WillToWin1"), 100);
    EXPECT_NE(profileInt("WillToWin2"), 100);
    EXPECT_EQ(profileInt("StepFromSuccess"), 100);
    EXPECT_NE(profileInt("StepFromSuccess1"), 100);
    EXPECT_NE(profileInt("StepFromSuccess2"), 100);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

// The player's progress: after the login the win of the first mission opens
// the second, and the world map's refresh tells the tournament service once;
// the next visit of the map, with nothing newly opened, tells it nothing, and
// neither did the first, before the login.
TEST_F(ProgramTournamentTest, TheWorldMapSendsTheProgressOnlyWhenItRises)
{
    tournaments.setInfo(R"({"tournament_id":-1,"running":false,"poll_seconds":600})");
    data = prepareData();
    const std::string script = std::string(battletest::kToWorldMap) + kBriefingLogin +
                               "wait briefing social me\n"
                               "20 click 480 452\n"
                               "wait battle start forest_1\n" +
                               kTwoMeteors +
                               "wait dialog shown mission_over\n"
                               "150 click 530 442\n"
                               "152 click 530 442\n"
                               "wait dialog shown uncollected_achievements\n"
                               "30 click 776 134\n"
                               "60 key ESCAPE\n"
                               "wait mode 1\n"
                               "20 click 480 302\n"
                               "wait mode 2\n"
                               "100 quit\n";
    const sTournamentRun result = play("progress", script, 4000, false);
    ASSERT_EQ(result.code, 0) << run.output() << steps(result.trace);
    const std::string lines = zdtest::readFile(result.trace);
    const std::vector<std::string> http = linesOfKinds(result.trace, {"http"});
    EXPECT_EQ(countContaining(http, "/progress"), 1) << lines;
    EXPECT_EQ(profileInt("main_mission_opened"), 2);
    // What the service heard: the player's uid and the missions open.
    for (const zdtest::tournament::sServiceRequest& request : tournaments.requests())
        if (request.path == "/progress") {
            EXPECT_EQ(request.fields.at("user_id"), "me");
            EXPECT_EQ(request.fields.at("progress"), "2");
        }
    EXPECT_LE(tournaments.count("/progress"), 1);
}

// The main menu's rating watcher: the login on the world map makes the
// manager, which polls nothing while the tournaments are not yet open to the
// player (as shipped: from the fourth mission); the next visit of the main
// menu asks the service once for the player's own row in the running
// tournament and for the friends' scores; the visit after it asks nothing.
TEST_F(ProgramTournamentTest, TheMainMenuAsksForTheRatingOnItsFirstVisitWithAManager)
{
    data = prepareData();
    ASSERT_TRUE(zdtest::replaceInFile(data + "/common/app_settings.xml",
                                      "mission_to_open_tournamnet=\"0\"",
                                      "mission_to_open_tournamnet=\"4\""));
    const std::string script = std::string(battletest::kToWorldMap) + kBriefingLogin +
                               "wait briefing social me\n"
                               "20 key ESCAPE\n"
                               "60 key ESCAPE\n"
                               "wait mode 1\n"
                               "wait tournament rating friends\n"
                               "20 click 480 302\n"
                               "wait mode 2\n"
                               "40 key ESCAPE\n"
                               "wait mode 1\n"
                               "100 quit\n";
    const sTournamentRun result = play("rating", script, 3000, false);
    ASSERT_EQ(result.code, 0) << run.output() << steps(result.trace);
    const std::vector<std::string> events =
        linesOfKinds(result.trace, {"mode", "tournament", "debug"});
    const auto managerStart =
        std::find_if(events.begin(), events.end(), [](const std::string& line) {
            return line.find("Tournaments: the player logged in") != std::string::npos;
        });
    ASSERT_NE(managerStart, events.end()) << steps(result.trace);
    // Once, in the first main menu after the manager's start.
    const auto firstMenu = std::find(managerStart, events.end(), std::string("mode\t1"));
    ASSERT_NE(firstMenu, events.end());
    const auto leaving = std::find(firstMenu + 1, events.end(), std::string("mode\t2"));
    ASSERT_NE(leaving, events.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), "tournament\trating asked"), 1);
    EXPECT_NE(std::find(firstMenu, leaving, std::string("tournament\trating asked")), leaving);
    EXPECT_NE(std::find(leaving, events.end(), std::string("mode\t1")), events.end())
        << "the main menu was visited again";
    // Both replies reached the watcher.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const std::string& line) {
        return line.rfind("tournament\trating neighbours ", 0) == 0;
    }));
    EXPECT_NE(std::find(events.begin(), events.end(), "tournament\trating friends ignored"),
              events.end())
        << "the manager had counted the watcher's own requests";

    // The service: the player's row alone, the friends and the player; no
    // tournament info yet (the first poll comes later) and nothing else.
    std::vector<std::string> paths;
    for (const zdtest::tournament::sServiceRequest& request : tournaments.requests()) {
        paths.push_back(request.path);
        if (request.path == "/neighbours") {
            EXPECT_EQ(request.fields.at("user_id"), "me");
            EXPECT_EQ(request.fields.at("above"), "0");
            EXPECT_EQ(request.fields.at("below"), "0");
        }
        if (request.path == "/friends_scores") {
            EXPECT_EQ(request.fields.at("user_ids"), "f1 f2 me");
        }
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/friends_scores", "/neighbours"}));
}

TEST_F(ProgramTournamentTest, WithTheShippedSettingsTheMenuHasNoTournamentAndNothingIsAsked)
{
    // The build's data as shipped: no service is named, so none is asked,
    // whatever runs on this machine, and the menu offers no tournament: a tap
    // on the tournament button's place does nothing, and no hint promises
    // tournaments that never come.
    const std::string script = "12 click 480 320\n"
                               "40 text Ada\n"
                               "50 click 480 444\n"
                               "80 click 72 536\n"
                               "200 quit\n";
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run(zdtest::headlessArgs(run, "2000", trace, script)), 0) << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_FALSE(hasLine(zdtest::traceEvents(lines, {"analytics"}),
                         "analytics\ttap_button location=mainmenu button=tournament"))
        << lines;
    EXPECT_EQ(lines.find("tooltip\tshown"), std::string::npos) << lines;
    for (const char* dialog :
         {"new_tournament", "finish_tournament", "leader_tournament", "result_tournament"})
        EXPECT_EQ(lines.find(dialog), std::string::npos) << dialog;
    EXPECT_EQ(lines.find("Tournaments:"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("rating asked"), std::string::npos) << lines;
    EXPECT_TRUE(tournaments.requests().empty());
    EXPECT_TRUE(social.paths().empty());
    EXPECT_TRUE(scores.requests().empty());
}

namespace
{

// The same tournament on OpenGL, in English and in Russian.
class ProgramTournamentPicturesTest : public ProgramTournamentTest,
                                      public ::testing::WithParamInterface<bool>
{
  protected:
    void SetUp() override
    {
        russian = GetParam();
        ProgramTournamentTest::SetUp();
    }
    std::string golden(const std::string& name) const
    {
        return (std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "tournament" /
                (name + (russian ? "_ru" : "") + ".png"))
            .string();
    }
    // The texts of the keys the picture must show, and the numbers.
    std::string shows(const std::string& trace, const std::string& shot,
                      const std::vector<std::string>& keys,
                      const std::vector<std::string>& numbers) const
    {
        const zdtest::gui::sDrawnScreen screen =
            zdtest::gui::drawnOnScreenshot(zdtest::readFile(trace), run.path(shot));
        std::string problems;
        for (const std::string& key : zdtest::gui::textsNotShown(screen, keys, russian))
            problems += "not shown: " + key + "; ";
        for (const std::string& number : numbers)
            if (!screen.hasText(number))
                problems += "no number " + number + "; ";
        return problems.empty() ? problems : problems + "\n" + screen.allTexts();
    }
};

TEST_P(ProgramTournamentPicturesTest, TheTournamentScreensOnOpenGl)
{
    data = prepareData();
    const sTournamentRun tournament = playTournament(true);
    if (tournament.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(tournament.code, 0) << run.output() << steps(tournament.trace);
    int sent = -1;
    for (const zdtest::tournament::sServiceRequest& request : tournaments.requests())
        if (request.path == "/score")
            sent = std::stoi(request.fields.at("score"));
    ASSERT_GT(sent, 0);
    // The places a running tournament would pay for: second friend, fourth
    // of five in the general rating.
    const std::string anticipatedCoins =
        std::to_string(kSecondFriendsRow.coins + kUpperHalfRow.coins);
    const std::string anticipatedStars =
        std::to_string(kSecondFriendsRow.stars + kUpperHalfRow.stars);
    EXPECT_EQ(
        shows(tournament.trace, "new_tournament.png",
              {"tournament_new_title", "tournament_new_text", "tournament_to_battle", "Close"}, {}),
        "");
    EXPECT_EQ(shows(tournament.trace, "result_tournament.png",
                    {"tournament_result_title", "tournament_your_score", "tournament_if_ended",
                     "tournament_replay", "Continue"},
                    {std::to_string(sent), "2", "4", anticipatedCoins, anticipatedStars, f1(), me(),
                     f2()}),
              "");
    // The world tab: the player among the strangers who lead.
    EXPECT_EQ(shows(tournament.trace, "result_tournament_world.png", {"tournament_result_title"},
                    {g1(), g2(), f1(), me(), std::to_string(sent)}),
              "");
    EXPECT_EQ(shows(tournament.trace, "leader_tournament.png", {"tournament_leader_title"}, {}),
              "");
    EXPECT_EQ(shows(tournament.trace, "battle_tracking.png", {}, {std::to_string(sent)}), "");

    tournaments.setInfo(finishedTournamentInfo());
    const sTournamentRun finish = playFinish("finish", true, true);
    ASSERT_EQ(finish.code, 0) << run.output() << steps(finish.trace);
    EXPECT_EQ(shows(finish.trace, "finish_tournament.png",
                    {"tournament_finish_title", "tournament_friends_place",
                     "tournament_general_place", "tournament_awards", "Continue"},
                    {"2", "4", anticipatedCoins, anticipatedStars}),
              "");

    // The dialogs without the world map around them (its fireflies are left
    // out of the data: they would stand elsewhere after every wait for a
    // service). The chase is pictured whole but for the goblin at the path's
    // start and the strike on it: the battle's random draws follow from how
    // many frames the map spent waiting for the services, so where it stands
    // when the meteor strikes, and where the strike's sparks fly, differ a
    // little from run to run.
    namespace gui = zdtest::gui;
    const std::vector<gui::sLooseArea> still;
    const std::vector<gui::sLooseArea> goblin = {{{0, 140, 130, 210}, 0.3}};
    const struct {
        const char* name;
        gui::sPictureArea area;
        const std::vector<gui::sLooseArea>& loose;
    } pictures[] = {{"new_tournament", {206, 136, 548, 368}, still},
                    {"result_tournament", {40, 40, 880, 560}, still},
                    {"result_tournament_world", {40, 40, 880, 560}, still},
                    {"leader_tournament", {246, 176, 468, 288}, still},
                    {"battle_tracking", {0, 0, 960, 640}, goblin},
                    {"finish_tournament", {206, 136, 548, 368}, still}};
    for (const auto& picture : pictures)
        EXPECT_EQ(gui::compareWithGolden(run.path(std::string(picture.name) + ".png"), picture.area,
                                         golden(picture.name), picture.loose),
                  "")
            << picture.name;
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTournamentPicturesTest, ::testing::Bool(),
                         [](const auto& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
