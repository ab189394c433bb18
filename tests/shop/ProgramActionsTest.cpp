// End to end, headless or on offscreen OpenGL, fixed step and seeded: on a
// copy of the shipped data with an actions file, a won first mission starts
// the gold mine and the happy hours; back on the world map the gold mine's
// offer shows once with the bonus in its buy rows, then the happy hours'
// offer of that listed mission; a second win shows neither again. The
// pictures of both offers, in English and in Russian, match the kept ones.
// With the shipped data (no actions file) nothing of it happens.
#include "support/ProgramData.h"
#include "support/game/ProgramGlSupport.h"
#include "support/menu/RussianPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The gold mine starts after the first finished mission and gives 20
// percent; the happy hours follow a won "forest_1" with a gift to the
// medium coin pack.
const char* const actionsFile = "<actions>"
                                "<gold_mine><condition first_start_after_level='1'/>"
                                "<action percent='20' time='10800'/></gold_mine>"
                                "<happy_hours><condition missions='forest_1'/>"
                                "<action percent='50' time='7200' purchase_key='coins_medium'"
                                " economy_purchase_key='coins_medium'/></happy_hours>"
                                "</actions>";

std::string promotionsData(zdtest::cProgramRunner& run)
{
    const std::string data = zdtest::weakFirstMissionData(run);
    if (data.empty())
        return data;
    std::filesystem::create_directories(data + "/actions");
    zdtest::writeText(data + "/actions/actions.xml", actionsFile);
    return data;
}

// The weak first mission won with two meteors; its result's "continue"
// leads to the world map.
std::string winFirstMission(int continueFrame)
{
    return std::string(battletest::kToBattle) +
           "100 key SPACE\n"
           "200 click 40 604\n210 click 50 250\n"
           "420 click 40 604\n430 click 50 250\n" +
           battletest::clickContinue(continueFrame);
}

// Once the happy hours' offer is up (on top of the gold mine's, on top of
// the waiting rewards): shots of both offers when given, then each closed.
std::string closeOffers(const std::string& happyShot = {}, const std::string& mineShot = {})
{
    std::string script = "wait dialog shown happy_hours_dialog\n";
    if (!happyShot.empty())
        script += "40 screenshot " + happyShot + "\n";
    script += "50 click 748 136\n";
    if (!mineShot.empty())
        script += "90 screenshot " + mineShot + "\n";
    return script + "100 click 748 136\n" + battletest::clickCloseRewards(130);
}

std::vector<std::string> runArguments(zdtest::cProgramRunner& run, const std::string& data,
                                      const std::string& frames, const std::string& script)
{
    return {"--frames",   frames,
            "--fixed-dt", "0.016",
            "--seed",     "5",
            "--data",     data,
            "--input",    run.writeFile("input.txt", script),
            "--trace",    run.path("trace.txt"),
            "--user-dir", run.path("user")};
}

size_t countLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

} // namespace

