// The damaged-profile notice over its shipped layout: it comes up on the
// dialogs stack with its title, its text and "close_btn"; a click on the
// button or the back key closes it, a click on its text does not; a newer
// notice takes the place of an older one of its kind, and notices of both
// kinds come one after the other.
#include "support/menu/MenuTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "options/DefectiveProfileDlg.h"
#include "ui/DialogsManager.h"
#include "ui/guiInput.h"

namespace
{

using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

// Where the layout puts the button and the text.
constexpr float kCloseX = 480, kCloseY = 394;
constexpr float kTextX = 480, kTextY = 310;

class DefectiveProfileDlgTest : public ::testing::Test
{
  protected:
    void SetUp() override { menu.start(); }
    void TearDown() override
    {
        closeDefectiveProfileDlg();
        menu.stop();
    }
    // Long enough for the appear or disappear effect to end.
    static void settleDialogs()
    {
        for (int i = 0; i < 40; ++i)
            g_dialogsManager->update(0.05f);
    }
    void clickAt(float x, float y)
    {
        menu.click(x, y, [] { g_dialogsManager->update(kDt); });
        settleDialogs();
    }

    cMenuWorld menu;
};

TEST_F(DefectiveProfileDlgTest, TheNoticeShowsItsTextAndOnlyItsButtonClosesIt)
{
    showDefectiveProfileDlg();
    cDefectiveProfileDlg* dialog = getDefectiveProfileDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShown());
    for (const char* child : {"title", "message", "close_btn"})
        EXPECT_TRUE(dialog->hasChild(child)) << child;
    settleDialogs();

    clickAt(kTextX, kTextY);
    EXPECT_TRUE(dialog->isShown()) << "a click on the text leaves it up";
    clickAt(kCloseX, kCloseY);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(g_dialogsManager->getStack().empty());
    EXPECT_EQ(getDefectiveProfileDlg(), dialog) << "the holder keeps it until replaced";
}

TEST_F(DefectiveProfileDlgTest, TheBattleSaveNoticeHasItsOwnTextAndClosesAlike)
{
    widgetTest::cTrace trace;
    showDamagedBattleSaveDlg();
    cDefectiveProfileDlg* dialog = getDefectiveProfileDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShown());
    for (const char* child : {"title", "message", "close_btn"})
        EXPECT_TRUE(dialog->hasChild(child)) << child;
    EXPECT_EQ(
        trace.count("debug", "(WW) The saved battle could not be resumed; the player is told"), 1u);
    settleDialogs();
    clickAt(kCloseX, kCloseY);
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(DefectiveProfileDlgTest, TheBackKeyClosesItAndANewerNoticeReplacesTheOlder)
{
    showDefectiveProfileDlg();
    const cDefectiveProfileDlg* first = getDefectiveProfileDlg();
    showDefectiveProfileDlg();
    cDefectiveProfileDlg* second = getDefectiveProfileDlg();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_EQ(g_dialogsManager->getStack().size(), 1u) << "the older one left the stack";
    EXPECT_TRUE(second->isShown());
    settleDialogs();

    setBackRequested(true);
    g_dialogsManager->update(kDt);
    settleDialogs();
    EXPECT_FALSE(second->isShown());
}

TEST_F(DefectiveProfileDlgTest, WhenBothNoticesAreDueThePlayerSeesBothOneAfterTheOther)
{
    const char* const profileNotice = cDefectiveProfileDlg::kLayoutPath;
    const char* const battleNotice = cDefectiveProfileDlg::kBattleSaveLayoutPath;
    const struct {
        const char* what;
        bool settledBetween;
    } cases[] = {{"the second due while the first appears", false},
                 {"the second due while the first is read", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        widgetTest::cTrace trace;
        showDefectiveProfileDlg();
        if (c.settledBetween)
            settleDialogs();
        showDamagedBattleSaveDlg();
        cDefectiveProfileDlg* first = getDefectiveProfileDlg(profileNotice);
        cDefectiveProfileDlg* second = getDefectiveProfileDlg(battleNotice);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(g_dialogsManager->getStack(), (std::vector<cTemplateDialog*>{second, first}));
        EXPECT_EQ(trace.count("debug", "the player is told"), 2u);
        settleDialogs();

        clickAt(kCloseX, kCloseY);
        EXPECT_FALSE(first->isShown());
        ASSERT_EQ(g_dialogsManager->getStack(), std::vector<cTemplateDialog*>{second});
        EXPECT_TRUE(second->isEnabled());
        clickAt(kCloseX, kCloseY);
        EXPECT_TRUE(g_dialogsManager->getStack().empty());
        closeDefectiveProfileDlg();
    }
    // A closed notice is not shown again under a new one.
    showDefectiveProfileDlg();
    settleDialogs();
    clickAt(kCloseX, kCloseY);
    showDamagedBattleSaveDlg();
    EXPECT_EQ(g_dialogsManager->getStack(),
              std::vector<cTemplateDialog*>{getDefectiveProfileDlg(battleNotice)});
    EXPECT_EQ(getDefectiveProfileDlg(profileNotice), nullptr);
}

} // namespace
