// The tournament resurrection offer (paid at once and saved) and the victory
// or defeat banner.
#include "game/tournament/TournamentResurectDialog.h"
#include "game/tournament/WinDefeatView.h"

#include "support/game/BattleTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "common/GameObjects.h"
#include "game/infobar/InfoPanel.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The -1 values mean the matching call never came; castle defaults to present.
struct sBattleRecord {
    bool castle = true;
    int falls = 0;
    int restoredHealth = -1;
    float killDelay = -1.0f;
};

// Writes every call into a record held by reference, so the record must outlive the fake; the
// fixture's own record does.
class cFakeBattle : public iResurrectionBattle
{
  public:
    explicit cFakeBattle(sBattleRecord& record) : m_record(record) {}
    bool hasCastle() override { return m_record.castle; }
    void fallCastle() override { ++m_record.falls; }
    void restoreCastle(int health) override { m_record.restoredHealth = health; }
    void killAllEnemiesAfter(float seconds) override { m_record.killDelay = seconds; }

  private:
    sBattleRecord& m_record;
};

// Price 50, health 60 and a kill delay of 2.5; only the ok button has a caption.
const char* const kDialog =
    "<dialog resurect_healt='60' resurect_cost='50' time_for_kill_enemies='2.5'>"
    "<button tag='ok'><button><out position='100 100' rect='0 0 40 "
    "20'/></button><caption/></button>"
    "<button tag='cancel'><button><out position='200 100' rect='0 0 40 "
    "20'/></button></button></dialog>";

class EndOfBattleViewsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Widgets are registered and the world started before any dialog loads its layout;
        // TearDown undoes this in reverse, releasing the info panel before the world stops.
        registerGuiWidgets();
        world.start();
        infoPanelHolder = std::make_unique<cInfoPanel>(nullptr);
    }
    void TearDown() override
    {
        infoPanelHolder.reset();
        world.stop();
    }
    std::unique_ptr<cTournamentResurectDialog> makeDialog(const char* layout)
    {
        // Every dialog gets a new fake wired to the fixture's one record. The bank opener collects
        // page names, so a test can count how often the bank would be opened.
        auto dialog =
            std::make_unique<cTournamentResurectDialog>(std::make_unique<cFakeBattle>(record));
        auto document = xmltest::parseText(layout);
        dialog->load(document.get());
        dialog->setBankOpener([this](const char* page) { pages.emplace_back(page); });
        return dialog;
    }
    // A running count of save markers in the debug output; tests compare it before and after a
    // call.
    int saves() const { return world.debugLinesWith("--- SaveGame ---"); }

    battletest::cBattleWorld world;
    sBattleRecord record;
    std::vector<std::string> pages;
};

} // namespace