TEST(ProgramActions, AWonMissionBringsTheGoldMineOnceThenTheHappyHoursOfThatMission)
{
    zdtest::cProgramRunner run;
    const std::string data = promotionsData(run);
    ASSERT_FALSE(data.empty());
    // The mission's button on the world map, the briefing's start, and the
    // same win again.
    const std::string again = "260 click 160 470\n290 click 480 452\n320 key SPACE\n"
                              "360 click 40 604\n370 click 50 250\n"
                              "580 click 40 604\n590 click 50 250\n" +
                              battletest::clickContinue(900);
    std::vector<std::string> args =
        runArguments(run, data, "2000", winFirstMission(740) + closeOffers() + again);
    args.insert(args.begin(), "--headless");
    ASSERT_EQ(run.run(args), 0) << run.output();

    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const std::vector<std::string> lines =
        zdtest::traceEvents(trace, {"battle", "dialog", "action"});
    EXPECT_EQ(countLines(lines, "battle\tvictory"), 2u) << trace;
    EXPECT_EQ(countLines(lines, "action\tstart gold_mine"), 1u) << trace;
    EXPECT_EQ(countLines(lines, "action\tstart happy_hours"), 1u) << trace;
    EXPECT_EQ(countLines(lines, "dialog\tshown actions_dialog"), 1u) << trace;
    EXPECT_EQ(countLines(lines, "dialog\tshown happy_hours_dialog"), 1u) << trace;
    // After the first win: the gold mine's offer over the rewards, then the
    // happy hours' over it.
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("dialog\tshown uncollected_achievements"), at("dialog\tshown actions_dialog"));
    EXPECT_LT(at("dialog\tshown actions_dialog"), at("dialog\tshown happy_hours_dialog"));
    EXPECT_LT(at("dialog\tshown happy_hours_dialog"), at("dialog\thidden happy_hours_dialog"));

    // The gold mine's 20 percent in its rows; the happy hours' product has
    // its gift instead, in both offers.
    const std::vector<std::string> rows = zdtest::traceEvents(trace, {"bank"});
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "bank\trow coins_small 500 +100", "bank\trow coins_medium 3000",
                        "bank\trow coins_large 7000 +1400", "bank\trow coins_medium 3000",
                        "bank\trow coins_medium 3000"}))
        << trace;
    EXPECT_EQ(trace.find("(EE)"), std::string::npos) << trace;

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    EXPECT_EQ(battletest::profileValue(profile, "is_active_gold_mine_action"), "1");
    EXPECT_EQ(battletest::profileValue(profile, "was_action_dialog_show_after_start_actions_level"),
              "1");
    EXPECT_EQ(battletest::profileValue(profile, "was_happy_days_action_dls_show_after_forest_1"),
              "1");
}

TEST(ProgramActions, TheShippedDataHasNoPromotionBankOrOffer)
{
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(zdtest::builtDataDir()) / "actions" /
                                         "actions.xml"));
    zdtest::cProgramRunner run;
    const std::string data = zdtest::weakFirstMissionData(run);
    ASSERT_FALSE(data.empty());
    std::vector<std::string> args =
        runArguments(run, data, "900", winFirstMission(740) + battletest::clickCloseRewards(780));
    args.insert(args.begin(), "--headless");
    ASSERT_EQ(run.run(args), 0) << run.output();
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    EXPECT_NE(trace.find("battle\tvictory"), std::string::npos) << trace;
    EXPECT_NE(trace.find("mode\t2"), std::string::npos) << trace;
    EXPECT_TRUE(zdtest::traceEvents(trace, {"action", "bank"}).empty()) << trace;
    EXPECT_EQ(trace.find("actions_dialog"), std::string::npos);
    EXPECT_EQ(trace.find("happy_hours_dialog"), std::string::npos);
    // The engine's store exists all the same, and nothing asks it for anything.
    EXPECT_NE(trace.find("(cDummyInAppPurchase::cDummyInAppPurchase)"), std::string::npos);
    EXPECT_EQ(trace.find("(cDummyInAppPurchase::buyFeature)"), std::string::npos);
}

