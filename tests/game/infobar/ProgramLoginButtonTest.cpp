// End to end against a loopback social service, with an info panel whose
// layout has a login button under the world map's balances (the shipped panel
// has none): before the login the button offers it with the coins it pays;
// its press opens a session, the coins are paid, and the button shows the
// player's round picture in its frame instead. Pictured on OpenGL in English
// and in Russian; without OpenGL the same run is checked headless.
#include "support/ProgramData.h"
#include "support/friends/LoopbackSocialService.h"
#include "support/game/ProgramBattleSupport.h"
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

// The login button of the test's panel: a blue button with the login's text,
// a coin and the reward (the first caption); the player's picture and its ring
// in the same place, hidden until the login.
const char* const kLoginButton = R"(
  <login_button tag="login_button">
    <image tag="avatar" texture="ui/avatar_player.png" rect="0 0 80 80" sprite_size="48 48" position="14 120"/>
    <image tag="frame_avatar" texture="ui/avatar_frame.png" rect="0 0 80 80" sprite_size="56 56" position="10 116"/>
    <button_ex tag="login">
      <button>
        <out texture="ui/button_small_blue_out.png" rect="0 0 140 48" sprite_size="160 44" position="8 120">
          <coin texture="ui/icon_coin.png" rect="0 0 48 48" sprite_size="22 22" position="102 11"/>
        </out>
        <pressed texture="ui/button_small_blue_pressed.png" rect="0 0 140 48" sprite_size="160 44" position="8 120">
          <coin texture="ui/icon_coin.png" rect="0 0 48 48" sprite_size="22 22" position="102 11"/>
        </pressed>
      </button>
      <caption font="fonts/normal_outline.fnt" texture="fonts/normal_outline.png" color="ffe080" align="1" position="128 8" size="28 28" auto_scale="1" string="" localized="0">
        <label font="fonts/normal_outline.fnt" texture="fonts/normal_outline.png" color="ffffff" align="0" position="52 8" size="90 28" auto_scale="1" string="social_login"/>
      </caption>
    </button_ex>
  </login_button>
)";

constexpr int kCoinsForLogin = 40;

class ProgramLoginButtonTest : public ::testing::TestWithParam<bool>
{
  protected:
    void SetUp() override
    {
        // The game talks to the loopback service even where the tests are
        // told to stay off the network.
        env.set("ZIRUDORAVE_NETWORK", "on");
        social.setPlayer({"me", russian() ? "Ада" : "Ada", "", ""});
    }
    bool russian() const { return GetParam(); }

    // The build's data with the social service set, the login paying its
    // coins and the login button in the info panel.
    std::string prepareData()
    {
        const std::string data = zdtest::copyBuiltData(run);
        EXPECT_TRUE(zdtest::replaceInFile(data + "/sys/settings.xml", "social_server=\"\"",
                                          "social_server=\"" + social.base() + "\""));
        EXPECT_TRUE(
            zdtest::replaceInFile(data + "/common/app_settings.xml", "coins_for_login=\"[0-9]*\"",
                                  "coins_for_login=\"" + std::to_string(kCoinsForLogin) + "\""));
        EXPECT_TRUE(zdtest::replaceInFile(data + "/game/info_panel.xml", "  <health_settings>",
                                          std::string(kLoginButton) + "  <health_settings>"));
        EXPECT_TRUE(zdtest::withoutWorldMapFireflies(data));
        if (russian()) {
            EXPECT_TRUE(zdtest::installRussianPack(run));
        }
        return data;
    }

    cScopedEnv env;
    zdtest::cLoopbackSocialService social;
    zdtest::cProgramRunner run;
};

TEST_P(ProgramLoginButtonTest, TheButtonOffersTheLoginThenShowsThePlayersRoundPicture)
{
    const std::string data = prepareData();
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToWorldMap) +
                               "wait mode 2\n"
                               "40 screenshot " +
                               run.path("before.png") +
                               "\n"
                               "50 click 60 142\n"
                               "wait login_button avatar me\n"
                               "200 screenshot " +
                               run.path("after.png") + "\n210 quit\n";
    std::vector<std::string> args = {
        "--frames", "3000",   "--fixed-dt", "0.016",         "--seed",
        "5",        "--data", data,         "--input",       run.writeFile("input.txt", script),
        "--trace",  trace,    "--user-dir", run.path("user")};
    const zdtest::sOffscreenRun offscreen = zdtest::runOffscreen(run, args);
    const bool pictured = !offscreen.noOpenGl;
    int code = offscreen.code;
    if (!pictured) {
        args.insert(args.begin(), "--headless");
        code = run.run(args);
    }
    ASSERT_EQ(code, 0) << run.output();
    const std::string lines = zdtest::readFile(trace);

    // The picture once, for the logged-in player, after the session opened;
    // the login paid its coins.
    const std::vector<std::string> shown = zdtest::traceEvents(lines, {"login_button"});
    EXPECT_EQ(shown, (std::vector<std::string>{"login_button\tavatar me"})) << lines;
    const std::vector<std::string> paths = social.paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/login"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/user"), paths.end());
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    if (!pictured)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();

    // The panel's corner: the balances and the button, over a map without
    // fireflies (the picture after the login is taken a number of frames
    // after the service's answer that depends on how fast it came).
    const std::filesystem::path goldens =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "game";
    const std::string suffix = russian() ? "_ru" : "";
    const zdtest::gui::sPictureArea corner{0, 36, 180, 140};
    EXPECT_EQ(zdtest::gui::compareWithGolden(run.path("before.png"), corner,
                                             goldens / ("login_button" + suffix + ".png")),
              "");
    EXPECT_EQ(zdtest::gui::compareWithGolden(run.path("after.png"), corner,
                                             goldens / ("login_button_avatar" + suffix + ".png")),
              "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramLoginButtonTest, ::testing::Bool(),
                         [](const auto& language) {
                             return language.param ? "Russian" : "English";
                         });

} // namespace
