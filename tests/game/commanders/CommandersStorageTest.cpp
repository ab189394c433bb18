// The commanders storage: the experience table and bots of its files, adding
// commanders once, the next bot and its price, free commanders, and the
// commanders' round trip through the profile with bad records skipped.
#include "game/commanders/CommandersStorage.h"

#include "../magic/MagicTestSupport.h"

#include <gtest/gtest.h>

using namespace Commanders;

namespace
{

// Reads the text into a document the caller owns; each test keeps the returned pointer alive while
// a storage built from its raw pointer is in use.
std::unique_ptr<Engine::cXML> parseStorageXml(const std::string& text)
{
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

// Two bots whose element names become their uids, offered for hire in this order at prices 10,
// then 20.
const std::string kBots =
    "<b><bots><b1 name='First' price='10'/><b2 name='Second' price='20'/></bots></b>";

// A network user whose name is built from the id, so the lookup of "11" further down can expect
// "friend 11".
sSocialUser social(const std::string& id)
{
    sSocialUser user;
    user.kind = kSocialUserNetwork;
    user.uid = id;
    user.name = "friend " + id;
    return user;
}

} // namespace

TEST(CommandersStorage, ReadsTheExperienceTableAndTheBots)
{
    // The spaces around and between the numbers are skipped, giving three entries.
    const auto skills = parseStorageXml("<s experience=' 0 100 250 '/>");
    const auto bots = parseStorageXml(kBots);
    const cCommandersStorage storage(skills.get(), bots.get());
    EXPECT_EQ(storage.getExperienceTable(), (std::vector<int>{0, 100, 250}));
    ASSERT_EQ(storage.getBotUsers().size(), 2u);
    EXPECT_EQ(storage.getBotUsers()[0].uid, "b1");
    EXPECT_EQ(storage.getBotUsers()[0].name, "First");
    EXPECT_EQ(storage.getBotUsers()[1].kind, kSocialUserBot);
    EXPECT_EQ(storage.getBotPrices(), (std::vector<int>{10, 20}));

    // With no documents there are no bots: the next price is -1 and the next bot is a user of
    // unknown kind.
    const cCommandersStorage empty(nullptr, nullptr);
    EXPECT_TRUE(empty.getBotUsers().empty());
    EXPECT_EQ(empty.getNextBotPrice(), -1);
    EXPECT_EQ(empty.getNextBot().kind, kSocialUserUnknown);
    EXPECT_EQ(getCommandersStorage(), nullptr) << "inert on this platform";
}

TEST(CommandersStorage, ParseIntListStopsAtTheFirstWordThatIsNoNumber)
{
    struct sCase {
        std::u16string text;
        std::vector<int> list;
    };
    // The parsed numbers are appended after the 7 already in the list. Blank text adds nothing. In
    // "4 x 5" the word x adds a 0 and ends the parse, so 5 is never read.
    for (const sCase& c : {sCase{u"", {7}}, sCase{u"   ", {7}}, sCase{u" 1 2  3 ", {7, 1, 2, 3}},
                           sCase{u"4 x 5", {7, 4, 0}}, sCase{u"-2", {7, -2}}}) {
        std::vector<int> list = {7};
        parseIntList(list, c.text);
        EXPECT_EQ(list, c.list);
    }
}

TEST(CommandersStorage, CommandersBotsAndTheProfile)
{
    magictest::cSpellsState state;
    const auto bots = parseStorageXml(kBots);
    cCommandersStorage storage(nullptr, bots.get());
    // The same uid added twice is kept once, and the count written to the game state follows the
    // list.
    storage.addCommander(social("11"));
    storage.addCommander(social("11"));
    EXPECT_EQ(storage.getCommanders().size(), 1u);
    EXPECT_EQ(g_gameState->getInt("commanders_count", 0), 1);

    // Two bots hired: none left.
    EXPECT_EQ(storage.getNextBotPrice(), 10);
    // The next bot is the first one not yet hired, so hiring b1 moves the price from 10 to 20, and
    // hiring b2 leaves none.
    storage.addCommander(storage.getNextBot());
    EXPECT_EQ(storage.getNextBotPrice(), 20);
    storage.addCommander(storage.getNextBot());
    EXPECT_EQ(storage.countBots(), 2);
    EXPECT_EQ(storage.getNextBotPrice(), -1);
    EXPECT_EQ(storage.getNextBot().kind, kSocialUserUnknown);

    // A placed commander is not free until the battle unloads.
    tCommanderPtr first = storage.findFreeCommander(kNoSpecialization);
    ASSERT_NE(first, nullptr);
    // Three commanders are stored: 11, b1 and b2. Once the returned one is placed, the search must
    // hand back another, and no commander has the mage specialization.
    first->setPlaced(true);
    EXPECT_NE(storage.findFreeCommander(kNoSpecialization), first);
    EXPECT_EQ(storage.findFreeCommander(kMage), nullptr);
    storage.clearPlacedFlags();
    EXPECT_EQ(storage.findFreeCommander(kNoSpecialization), first);
    EXPECT_EQ(storage.getCommanderUser("11").name, "friend 11");
    // An unknown uid gives an empty name but still the network kind.
    EXPECT_EQ(storage.getCommanderUser("12").name, "");
    EXPECT_EQ(storage.getCommanderUser("12").kind, kSocialUserNetwork);

    // Through the profile and back; a record that does not read is skipped,
    // and a count past the records reads what is there.
    storage.saveCommanders();
    // The second record, b1's, is overwritten with text that does not read, and the count is
    // raised past the three records that were saved.
    g_gameState->setString("commander_1", "not a commander");
    g_gameState->setInt("commanders_count", 5);
    cCommandersStorage loaded(nullptr, bots.get());
    loaded.loadCommanders();
    ASSERT_EQ(loaded.getCommanders().size(), 2u);
    EXPECT_EQ(loaded.getCommanders()[0]->getUser(), social("11"));
    EXPECT_EQ(loaded.getCommanders()[1]->getUser().uid, "b2");
    // Loading again with a huge count still gives the same two commanders, so a second load
    // replaces the list rather than appending to it.
    g_gameState->setInt("commanders_count", 2000000000);
    loaded.loadCommanders();
    EXPECT_EQ(loaded.getCommanders().size(), 2u);
}
