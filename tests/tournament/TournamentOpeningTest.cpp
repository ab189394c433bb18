// When the shipped game opens its tournaments: the app setting
// "mission_to_open_tournamnet" names a mission the campaign has (not its
// first one, so a new player learns the game before a tournament calls), and
// a player who has opened that mission finds the tournaments open, one who
// has not finds them closed.
#include "support/ContentFolders.h"
#include "support/friends/ScoreTestWorld.h"

#include "TextConversions.h"
#include "common/AppSettings.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "tournament/TournamentManager.h"
#include "xml/XML.h"

#include <string>

namespace
{

std::string openingShippedAttribute(const char* file, const char* name)
{
    const std::string text = contentTest::readText(contentTest::shipped / file);
    Engine::cXML root(text.data(), text.size());
    return wideToUtf8(root.getAttribute(name));
}

class TournamentOpeningTest : public scoresTest::cScoresWorld
{
  protected:
    void TearDown() override
    {
        appSettingsMap.clear();
        cScoresWorld::TearDown();
    }
};

} // namespace

TEST_F(TournamentOpeningTest, TheShippedSettingOpensTournamentsAtALaterMissionOfTheCampaign)
{
    const std::string setting =
        openingShippedAttribute("common/app_settings.xml", "mission_to_open_tournamnet");
    ASSERT_FALSE(setting.empty());
    const int needed = std::stoi(setting);
    EXPECT_GT(needed, 1) << "a new player's first mission opens no tournament";

    // A mission of the campaign carries that number.
    const std::string missions =
        contentTest::readText(contentTest::shipped / "game/briefing/mission_descriptions.xml");
    Engine::cXML descriptions(missions.data(), missions.size());
    Engine::cXML* list = nullptr;
    ASSERT_TRUE(descriptions.getChild("missions", list) && list != nullptr);
    std::string named;
    for (unsigned i = 0; i < list->getChildCount(); ++i) {
        Engine::cXML* mission = nullptr;
        std::string name;
        if (list->getChildAt(i, mission, &name) && mission != nullptr &&
            wideToUtf8(mission->getAttribute("number")) == setting)
            named = name;
    }
    EXPECT_FALSE(named.empty()) << "no mission of the campaign has number " << setting;

    appSettingsMap.insert_or_assign("mission_to_open_tournamnet", utf8ToWide(setting));
    const char* opened = getStateKey(kMainMissionOpened);
    const struct {
        int opened;
        bool open;
    } cases[] = {{0, false}, {needed - 1, false}, {needed, true}, {needed + 1, true}};
    for (const auto& c : cases) {
        g_gameState->setInt(opened, c.opened);
        EXPECT_EQ(isTournamentOpen(), c.open) << "missions opened: " << c.opened;
    }
}
