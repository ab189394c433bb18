// The profile dialogs over a real profile store: a first run names a profile
// and picks the difficulty, taken names are refused whatever their letter
// case (the message that says so closes by its OK, the back key or Enter),
// and deleting the profile in use reloads the player state from the
// profile that is left, whose file stays as it was.
#include "support/menu/MenuTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "Profile.h"
#include "menu/CreateProfile.h"
#include "menu/Profiles.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"
#include "ui/guiButtonEx.h"
#include "ui/guiEditBox.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"

#include <filesystem>
#include <map>

namespace
{

using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

// Where the shipped layout puts the buttons.
constexpr float kOkX = 480, kOkY = 444;
constexpr float kHardX = 490, kHardY = 324;
constexpr float kEasyX = 290, kEasyY = 324;

class ProfileDialogsTest : public ::testing::Test
{
  protected:
    void SetUp() override { menu.start(); }

    // Types the name, ticks a box when asked and presses OK: true when the
    // dialog reported done.
    bool create(cCreateProfile& dialog, const std::u16string& name, bool hard)
    {
        dialog.getNameBox()->setText(name);
        bool done = false;
        const auto update = [&] { done = dialog.update(kDt) || done; };
        if (hard)
            menu.click(kHardX, kHardY, update);
        menu.click(kOkX, kOkY, update);
        return done;
    }
    std::vector<std::string> profileNames() const
    {
        std::vector<std::string> names;
        if (const Engine::cProfile* profile = Engine::cProfile::instance())
            profile->getProfileNames(names);
        return names;
    }
    // Every file below the per-user folder with its bytes.
    std::map<std::string, std::string> userFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(menu.world.user))
            if (entry.is_regular_file())
                files[entry.path().string()] = fileTest::readBytes(entry.path().string());
        return files;
    }

    cMenuWorld menu;
};

TEST_F(ProfileDialogsTest, AFirstRunHasNoProfileAndTheMenuAsksForOneWithoutAClose)
{
    ASSERT_EQ(Engine::cProfile::instance(), nullptr);
    g_mainMenu->startLoading();
    while (!g_mainMenu->prepare()) {
    }
    g_mainMenu->update(kDt);
    cCreateProfile* dialog = g_mainMenu->getCreateProfile();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShown());
    // The back key picks a difficulty and closes nothing.
    setBackRequested(true);
    g_mainMenu->update(kDt);
    EXPECT_EQ(g_mainMenu->getCreateProfile(), dialog);
    EXPECT_EQ(dialog->getDifficulty(), 1);

    dialog->getNameBox()->setText(u"Ada");
    menu.click(kHardX, kHardY, [] { g_mainMenu->update(kDt); });
    menu.click(kOkX, kOkY, [] { g_mainMenu->update(kDt); });
    EXPECT_EQ(g_mainMenu->getCreateProfile(), nullptr);
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Ada");
    EXPECT_EQ(g_gameState->getComplexity(), 1);
    EXPECT_EQ(g_gameState->getInt("complexity", -1), 1);
    g_mainMenu->updateProfileButtonCaption();
    auto* button = dynamic_cast<guiButton*>(g_mainMenu->getWidgets()->find(cMainMenu::kProfiles));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getCaption(0), nullptr);
    EXPECT_EQ(button->getCaption(0)->getText(), u"Ada");
}

struct sNameCase {
    const char* name;
    std::u16string typed;
    bool okEnabled;
    bool created;
};

class CreateProfileNamesTest : public ProfileDialogsTest,
                               public ::testing::WithParamInterface<sNameCase>
{
};

// "knight" exists; the typed name is refused when taken in any letter case,
// and OK stays off for an empty name or one that ends in a space.
TEST_P(CreateProfileNamesTest, TakenNamesAndTrailingSpacesAreRefused)
{
    {
        cCreateProfile first(true);
        first.show(true);
        ASSERT_TRUE(create(first, u"knight", false));
    }
    cCreateProfile dialog(true);
    dialog.show(true);
    dialog.getNameBox()->setText(GetParam().typed);
    dialog.update(kDt);
    EXPECT_EQ(dialog.getOkButton()->isEnabled(), GetParam().okEnabled);
    EXPECT_EQ(create(dialog, GetParam().typed, false), GetParam().created);
    EXPECT_EQ(profileNames().size(), GetParam().created ? 2u : 1u);
    EXPECT_EQ(dialog.isNameExistsShown(), GetParam().okEnabled && !GetParam().created);
}