namespace
{

// Both offers on OpenGL: the titles, the gold mine's percent, the rows'
// coins with their prices and bonuses, the gift and the time left inside
// their boxes, as kept; false when there is no OpenGL context here. A short
// headless run makes the profile, which is given the first mission won; the
// run on OpenGL then plays it again from the world map and leaves the battle
// at once, which brings both offers.
// The shipped product of a purchase key: its price text and its amount.
std::pair<std::string, int> shippedProduct(const std::string& key)
{
    const std::unique_ptr<Engine::cXML> purchases = zdtest::gui::shippedXml("common/purchases.xml");
    const Engine::cXML* payments = nullptr;
    if (purchases->getChild("payments", payments) && payments != nullptr)
        for (const auto& [name, payment] : payments->children())
            if (wideToUtf8(payment->getAttribute("purchase_key")) == key)
                return {wideToUtf8(payment->getAttribute("default_price")),
                        std::stoi("0" + wideToUtf8(payment->getAttribute("amount")))};
    return {};
}

// The offers show the products of the purchases file: the happy hours' its
// product's amount and price with the action's bonus (50 %), the gold mine's
// each row's amount, with the mine's bonus (20 %) where it is added, and price.
std::string offersProblems(const std::string& trace, const std::string& happyShot,
                           const std::string& mineShot)
{
    std::string problems;
    const zdtest::gui::sDrawnScreen happy = zdtest::gui::drawnOnScreenshot(trace, happyShot);
    const auto [happyPrice, happyAmount] = shippedProduct("coins_medium");
    for (const std::string& text : {happyPrice, std::to_string(happyAmount), std::string("+50%")})
        if (!happy.hasText(text))
            problems += "the happy hours do not show " + text + "; ";
    const zdtest::gui::sDrawnScreen mine = zdtest::gui::drawnOnScreenshot(trace, mineShot);
    int rows = 0;
    for (const char* key : {"coins_small", "coins_medium", "coins_large"}) {
        const auto [price, amount] = shippedProduct(key);
        const std::string plain = std::to_string(amount);
        const std::string bonus = plain + " +" + std::to_string(amount * 20 / 100);
        if (mine.hasText(price) && (mine.hasText(plain) || mine.hasText(bonus)))
            ++rows;
        else
            problems += std::string("the gold mine's row of ") + key + " is not shown; ";
    }
    if (rows == 0 || !mine.hasText(std::to_string(shippedProduct("coins_large").second) + " +" +
                                   std::to_string(shippedProduct("coins_large").second * 20 / 100)))
        problems += "the gold mine's bonus is not added; ";
    return problems.empty() ? problems : problems + "\n" + happy.allTexts() + mine.allTexts();
}

bool offersLookAsKept(bool russian)
{
    zdtest::cProgramRunner run;
    const std::string data = promotionsData(run);
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--data", data,
                       "--input", run.writeFile("first.txt", battletest::kToBattle), "--user-dir",
                       run.path("user")}),
              0)
        << run.output();
    EXPECT_TRUE(battletest::plantInts(
        run, {{"mission_forest_1_state", 6}, {"finish_missions_count", 1}, {"first_blood", 100}}));
    if (russian) {
        EXPECT_TRUE(zdtest::installRussianPack(run));
    }
    const std::string happy = run.path("happy.png");
    const std::string mine = run.path("mine.png");
    const std::string script =
        std::string("12 click 480 320\n70 click 480 302\n"
                    "wait mode 2\n60 click 160 470\n"
                    "wait dialog shown briefing\n30 click 480 452\n"
                    "wait battle start forest_1\n30 key ESCAPE\n"
                    "wait dialog shown options\n20 click ") +
        battletest::kOptionsMap + "\nwait dialog game/confirmation_exit.xml\n20 click " +
        battletest::kExitQuestionLeave + "\n" + closeOffers(happy, mine) + "150 quit\n";
    const std::vector<std::string> args = runArguments(run, data, "1200", script);
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
    if (result.noOpenGl)
        return false;
    EXPECT_EQ(result.code, 0) << run.output();
    EXPECT_EQ(offersProblems(zdtest::readFile(run.path("trace.txt")), happy, mine), "");
    const std::string suffix = russian ? "_ru.png" : ".png";
    const std::filesystem::path goldens =
        std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "shop";
    // The dialogs only: the world map's fireflies move around them.
    EXPECT_EQ(zdtest::gui::compareWithGolden(happy, {196, 96, 592, 410},
                                             goldens / ("happy_hours_offer" + suffix)),
              "");
    EXPECT_EQ(zdtest::gui::compareWithGolden(mine, {196, 96, 592, 410},
                                             goldens / ("gold_mine_offer" + suffix)),
              "");
    return true;
}

} // namespace

TEST(ProgramActions, BothOffersOnOpenGlInEnglish)
{
    if (!offersLookAsKept(false))
        GTEST_SKIP() << "no OpenGL context here";
}

TEST(ProgramActions, BothOffersOnOpenGlInRussian)
{
    if (!offersLookAsKept(true))
        GTEST_SKIP() << "no OpenGL context here";
}
