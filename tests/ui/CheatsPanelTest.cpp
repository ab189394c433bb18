// The developer cheats panel: buttons and hot keys per cheat, hot keys from
// the app settings, replacing and removing cheats.
#include "ui/CheatsPanel.h"

#include "common/AppSettings.h"
#include "common/PointerInput.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "ui/PageSlider.h"
#include "ui/guiButtonEx.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

using namespace widgetTest;

namespace
{

// Fixture that swaps the global settings map for known "cheat_" entries and builds a panel from a
// one-template layout. The destructor restores the saved map and clears the typed keys, so neither
// leaks into other tests.
class CheatsPanelTest : public ::testing::Test
{
  protected:
    // The settings are copied in the initializer list, before the body overwrites them, so the
    // destructor can put the original map back.
    CheatsPanelTest() : m_savedSettings(appSettingsMap)
    {
        // "cheat_money" holds two characters, where the second test expects only the first to
        // count. "cheat_empty" gives the "empty" cheat a setting with no key, and "something"
        // lacks the "cheat_" prefix.
        appSettingsMap = {{"cheat_win", u"w"},
                          {"cheat_money", u"m$"},
                          {"cheat_gold", u"m"},
                          {"cheat_empty", u""},
                          {"something", u"1"}};
        // The cheat_button element is a template of a 40x20 button with a caption; the first test
        // checks that it adds no child by itself.
        m_doc = parseXml(R"(<cheats size="400 300" page_width="400" icons_scheme="2 2">
            <cheat_button><button><out rect="0 0 40 20"/></button><caption string=""/>
            </cheat_button></cheats>)");
        m_panel = std::make_unique<cCheatsPanel>(1, m_doc.get());
    }
    ~CheatsPanelTest() override
    {
        appSettingsMap = m_savedSettings;
        typedKeys.clear();
    }
    // Each callback appends its own label to m_ran, so the tests can compare both which cheats ran
    // and in what order.
    std::function<void()> logs(const std::string& text)
    {
        return [this, text] { m_ran.push_back(text); };
    }
    // The keys stay typed until the next call replaces them, so polling again in the same frame
    // runs the same cheats again.
    void type(std::initializer_list<uint16_t> keys)
    {
        typedKeys = keys;
        m_panel->updateHotkeys();
    }

    std::map<std::string, std::u16string> m_savedSettings;
    cTrace m_trace;
    std::unique_ptr<Engine::cXML> m_doc;
    std::unique_ptr<cCheatsPanel> m_panel;
    std::vector<std::string> m_ran;
};

TEST_F(CheatsPanelTest, EachCheatGetsACaptionedButtonAndItsHotKeyFromTheSettings)
{
    EXPECT_FALSE(m_trace.has("debug", "cheat_button")) << "the template makes no child";
    m_panel->addCheat("win", logs("win"));
    m_panel->addCheat("nokey", logs("nokey"));
    m_panel->addCheat("empty", logs("empty"));

    auto* button = dynamic_cast<guiButtonEx*>(m_panel->getChild("win"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getCaption(0)->getText(), u"win");
    EXPECT_NE(m_panel->getChildId("win"), m_panel->getChildId("nokey"));
    EXPECT_EQ(m_panel->getArranger().getItems().size(), 3u);
    EXPECT_EQ(m_panel->getHotkeyCheat('w'), "win");

    // 'n' and 'e' match nothing: "nokey" has no setting and "empty" has an empty one. The zero key
    // must not match either.
    type({'n', 'x', 'e', 0});
    EXPECT_TRUE(m_ran.empty()) << "cheats without a hot key answer no character";
    type({'w'});
    EXPECT_EQ(m_ran, (std::vector<std::string>{"win"}));
    // With 'w' still typed, a second poll runs "win" again, so m_ran grows to two entries.
    m_panel->updateHotkeys();
    EXPECT_EQ(m_ran.size(), 2u) << "while the key stays typed in the frame";
}

TEST_F(CheatsPanelTest, AReusedHotKeyOrNameTakesTheLaterCheatAndKeysRunInCharacterOrder)
{
    m_panel->addCheat("money", logs("money"));
    m_panel->addCheat("gold", logs("gold"));
    // "m$" and "m" both start with 'm', and the later cheat "gold" takes the key.
    EXPECT_EQ(m_panel->getHotkeyCheat('m'), "gold") << "only the first character counts";
    m_panel->addCheat("win", logs("win"));
    // Adding the name "win" again replaces its callback instead of adding a second button.
    m_panel->addCheat("win", logs("win again"));
    // 'w' is typed before 'm', yet "gold" runs first because 'm' sorts before 'w'.
    type({'w', 'm'});
    EXPECT_EQ(m_ran, (std::vector<std::string>{"gold", "win again"}));
}

TEST_F(CheatsPanelTest, ARemovedCheatLosesButtonAndHotKeyAndMayRemoveItselfWhileRunning)
{
    m_panel->addCheat("win", logs("win"));
    // This callback removes its own cheat while the panel is running it, so the panel must survive
    // the removal.
    m_panel->addCheat("money", [this] {
        m_ran.push_back("money");
        m_panel->removeCheat("money");
    });
    // An unknown name is ignored, and both arranger items stay.
    m_panel->removeCheat("unknown");
    EXPECT_EQ(m_panel->getArranger().getItems().size(), 2u);

    m_panel->removeCheat("win");
    EXPECT_FALSE(m_panel->hasChild("win"));
    EXPECT_FALSE(m_panel->hasCheat("win"));
    EXPECT_EQ(m_panel->getHotkeyCheat('w'), "");
    EXPECT_EQ(m_panel->getArranger().getItems().size(), 1u);

    // The removed "win" no longer answers 'w'; only "money" runs.
    type({'w', 'm'});
    EXPECT_EQ(m_ran, (std::vector<std::string>{"money"}));
    EXPECT_FALSE(m_panel->hasCheat("money"));
    // After "money" removed itself, 'm' runs nothing and the arranger is empty.
    type({'m'});
    EXPECT_EQ(m_ran.size(), 1u);
    EXPECT_TRUE(m_panel->getArranger().getItems().empty());
}

} // namespace
