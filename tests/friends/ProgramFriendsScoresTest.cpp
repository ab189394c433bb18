// End to end against a loopback social service and a loopback score server:
// from the world map the briefing's login opens a session, fetches the player
// and the friends who play, whose scores in the mission are asked, merged and
// shown in the briefing's friends' places; the won mission's score goes to the
// score server, the mission's friends' scores are asked again once it is in,
// and the result shows the player's new place among the friends. On OpenGL
// both friends' places and the briefing before the login are pictured, in
// English and in Russian.
#include "support/ProgramData.h"
#include "support/friends/LoopbackScoreServer.h"
#include "support/friends/LoopbackSocialService.h"
#include "support/game/ProgramGlSupport.h"
#include "support/menu/RussianPack.h"
#include "support/platform/ScopedEnv.h"
#include "support/ui/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct sFriendsRun {
    bool noOpenGl = false;
    std::string trace;
};

class ProgramFriendsScoresTest : public ::testing::TestWithParam<bool>
{
  protected:
    void SetUp() override
    {
        // The game talks to the loopback services even where the tests are
        // told to stay off the network.
        env.set("ZIRUDORAVE_NETWORK", "on");
        social.setPlayer({"me", me(), "", ""});
        social.addUser({"f1", f1(), "", ""});
        social.addUser({"f2", f2(), "", ""});
        social.setFriends({"f1", "f2"});
        social.setGameFriends({"f1", "f2"});
    }
    bool russian() const { return GetParam(); }
    std::string me() const { return russian() ? "Ада" : "Ada"; }
    std::string f1() const { return russian() ? "Вера" : "Bea"; }
    std::string f2() const { return russian() ? "Кир" : "Cal"; }
    // The briefing's places once the login's friends' scores are in.
    std::string firstPlaces() const
    {
        return "1:" + f1() + ":5000 2:" + f2() + ":2 3:*" + me() + ":0";
    }

    // From the world map: the first mission's briefing, its login, its start,
    // a win with two meteors, the result (pictured on OpenGL), then back on
    // the world map the briefing again (pictured); the briefing before the
    // login is pictured too.
    sFriendsRun play(bool openGl)
    {
        sFriendsRun result;
        const std::string data = zdtest::weakFirstMissionData(run);
        EXPECT_FALSE(data.empty());
        EXPECT_TRUE(zdtest::replaceInFile(data + "/sys/settings.xml", "social_server=\"\"",
                                          "social_server=\"" + social.base() + "\""));
        EXPECT_TRUE(zdtest::replaceInFile(data + "/sys/settings.xml", "score_server=\"\"",
                                          "score_server=\"" + scores.base() + "\""));
        EXPECT_TRUE(zdtest::withoutWorldMapFireflies(data));
        if (russian()) {
            EXPECT_TRUE(zdtest::installRussianPack(run));
        }
        const std::string script = std::string(battletest::kToWorldMap) +
                                   "wait mode 2\n"
                                   "40 click 160 470\n"
                                   "wait dialog shown briefing\n"
                                   "40 screenshot " +
                                   run.path("briefing_guest.png") +
                                   "\n"
                                   "50 click 674 452\n"
                                   "wait briefing friends forest_1 " +
                                   firstPlaces() +
                                   "\n"
                                   "30 screenshot " +
                                   run.path("briefing_login.png") +
                                   "\n"
                                   "40 click 480 452\n"
                                   "wait battle start forest_1\n"
                                   "30 key SPACE\n"
                                   "70 click 40 604\n"
                                   "80 click 50 250\n"
                                   "290 click 40 604\n"
                                   "300 click 50 250\n"
                                   "wait battle victory\n"
                                   "wait dialog shown mission_over\n"
                                   "250 screenshot " +
                                   run.path("result.png") + "\n" + battletest::clickContinue(260) +
                                   "wait dialog shown uncollected_achievements\n" +
                                   battletest::clickCloseRewards(30) +
                                   "60 click 160 470\n"
                                   "wait dialog shown briefing\n"
                                   "40 screenshot " +
                                   run.path("briefing.png") + "\n50 quit\n";
        result.trace = run.path("trace.txt");
        std::vector<std::string> args = {"--frames",   "4000",
                                         "--fixed-dt", "0.016",
                                         "--seed",     "5",
                                         "--data",     data,
                                         "--input",    run.writeFile("input.txt", script),
                                         "--trace",    result.trace,
                                         "--user-dir", run.path("user")};
        int code = 0;
        if (openGl) {
            const zdtest::sOffscreenRun offscreen = zdtest::runOffscreen(run, args);
            if (offscreen.noOpenGl) {
                result.noOpenGl = true;
                return result;
            }
            code = offscreen.code;
        } else {
            args.insert(args.begin(), "--headless");
            code = run.run(args);
        }
        EXPECT_EQ(code, 0) << run.output();
        return result;
    }