TEST_F(EndOfBattleViewsTest, ResurrectionReadsItsPriceAndShowsItOnOk)
{
    auto dialog = makeDialog(kDialog);
    EXPECT_EQ(dialog->getCost(), 50);
    EXPECT_EQ(dialog->getHealth(), 60);
    EXPECT_FLOAT_EQ(dialog->getKillDelay(), 2.5f);
    auto* ok = dynamic_cast<guiButton*>(dialog->getChild("ok"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->getCaption(0), nullptr);
    // The ok caption shows the price from the layout as text.
    EXPECT_EQ(ok->getCaption(0)->getText(), u"50");

    // An empty dialog element falls back to price 98, health 99 and a kill delay of 1.0.
    auto defaults = makeDialog("<dialog/>");
    EXPECT_EQ(defaults->getCost(), 98);
    EXPECT_EQ(defaults->getHealth(), 99);
    EXPECT_FLOAT_EQ(defaults->getKillDelay(), 1.0f);
}

TEST_F(EndOfBattleViewsTest, PaidResurrectionIsSavedAtOnceAndNeverOnCredit)
{
    struct sCase {
        const char* name;
        const char* layout;
        int coins;
        int coinsAfter;
        int restoredHealth;
        bool saved;
        bool bank;
    };
    // With 50 coins and a price of 50, the player is left with 0, the castle comes back at 60 and
    // one save is written. With 49 coins, nothing is spent and the bank is opened once. A price of
    // 0 or below takes nothing, saves nothing and opens no bank.
    const sCase cases[] = {
        {"exactly the price", kDialog, 50, 0, 60, true, false},
        {"more than the price", kDialog, 80, 30, 60, true, false},
        {"one coin short", kDialog, 49, 49, -1, false, true},
        {"a price of 0", "<dialog resurect_cost='0'/>", 10, 10, -1, false, false},
        {"a negative price", "<dialog resurect_cost='-5'/>", 10, 10, -1, false, false},
    };
    for (const sCase& c : cases) {
        // The record and pages are shared by every dialog made here, so each case starts them
        // afresh.
        record = {};
        pages.clear();
        auto dialog = makeDialog(c.layout);
        g_gameState->setCoins(c.coins);
        const int before = saves();
        dialog->resurrect();
        EXPECT_EQ(g_gameState->getCoins(), c.coinsAfter) << c.name;
        EXPECT_EQ(record.restoredHealth, c.restoredHealth) << c.name;
        EXPECT_EQ(saves() - before, c.saved ? 1 : 0) << c.name;
        EXPECT_EQ(pages.size(), c.bank ? 1u : 0u) << c.name;
        if (c.saved) {
            // The kill delay is only passed on once the resurrection has been paid for.
            EXPECT_FLOAT_EQ(record.killDelay, 2.5f) << c.name;
        }
    }
    // No castle to bring back: nothing is paid.
    record = {};
    // With no castle, even a player who can pay is not charged.
    record.castle = false;
    auto dialog = makeDialog(kDialog);
    g_gameState->setCoins(500);
    dialog->resurrect();
    EXPECT_EQ(g_gameState->getCoins(), 500);
}

TEST_F(EndOfBattleViewsTest, InfoPanelHidesWhileTheOfferIsUp)
{
    auto dialog = makeDialog(kDialog);
    // The info panel is hidden while the offer is active and shown again once it is inactive.
    infoPanelHolder->setVisible(true);
    dialog->setActive(true);
    EXPECT_FALSE(infoPanelHolder->isVisible());
    dialog->setActive(false);
    EXPECT_TRUE(infoPanelHolder->isVisible());
}

TEST_F(EndOfBattleViewsTest, BannerStaysForItsDisplayTime)
{
    struct sCase {
        const char* layout;
        float time;
    };
    // A missing show_timer, or one without a time, gives the 3.0 default; a time of 0 is kept as
    // 0.
    const sCase cases[] = {
        {"<view><show_timer time='1.5'/></view>", 1.5f},
        {"<view><show_timer time='0'/></view>", 0.0f},
        {"<view/>", 3.0f},
        {"<view><show_timer/></view>", 3.0f},
    };
    for (const sCase& c : cases) {
        auto document = xmltest::parseText(c.layout);
        cWinDefeatView view(true, document.get());
        view.setActive(true);
        EXPECT_FLOAT_EQ(view.getDisplayTime(), c.time) << c.layout;
        view.update(0.01f);
        // After one 0.01 s frame the banner is still up only if its time is longer than that, so
        // the 0 case is already hidden.
        EXPECT_EQ(view.isVisible(), c.time > 0.01f) << c.layout;
        // Runs 0.05 s past the display time so that summing 0.01 steps in float cannot stop just
        // short of it.
        for (float t = 0.01f; t < c.time + 0.05f; t += 0.01f)
            view.update(0.01f);
        EXPECT_FALSE(view.isVisible()) << c.layout;
        EXPECT_FALSE(view.isEnabled()) << c.layout;
        // Drawing is still called once the banner is hidden and disabled.
        view.draw();
    }
    // The defeat layout comes from its own file; without it the banner is empty.
    cWinDefeatView defeat(false);
    EXPECT_FALSE(defeat.isVictory());
    // A defeat banner built without a layout still has the 3.0 default display time.
    EXPECT_FLOAT_EQ(defeat.getDisplayTime(), 3.0f);
}
