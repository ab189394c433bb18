// The more-games overlay: pages and page markers from the entry count, the
// grid placed page by page around the screen's centre, a tap on an entry that
// opens nothing, a layout without a grid, and the main menu's button and back
// button around it.
#include "support/menu/MenuTestSupport.h"

#include "Profile.h"
#include "ReportSystem.h"
#include "common/GameModes.h"
#include "common/gfxSprite.h"
#include "menu/MoreGames.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/PageMarkers.h"
#include "ui/SlidePage.h"
#include "ui/guiAnchoring.h"

#include <string>

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

// Installs its own report system as the global one for as long as it lives, so the menu's
// analytics calls have somewhere to go, and clears the global again on destruction so no later
// test reaches a destroyed object.
struct sMoreGamesReports {
    sMoreGamesReports() { Engine::g_reportSystem = &system; }
    ~sMoreGamesReports() { Engine::g_reportSystem = nullptr; }
    Engine::cReportSystem system;
};

// A grid of 3 x 2 entries of 100 x 80, 20 and 10 apart, pages 50 further apart:
// a page is 2 x 20 + 3 x 100 + 50 = 390 wide.
std::string layoutWithGames(int games)
{
    // The slider_threshold of 60 is what the pager's threshold is later expected to hold; the page
    // marker has two frames, one for the current page and one for the others.
    std::string xml = R"(<moregames>
  <btnback><button><out texture="ui/btn_back_out.png" rect="0 0 72 72" position="880 10"/></button></btnback>
  <title font="fonts/big.fnt" texture="fonts/big.png" position="480 60" string="more_games_title"/>
  <game_selector icons_scheme="3 2" icons_delta="20 10" icon_size="100 80" next_page_offset="50"
                 y_offset="15" slider_threshold="60">
    <page_marker position_y="600" delta="30">
      <marker texture="ui/page_marker.png" rect="0 0 24 24" frames="2" hotspot="12 12"/>
    </page_marker>
  </game_selector>
  <gameslist>)";
    // Entry i gets the id gN and the name gameN; the tap test expects the name, "game1", back for
    // the second entry.
    for (int i = 0; i < games; ++i)
        xml += R"(<game id="g)" + std::to_string(i) + R"(" name="game)" + std::to_string(i) +
               R"("><images><icon texture="mainmenu/crest.png" rect="0 0 100 80" position="0 0"/>)"
               R"(</images></game>)";
    return xml + "</gameslist></moregames>";
}

class MoreGamesTest : public ::testing::Test
{
  protected:
    void start(const std::string& layout)
    {
        // The layout is written before the world starts, so it is in place when the world loads.
        menu.world.writeData(cMoregames::kLayoutPath, layout);
        menu.start();
    }
    // A press held over two frames and released: the pager's tap.
    void tap(cMoregames& overlay, float x, float y)
    {
        // The press lands on frame 0, is still held on frame 1 and is released on frame 2; each
        // frame is wrapped in an input frame and the pointer is then advanced, and the overlay
        // must not report itself done on any of them.
        menu.pointer.press(x, y);
        for (int frame = 0; frame < 3; ++frame) {
            if (frame == 2)
                menu.pointer.release();
            beginInputFrame();
            EXPECT_FALSE(overlay.update(kDt));
            endInputFrame();
            menu.pointer.nextFrame();
        }
    }

    cMenuWorld menu;
};

TEST_F(MoreGamesTest, PagesAndMarkersFollowTheEntryCount)
{
    // With 6 cells a page, 7 entries need 2 pages and 13 need 3; exactly 6 fit on one page, which
    // is not paged and gets no markers, and 0 entries give 0 pages.
    const struct {
        int games;
        int pages;
        bool paged;
    } cases[] = {{7, 2, true}, {6, 1, false}, {13, 3, true}, {0, 0, false}};
    // The world starts once; each case then rewrites the layout file, and the overlay built right
    // after it reads that file.
    start(layoutWithGames(0));
    for (const auto& c : cases) {
        menu.world.writeData(cMoregames::kLayoutPath, layoutWithGames(c.games));
        cMoregames overlay;
        EXPECT_EQ(overlay.getEntries().size(), static_cast<size_t>(c.games)) << c.games;
        EXPECT_EQ(overlay.getPageCount(), c.pages) << c.games;
        EXPECT_EQ(overlay.getPager()->m_pageCount, c.pages) << c.games;
        EXPECT_EQ(overlay.isPaged(), c.paged) << c.games;
        EXPECT_EQ(overlay.getPageMarkers() != nullptr, c.paged) << c.games;
        if (c.paged) {
            EXPECT_EQ(overlay.getPageMarkers()->count, c.pages);
        }
        // The page width does not depend on the entry count, and the speed of 3000 is not set by
        // this layout.
        EXPECT_FLOAT_EQ(overlay.getPageWidth(), 390.0f);
        EXPECT_EQ(overlay.getPager()->m_pageWidth, 390);
        EXPECT_FLOAT_EQ(overlay.getPager()->m_threshold, 60.0f);
        EXPECT_FLOAT_EQ(overlay.getPager()->m_speed, 3000.0f);
    }
}