    cScopedEnv env;
    zdtest::cLoopbackSocialService social;
    // Every query answers the two friends and the player.
    zdtest::cLoopbackScoreServer scores{
        R"([{"user_id": "f1", "score": 5000},)"
        R"( {"user_id": "f2", "score": 2}, {"user_id": "me", "score": 0}])"};
    zdtest::cProgramRunner run;
};

TEST_P(ProgramFriendsScoresTest, TheLoginBringsTheFriendsScoresIntoBriefingAndResult)
{
    const sFriendsRun result = play(false);
    const std::string lines = zdtest::readFile(result.trace);
    const std::vector<std::string> places =
        zdtest::traceEvents(lines, {"briefing", "mission_over"});
    const std::string me = "*" + this->me();
    const std::string f1 = this->f1();
    const std::string f2 = this->f2();
    const auto has = [&places](const std::string& line) {
        return std::find(places.begin(), places.end(), line) != places.end();
    };
    // Before the login the player's row alone, then the merged friends.
    EXPECT_TRUE(has("briefing\tfriends forest_1 1:*PLAYER:0")) << lines;
    EXPECT_TRUE(has("briefing\tfriends forest_1 " + firstPlaces())) << lines;
    // The result raises the player's row to the battle's score.
    const auto result_row =
        std::find_if(places.begin(), places.end(), [&](const std::string& line) {
            return line.rfind("mission_over\tfriends 1:" + f1 + ":5000 2:" + me + ":", 0) == 0;
        });
    ASSERT_NE(result_row, places.end()) << lines;
    EXPECT_NE(result_row->find(" 3:" + f2 + ":2"), std::string::npos) << *result_row;
    const std::string myScore =
        result_row->substr(result_row->find(me + ":") + me.size() + 1,
                           result_row->find(" 3:") - result_row->find(me + ":") - me.size() - 1);
    EXPECT_GT(std::stoi(myScore), 2);
    // Back on the map the briefing shows the same places.
    EXPECT_TRUE(has("briefing\tfriends forest_1 1:" + f1 + ":5000 2:" + me + ":" + myScore +
                    " 3:" + f2 + ":2"))
        << lines;

    // The social service: the login, the player, the friends who play.
    const std::vector<std::string> paths = social.paths();
    for (const char* path : {"/login", "/user", "/game_friends"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    // The score server: the won mission's score under the player's uid, and
    // the scores of the player and both friends.
    bool sent = false;
    bool asked = false;
    for (const std::string& request : scores.requests()) {
        if (request.rfind("POST /update_level_score", 0) == 0)
            sent = sent || (request.find("forest_1") != std::string::npos &&
                            request.find("name=\"user_id\"\r\n\r\nme\r\n") != std::string::npos &&
                            request.find("\r\n\r\n" + myScore + "\r\n") != std::string::npos);
        if (request.rfind("GET /get_users_level_score?level_id=forest_1&user_id=me&user_id=f1"
                          "&user_id=f2 ",
                          0) == 0)
            asked = true;
    }
    EXPECT_TRUE(sent) << "the score " << myScore << " was not sent";
    EXPECT_TRUE(asked);
    // The battle's end sends its score once; the result's refresh of the
    // friends' scores posts the stored best again before it asks, so that
    // the server holds it, and asks for the friends who play (a list is
    // fresh for 180 ms only); their arrival refreshes the mission being
    // played once more, which posts the best a third time: three posts, one
    // "sending score" line.
    const std::vector<std::string> requests = scores.requests();
    const auto posts =
        std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.rfind("POST /update_level_score", 0) == 0;
        });
    EXPECT_EQ(posts, 3);
    const std::string sending = "SCORES:sending score " + myScore + " for mission forest_1";
    size_t sendingLines = 0;
    for (size_t at = lines.find(sending); at != std::string::npos; at = lines.find(sending, at + 1))
        ++sendingLines;
    EXPECT_EQ(sendingLines, 1u) << lines;
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
}

TEST_P(ProgramFriendsScoresTest, TheFriendsPlacesOnOpenGl)
{
    const sFriendsRun result = play(true);
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    const std::filesystem::path goldens =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "friends";
    const std::string suffix = russian() ? "_ru" : "";
    EXPECT_EQ(zdtest::gui::compareWithGolden(run.path("result.png"), {200, 130, 760, 380},
                                             goldens / ("mission_over_friends" + suffix + ".png")),
              "");
    // The briefings whole, over a map without fireflies: the one after the
    // login is taken a number of frames after the services' answers that
    // depends on how fast they came.
    const std::pair<const char*, const char*> briefings[] = {
        {"briefing.png", "briefing_friends"}, {"briefing_guest.png", "briefing_guest"}};
    for (const auto& [shot, golden] : briefings)
        EXPECT_EQ(zdtest::gui::compareWithGolden(run.path(shot), {200, 96, 760, 392},
                                                 goldens / (golden + suffix + ".png")),
                  "")
            << shot;
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramFriendsScoresTest, ::testing::Bool(),
                         [](const auto& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
