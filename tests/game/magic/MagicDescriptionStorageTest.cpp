// The spells' catalogue: level tables placed by number, the four spells
// whatever the file holds, the profile's levels held within the tables, the
// names, upgrades and the upgrade highlight.
#include "game/magic/MagicDescriptionStorage.h"

#include "MagicTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace magictest;

TEST(LevelValues, EntriesArePlacedByTheirNumber)
{
    struct sCase {
        std::string levels;
        int count;
        std::vector<float> values; // levels 1, 2, 3, 4
    };
    const std::vector<sCase> cases = {
        {"<a number='3' v='30'/><b number='1' v='10'/><c number='2' v='20'/>", 3, {10, 20, 30, 0}},
        // A missing number leaves a zero; numbers outside 1..32 are skipped but counted.
        {"<a number='1' v='10'/><a number='3' v='30'/><a number='0' v='99'/><a number='33' "
         "v='99'/>",
         4,
         {10, 0, 30, 0}},
        // A repeated number: the later entry wins.
        {"<a number='1' v='10'/><a number='1' v='11'/>", 2, {11, 0, 0, 0}},
        // An entry without the attribute keeps 0; one without a number is skipped.
        {"<a number='1'/><a v='5'/>", 2, {0, 0, 0, 0}},
        {"", 0, {0, 0, 0, 0}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string text = "<s><levels>" + c.levels + "</levels></s>";
        Engine::cXML element(text.c_str(), text.size());
        sLevelValues table;
        table.load(&element, "v");
        EXPECT_EQ(table.count, c.count);
        for (int level = 1; level <= 4; ++level)
            EXPECT_FLOAT_EQ(table.get(level), level <= c.count ? c.values[size_t(level - 1)] : 0.0f)
                << "level " << level;
        EXPECT_EQ(table.get(0), 0.0f);
        EXPECT_EQ(table.get(-1), 0.0f);
    }
}

TEST(LevelValues, MoreThanThirtyTwoEntriesOrNoLevelsGiveAnEmptyTable)
{
    std::string levels;
    for (int i = 1; i <= 33; ++i)
        levels += "<a number='" + std::to_string(i) + "' v='7'/>";
    for (const std::string& text :
         {"<s><levels>" + levels + "</levels></s>", std::string("<s/>")}) {
        Engine::cXML element(text.c_str(), text.size());
        sLevelValues table;
        table.values.fill(3.0f);
        table.load(&element, "v");
        EXPECT_EQ(table.count, 0);
        EXPECT_EQ(table.get(1), 0.0f);
        EXPECT_EQ(table.values[0], 0.0f);
    }
    sLevelValues none;
    none.load(nullptr, "v");
    EXPECT_EQ(none.count, 0);
}

// A price past the whole-number range (once cast to an int when bought),
// a negative price and numbers beyond a float are no value of their level.
TEST(LevelValues, NumbersOutOfTheTablesRangeAreNoValue)
{
    const struct {
        const char* text;
        float price;
        float value;
    } cases[] = {
        {"250", 250.0f, 250.0f}, {"2e14", 0.0f, 0.0f},         {"-5", 0.0f, -5.0f},
        {"1e30", 0.0f, 0.0f},    {"1e39", 0.0f, 0.0f},         {"nan", 0.0f, 0.0f},
        {"inf", 0.0f, 0.0f},     {"10000000", 1.0e7f, 1.0e7f}, {"10000001", 0.0f, 10000001.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text =
            std::string("<s><levels><a number='1' v='") + c.text + "'/></levels></s>";
        Engine::cXML element(text.c_str(), text.size());
        sLevelValues prices;
        prices.loadPrices(&element, "v");
        EXPECT_FLOAT_EQ(prices.get(1), c.price);
        sLevelValues values;
        values.load(&element, "v");
        EXPECT_FLOAT_EQ(values.get(1), c.value);
    }
}

TEST(MagicCatalogue, AlwaysHoldsTheFourSpellsByType)
{
    cSpellsState state;
    // Repair only, then an unknown spell, then meteor twice (the later wins);
    // resurrection and freeze are missing.
    state.load("<magic><description>" + spellText("repair", 3, 2, 7) + spellText("fireball", 0, 3) +
               spellText("meteor", 0, 1) + "<z id='meteor' cooldown_reset_price='9'><levels>" +
               levelText(0, 1, 55, 1, 0.5f, 60, 0.1f, 3) + "</levels></z></description></magic>");
    const std::vector<sMagicDescription>& spells = getMagicCatalogue();
    ASSERT_EQ(spells.size(), 4u);
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(spells[size_t(type)].type, type);
    // Children are read in element-name order: "z" after "s".
    EXPECT_EQ(spells[0].cooldownResetPrice, 9);
    EXPECT_FLOAT_EQ(spells[0].getCooldown(), 55.0f);
    EXPECT_FLOAT_EQ(spells[0].getEffect(1), 60.0f);
    EXPECT_EQ(spells[3].cooldownResetPrice, 7);
    EXPECT_EQ(spells[3].levelCount, 2);
    EXPECT_FLOAT_EQ(spells[3].getEffect(2), 100.0f);
    // The missing ones are empty.
    EXPECT_EQ(spells[1].levelCount, 0);
    EXPECT_EQ(spells[1].getCooldown(), 0.0f);
    EXPECT_EQ(getMagicDescription(4), nullptr);
    EXPECT_EQ(getMagicDescription(-1), nullptr);

    // No description at all: still four empty spells.
    state.load("<magic/>");
    EXPECT_EQ(getMagicCatalogue().size(), 4u);
    EXPECT_EQ(getMagicCatalogue()[2].type, 2);
}

TEST(MagicCatalogue, EachTypeReadsItsOwnTables)
{
    cSpellsState state;
    state.setLevel(kMagicFreeze, 2);
    state.load(magicText(3));
    // Level L reads L, 10 L, 100 L, 1000 L from the type's keys; types
    // without a fourth table read 0 there.
    struct sCase {
        int type;
        int level;
        float d;
    };
    for (const sCase& c :
         {sCase{0, 1, 1000.0f}, sCase{1, 1, 0.0f}, sCase{2, 2, 0.0f}, sCase{3, 1, 0.0f}}) {
        const sMagicDescription* spell = getMagicDescription(c.type);
        SCOPED_TRACE(magicTypeToString(c.type));
        EXPECT_EQ(spell->level, c.level);
        EXPECT_FLOAT_EQ(spell->getCooldown(), 10.0f * c.level);
        EXPECT_FLOAT_EQ(spell->getEffect(0), 1.0f * c.level);
        EXPECT_FLOAT_EQ(spell->getEffect(1), 10.0f * c.level);
        EXPECT_FLOAT_EQ(spell->getEffect(2), 100.0f * c.level);
        EXPECT_FLOAT_EQ(spell->getEffect(3), c.d);
    }
}

TEST(MagicCatalogue, ProfileLevelsAreHeldWithinTheTable)
{
    cSpellsState state;
    struct sCase {
        int stored;
        int tableSize;
        int level;
    };
    const std::vector<sCase> cases = {
        {1, 32, 1},  {5, 32, 5}, {32, 32, 32}, {33, 32, 32}, {100, 32, 32},
        {100, 3, 3}, {0, 3, 1},  {-7, 3, 1},   {2, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", table " << c.tableSize);
        state.setLevel(kMagicMeteor, c.stored);
        state.load(magicText(c.tableSize));
        const sMagicDescription* meteor = getMagicDescription(kMagicMeteor);
        EXPECT_EQ(meteor->level, c.level);
        EXPECT_EQ(meteor->tableLevel(), c.level);
        // Never the zeros past the table: a real cooldown and radius.
        if (c.tableSize > 0) {
            EXPECT_FLOAT_EQ(meteor->getCooldown(), 10.0f * c.level);
            EXPECT_FLOAT_EQ(meteor->getEffect(1), 10.0f * c.level);
        }
    }
}

TEST(MagicCatalogue, NamesRoundTripAndOthersAreRefused)
{
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(magicTypeFromString(magicTypeToString(type)), type);
    EXPECT_EQ(magicTypeToString(0), "meteor");
    EXPECT_EQ(magicTypeToString(3), "repair");
    for (const char* other : {"", "Meteor", "meteor ", "fireball"})
        EXPECT_EQ(magicTypeFromString(other), kMagicUnknown) << other;
    EXPECT_EQ(magicTypeToString(4), "");
    EXPECT_EQ(magicTypeToString(-1), "");
}

TEST(MagicCatalogue, UpgradesStopAtAHundredAndAreKeptInTheProfile)
{
    cSpellsState state;
    state.load(magicText(3));
    upgradeMagicLevel(kMagicFreeze);
    EXPECT_EQ(getMagicDescription(kMagicFreeze)->level, 2);
    EXPECT_EQ(g_gameState->getInt(formatStateKeyInt(kMagicLevel, kMagicFreeze).c_str(), 0), 2);
    state.setLevel(kMagicRepair, 100);
    state.load(magicText(32));
    // A level read from a 32-entry table stays at 32; upgrades go on to 100 at most.
    for (int i = 0; i < 80; ++i)
        upgradeMagicLevel(kMagicRepair);
    EXPECT_EQ(getMagicDescription(kMagicRepair)->level, 100);
    EXPECT_EQ(g_gameState->getInt(formatStateKeyInt(kMagicLevel, kMagicRepair).c_str(), 0), 100);
    // The tables still read their last entry.
    EXPECT_FLOAT_EQ(getMagicDescription(kMagicRepair)->getCooldown(), 320.0f);
    upgradeMagicLevel(7);
}

TEST(MagicCatalogue, AnUpgradeIsAvailableUntilEverySpellIsAtItsLevelCount)
{
    cSpellsState state;
    for (int type = 0; type < 4; ++type)
        state.setLevel(type, 3);
    state.load(magicText(3));
    EXPECT_FALSE(isAnyMagicUpgradeAvailable());
    state.setLevel(kMagicResurrection, 2);
    state.load(magicText(3));
    EXPECT_TRUE(isAnyMagicUpgradeAvailable());
    upgradeMagicLevel(kMagicResurrection);
    EXPECT_FALSE(isAnyMagicUpgradeAvailable());
}

TEST(MagicCatalogue, UnlockedByTheSpellsMission)
{
    cSpellsState state;
    state.load(magicText(1));
    state.unlockAll(true);
    for (int type = 0; type < 4; ++type)
        EXPECT_TRUE(getMagicDescription(type)->isUnlocked()) << type;
    state.unlockAll(false);
    for (int type = 0; type < 4; ++type)
        EXPECT_FALSE(getMagicDescription(type)->isUnlocked()) << type;
}