TEST_F(MoreGamesTest, TheCurrentPageIsCentredAndThePreviousOneAPageWidthToTheLeft)
{
    start(layoutWithGames(7));
    cMoregames overlay;
    const Engine::cPoint screen = getScreenSize();
    // The grid is 3 x 100 + 2 x 20 = 340 wide and 2 x 80 + 10 = 170 high.
    const float left = (static_cast<float>(screen.x) - 340.0f) * 0.5f;
    const float top = (static_cast<float>(screen.y) - 170.0f) * 0.5f + 15.0f;
    // With page 1 current and no drag, page 1 sits at the centre and page 0 lies one page width,
    // 390, to its left.
    overlay.getPager()->m_currentPage = 1;
    overlay.getPager()->m_offset = 0.0f;
    overlay.layoutEntries();
    EXPECT_EQ(overlay.getPageMarkers()->current, 1);
    const auto& entries = overlay.getEntries();
    const struct {
        size_t index;
        float x;
        float y;
    } cells[] = {{0, left - 390.0f, top},
                 {2, left - 390.0f + 240.0f, top},
                 {4, left - 390.0f + 120.0f, top + 90.0f},
                 {6, left, top}};
    for (const auto& cell : cells) {
        EXPECT_FLOAT_EQ(entries[cell.index]->position.x, cell.x) << cell.index;
        EXPECT_FLOAT_EQ(entries[cell.index]->position.y, cell.y) << cell.index;
    }
    // A drag moves every page with the pointer.
    overlay.getPager()->m_offset = -25.0f;
    overlay.layoutEntries();
    EXPECT_FLOAT_EQ(entries[6]->position.x, left - 25.0f);
}

TEST_F(MoreGamesTest, ATapFindsTheEntryButOpensNothingAndBackEndsTheOverlay)
{
    start(layoutWithGames(7));
    cMoregames overlay;
    // An overlay that has not been shown reports itself done at once.
    EXPECT_TRUE(overlay.update(kDt)) << "a hidden overlay is done";
    g_gameMode = 1;
    overlay.setShown(true);
    overlay.draw();
    const Engine::cVector2 second = overlay.getEntries()[1]->position;
    // The tap lands on the centre of the 100 x 80 cell of the second entry.
    tap(overlay, second.x + 50.0f, second.y + 40.0f);
    EXPECT_EQ(overlay.getTappedEntry(), "game1");
    // A tap that does not move the pointer leaves the page unchanged, so the entry stays where it
    // was drawn.
    EXPECT_EQ(overlay.getPager()->m_currentPage, 0);
    EXPECT_TRUE(overlay.isShown());
    overlay.draw();
    EXPECT_FLOAT_EQ(overlay.getEntries()[1]->position.x, second.x);
    EXPECT_EQ(overlay.getEntries()[1]->link, "");

    bool done = false;
    // The result is kept across the click's frames, because the back button may end the overlay on
    // only one of them.
    menu.click(900.0f, 30.0f, [&] { done = done || overlay.update(kDt); });
    EXPECT_TRUE(done);
}

TEST_F(MoreGamesTest, ALayoutWithoutAGridOrWithABrokenOneShowsNoGames)
{
    start(layoutWithGames(0));
    // One layout has no grid, one a negative scheme and one an oversized scheme; each still lists
    // its one entry, but none has a page, and the entry is left at x = 0.
    for (
        const char* layout :
        {R"(<moregames><gameslist><game name="a"/></gameslist></moregames>)",
         R"(<moregames><game_selector icons_scheme="-3 2"/><gameslist><game name="a"/></gameslist></moregames>)",
         R"(<moregames><game_selector icons_scheme="100000 100000"/><gameslist><game name="a"/></gameslist></moregames>)"}) {
        menu.world.writeData(cMoregames::kLayoutPath, layout);
        cMoregames overlay;
        ASSERT_EQ(overlay.getEntries().size(), 1u) << layout;
        EXPECT_EQ(overlay.getPageCount(), 0) << layout;
        EXPECT_FALSE(overlay.isPaged()) << layout;
        overlay.setShown(true);
        overlay.draw();
        EXPECT_FLOAT_EQ(overlay.getEntries()[0]->position.x, 0.0f) << layout;
    }
}

TEST_F(MoreGamesTest, TheMenuButtonShowsTheOverlayUntilBackAndEachPreparationBuildsANewOne)
{
    loadMissionList(nullptr);
    cTraceCapture trace;
    sMoreGamesReports reports;
    start(layoutWithGames(2));
    new Engine::cProfile("Ada");
    g_gameState->loadProfile();
    g_gameMode = 1;
    // Prepares the main menu in steps until prepare reports that it is finished.
    const auto enter = [] {
        g_mainMenu->startLoading();
        while (!g_mainMenu->prepare()) {
        }
    };
    enter();
    // The more-games page is reported once for each preparation of the menu; after the second one
    // the count is 2.
    EXPECT_EQ(trace.count("analytics", "show_moregames"), 1u);
    const auto update = [] { EXPECT_EQ(g_mainMenu->update(kDt), 0); };
    // The round button in the menu's corner.
    menu.click(904.0f, 584.0f, update);
    ASSERT_NE(g_mainMenu->getMoreGames(), nullptr);
    EXPECT_TRUE(g_mainMenu->getMoreGames()->isShown());
    EXPECT_EQ(trace.count("analytics", "button=moregames"), 1u);
    // While it is shown the menu's own buttons under it do not answer.
    menu.click(480.0f, 302.0f, update);
    EXPECT_EQ(g_gameMode, 1);
    menu.click(900.0f, 30.0f, update);
    EXPECT_FALSE(g_mainMenu->getMoreGames()->isShown());
    // Unloading and preparing the menu again gives it a new overlay, which starts out hidden.
    g_mainMenu->unloadResources();
    enter();
    EXPECT_EQ(trace.count("analytics", "show_moregames"), 2u);
    EXPECT_FALSE(g_mainMenu->getMoreGames()->isShown());
}

} // namespace