INSTANTIATE_TEST_SUITE_P(Names, CreateProfileNamesTest,
                         ::testing::Values(sNameCase{"SameCase", u"knight", true, false},
                                           sNameCase{"UpperCase", u"KNIGHT", true, false},
                                           sNameCase{"MixedCase", u"kNiGhT", true, false},
                                           sNameCase{"Longer", u"knights", true, true},
                                           sNameCase{"Empty", u"", false, false},
                                           sNameCase{"TrailingSpace", u"sir ", false, false},
                                           sNameCase{"InnerSpace", u"sir knight", true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The message that a name is taken stays up until it is answered, by its
// OK, by the back key or by Enter; any of them leaves the dialog open for
// another name.
TEST_F(ProfileDialogsTest, TheNameTakenMessageClosesByItsOkTheBackKeyOrEnter)
{
    {
        cCreateProfile first(true);
        first.show(true);
        ASSERT_TRUE(create(first, u"knight", false));
    }
    // The message's OK, 140 x 48 at (410, 410).
    constexpr float kMessageOkX = 480, kMessageOkY = 434;
    enum class eAnswer { Ok, Back, Enter };
    for (const eAnswer answer : {eAnswer::Ok, eAnswer::Back, eAnswer::Enter}) {
        SCOPED_TRACE(int(answer));
        cCreateProfile dialog(true);
        dialog.show(true);
        EXPECT_FALSE(create(dialog, u"knight", false));
        ASSERT_TRUE(dialog.isNameExistsShown());
        // Another key answers nothing.
        onKeyFilter(u'a', nullptr);
        EXPECT_FALSE(dialog.update(kDt));
        endInputFrame();
        ASSERT_TRUE(dialog.isNameExistsShown());
        switch (answer) {
        case eAnswer::Ok:
            menu.click(kMessageOkX, kMessageOkY, [&] { dialog.update(kDt); });
            break;
        case eAnswer::Back:
            setBackRequested(true);
            dialog.update(kDt);
            break;
        case eAnswer::Enter:
            onKeyFilter(13, nullptr);
            dialog.update(kDt);
            endInputFrame();
            break;
        }
        EXPECT_FALSE(dialog.isNameExistsShown());
        EXPECT_TRUE(dialog.isShown());
        EXPECT_EQ(profileNames().size(), 1u);
    }
}

TEST_F(ProfileDialogsTest, TheDifficultyBoxesExcludeEachOther)
{
    for (const bool hard : {true, false}) {
        cCreateProfile dialog(true);
        dialog.show(true);
        const std::u16string name = hard ? u"hardy" : u"easygoing";
        ASSERT_TRUE(create(dialog, name, hard));
        EXPECT_EQ(g_gameState->getComplexity(), hard ? 1 : 0) << hard;
    }
    cCreateProfile dialog(true);
    dialog.show(true);
    dialog.setDifficulty(2);
    menu.click(kEasyX, kEasyY, [&] { dialog.update(kDt); });
    EXPECT_EQ(dialog.getDifficulty(), 1);
}

// The shipped dialog and its delete confirmation are built from their
// layout without an element the layout reader does not know.
TEST_F(ProfileDialogsTest, TheDialogAndItsConfirmationKnowEveryElementOfTheirLayout)
{
    widgetTest::cTrace trace;
    cCreateProfile dialog(true);
    dialog.show(true);
    ASSERT_TRUE(create(dialog, u"Ada", false));
    cProfiles profiles;
    profiles.show();
    menu.click(660, 294, [&] { profiles.update(kDt); });
    ASSERT_NE(profiles.getDeleteConfirmation(), nullptr);
    EXPECT_EQ(trace.count("debug", "is unknown"), 0u) << trace.text();
}

TEST_F(ProfileDialogsTest, DeletingTheCurrentProfileReloadsTheOtherAndLeavesItsFileAlone)
{
    for (const char16_t* name : {u"Other", u"Current"}) {
        cCreateProfile dialog(true);
        dialog.show(true);
        ASSERT_TRUE(create(dialog, name, false));
    }
    ASSERT_EQ(Engine::cProfile::instance()->getName(), "Current");
    g_gameState->setStars(77);
    g_gameState->SaveGame();
    const std::map<std::string, std::string> before = userFiles();

    cProfiles profiles;
    profiles.show();
    ASSERT_EQ(profiles.getNames().size(), 2u);
    ASSERT_GE(profiles.getSelected(), 0);
    EXPECT_EQ(profiles.getNames()[size_t(profiles.getSelected())], "Current");
    // Delete, then "Yes" in the confirmation.
    menu.click(660, 294, [&] { profiles.update(kDt); });
    ASSERT_NE(profiles.getDeleteConfirmation(), nullptr);
    menu.click(380, 394, [&] { profiles.update(kDt); });
    EXPECT_EQ(profiles.getDeleteConfirmation(), nullptr);

    EXPECT_EQ(profiles.getNames(), (std::vector<std::string>{"Other"}));
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Other");
    EXPECT_EQ(g_gameState->getStars(), 0) << "the deleted profile's values are gone";
    // Nothing was written into the profile that is left, and saving now
    // writes its own values.
    const std::string otherFile = Engine::cProfile::instance()->getFilePath();
    const std::map<std::string, std::string> after = userFiles();
    for (const auto& [path, bytes] : before) {
        if (path.ends_with(otherFile)) {
            ASSERT_TRUE(after.contains(path));
            EXPECT_EQ(after.at(path), bytes);
        }
    }
    g_gameState->SaveGame();
    g_gameState->loadProfile();
    EXPECT_EQ(g_gameState->getStars(), 0);
    profiles.hide();
}

// With the shipped hints, and profiles made through the creation dialog.
class ProfileSwitchTest : public ProfileDialogsTest
{
  protected:
    void SetUp() override
    {
        const std::string path = "common/tooltip.xml";
        menu.world.writeData(
            path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
        menu.start();
    }
    void createProfile(const std::u16string& name)
    {
        cCreateProfile dialog(true);
        dialog.show(true);
        ASSERT_TRUE(create(dialog, name, false));
    }
    // The hint is shown and closed by the back key once its time is up, as a
    // player sees it.
    static void seeHint(cToolTip& tips, int hint)
    {
        tips.showTip(hint, Engine::cVector2(480, 320), false, false);
        tips.update(kDt);
        ASSERT_TRUE(tips.isVisible());
        tips.update(60.0f);
        setBackRequested(true);
        tips.update(kDt);
        setBackRequested(false);
        ASSERT_FALSE(tips.isVisible());
    }
};

TEST_F(ProfileSwitchTest, HintsAlreadySeenFollowTheProfile)
{
    cToolTip* tips = getToolTip();
    ASSERT_NE(tips, nullptr);
    constexpr int hint = 3;
    ASSERT_GT(tips->tipCount(), size_t(hint));
    createProfile(u"Ada");
    seeHint(*tips, hint);
    ASSERT_TRUE(tips->isTipShown(hint));
    createProfile(u"Bob");
    EXPECT_FALSE(tips->isTipShown(hint)) << "a new profile has seen no hint";
    for (const auto& [profile, seen] : {std::pair{"Ada", true}, {"Bob", false}, {"Ada", true}}) {
        switchProfile(profile);
        ASSERT_EQ(Engine::cProfile::instance()->getName(), profile);
        EXPECT_EQ(tips->isTipShown(hint), seen) << profile;
    }
}

// A new profile starts from the data file's difficulty, not from the one the
// previous profile's victories raised; each profile keeps its own.
TEST_F(ProfileSwitchTest, EachProfileKeepsItsOwnDifficulty)
{
    const std::string world = "dangerousForest";
    const sComplexityRecord data = g_gameState->getAutoBalance(world);
    createProfile(u"Ada");
    g_gameState->adjustComplexity(true);
    g_gameState->adjustComplexity(true);
    const sComplexityRecord won = g_gameState->getAutoBalance(world);
    ASSERT_GT(won.factorHealth, data.factorHealth);
    ASSERT_GT(won.factorSpeedMove, data.factorSpeedMove);
    g_gameState->SaveGame();

    createProfile(u"Bob");
    EXPECT_FLOAT_EQ(g_gameState->getAutoBalance(world).factorHealth, data.factorHealth);
    EXPECT_FLOAT_EQ(g_gameState->getFloat((world + "health").c_str(), -1.0f), data.factorHealth)
        << "saved as the data gives it";
    for (const auto& [profile, record] : {std::pair{"Ada", won}, {"Bob", data}}) {
        switchProfile(profile);
        ASSERT_EQ(Engine::cProfile::instance()->getName(), profile);
        EXPECT_FLOAT_EQ(g_gameState->getAutoBalance(world).factorHealth, record.factorHealth)
            << profile;
        EXPECT_FLOAT_EQ(g_gameState->getAutoBalance(world).factorSpeedMove, record.factorSpeedMove)
            << profile;
    }
}

TEST_F(ProfileDialogsTest, WithoutProfilesTheDialogOpensTheCreationAndCapsTheCount)
{
    {
        cProfiles profiles;
        profiles.show();
        profiles.update(kDt);
        ASSERT_NE(profiles.getCreateProfile(), nullptr) << "no row is selected";
        profiles.hide();
    }
    // Closing the dialog without a profile made one under the default name.
    ASSERT_NE(Engine::cProfile::instance(), nullptr);
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Player");
    for (int count = 2; count <= 11; ++count) {
        delete Engine::cProfile::instance();
        new Engine::cProfile(("player" + std::to_string(count)).c_str());
        if (count < 10)
            continue;
        cProfiles profiles;
        profiles.show();
        profiles.update(kDt);
        EXPECT_EQ(profiles.getCreateProfile(), nullptr);
        ASSERT_NE(profiles.getNewButton(), nullptr);
        EXPECT_EQ(profiles.getNewButton()->isEnabled(), count < 11) << count;
        EXPECT_TRUE(profiles.getDeleteButton()->isEnabled());
        profiles.hide();
    }
}

} // namespace
