// The commander record: its text form (the example of the format, a round
// trip table with separators and characters beyond 16 bits in the texts,
// refused and out-of-range records), the skill table's prerequisites and
// prices, buying skills, experience turning into levels, and the skill
// categories and specialisation names.
#include "game/commanders/Commander.h"
#include "game/commanders/CommanderSkills.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace Commanders;

namespace
{

// Mage: damage (3 levels, prices 1 1 1 then asks 5 6), exp (2 levels),
// slowing after damage, stun after slowing; archer: radius only. Flame's
// crit and bleeding name each other as prerequisites.
const char* const kSkills =
    "<s experience='0 100 250 500'>"
    "<mage><damage value='0.1 0.2 0.3' skill_point_price='1 1 1' ask_price='5 6'/>"
    "<exp value='1 2'/>"
    "<slowing value1='0.5 0.6' value2='2' skill_point_price='2 3' prev_skill='damage'/>"
    "<stun value1='0.1' value2='1' skill_point_price='4' prev_skill='slowing'/>"
    "<spec_damage skill_point_price='1'><a value='1 2 3 4 5 6 7 8 9 10'/><b "
    "value='0.5'/></spec_damage>"
    "</mage>"
    "<archer><radius value='0.05'/></archer>"
    "<flame><crit value1='2' value2='0.1' prev_skill='bleeding'/>"
    "<bleeding value1='1' value2='2' prev_skill='crit'/><damage value='1' "
    "prev_skill='nothing'/></flame>"
    "</s>";

class CommanderTest : public ::testing::Test
{
  protected:
    CommanderTest()
    {
        document = std::make_unique<Engine::cXML>(kSkills, std::strlen(kSkills));
        loadSkillTable(document.get());
    }
    ~CommanderTest() override { loadSkillTable(nullptr); }

    static sSocialUser user(int kind, const std::string& id, const std::string& name,
                            const std::string& email = "", const std::string& picture = "")
    {
        sSocialUser u;
        u.kind = kind;
        u.uid = id;
        u.name = name;
        u.email = email;
        u.pictureUrl = picture;
        return u;
    }

    std::unique_ptr<Engine::cXML> document;
};

std::string numbers(const std::string& first)
{
    std::string text = first;
    for (int i = 0; i < kSkillCount; ++i)
        text += "0 ";
    return text;
}

} // namespace

TEST_F(CommanderTest, ANewBotIsWrittenAsTheFormatShows)
{
    const cCommander bot(user(kSocialUserBot, "bot1", "Knight"));
    EXPECT_EQ(bot.toText(), numbers("0 1 0 0 1 4 ") + ";;;bot1;;;;;;;;;Knight;;;");
    EXPECT_EQ(bot.getLevel(), 1);
    EXPECT_TRUE(bot.isNew());
    EXPECT_FALSE(bot.isPlaced());
    EXPECT_EQ(bot.getSkills().size(), size_t(kSkillCount));
    EXPECT_EQ(bot.getSkills()[kSkillSpecDamage].list.size(), size_t(kListValueCount));
}

TEST_F(CommanderTest, TheTextFormRoundTrips)
{
    struct sCase {
        sSocialUser user;
        int specialization;
        int extraLevels;
    };
    const std::vector<sCase> cases = {
        {user(0, "bot1", "Knight"), 4, 0},
        {user(2, "1234567", "Ada Lovelace", "ada@example.org", "https://example.org/a.png"), 0, 3},
        // Separators, escapes and percent signs inside the texts.
        {user(2, "id;;;x", "A;;;B;;;C", "m;;;@x;", "p%3B;;;%25%"), 0, 1},
        {user(2, "9", ";;;"), 1, 0},
        {user(2, "8", "%"), 1, 0},
        // Beyond 16 bits, and other scripts.
        {user(2, "7", "\xF0\x9F\x90\x89 Dr\xC3\xA4kon \xE6\x9D\xB1"), 2, 2},
        {user(3, "", ""), 3, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.user.name);
        cCommander commander(c.user);
        commander.setSpecialization(c.specialization);
        commander.addLevels(c.extraLevels, {0, 100, 250, 500});
        commander.addExperience(12.5f, {0, 100, 250, 500});
        commander.setNew(c.extraLevels == 0);
        commander.setPlaced(true);
        const std::string text = commander.toText();
        const std::optional<cCommander> back = cCommander::fromText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->getUser(), c.user);
        EXPECT_EQ(back->getSpecialization(), commander.getSpecialization());
        EXPECT_EQ(back->getSkillLevels(), commander.getSkillLevels());
        EXPECT_EQ(back->getSkills(), commander.getSkills());
        EXPECT_EQ(back->getLevel(), commander.getLevel());
        EXPECT_EQ(back->getSkillPoints(), commander.getSkillPoints());
        EXPECT_FLOAT_EQ(back->getExperience(), commander.getExperience());
        EXPECT_EQ(back->isNew(), commander.isNew());
        EXPECT_FALSE(back->isPlaced()) << "nobody sits in a tower after a load";
        EXPECT_EQ(back->toText(), text);
    }
}

TEST_F(CommanderTest, ACraftedNameCannotShiftTheSectionsAfterIt)
{
    // Without escapes this name would end the name section and leave the
    // rest for nobody; in the e-mail it would move the picture address.
    const cCommander crafted(
        user(2, "42", "x;;;https://evil.example/p.png;;;", "a;;;https://evil.example/q.png"));
    const std::string text = crafted.toText();
    size_t separators = 0;
    for (size_t at = text.find(";;;"); at != std::string::npos; at = text.find(";;;", at + 3))
        ++separators;
    EXPECT_EQ(separators, 5u) << text;
    const std::optional<cCommander> back = cCommander::fromText(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->getUser().pictureUrl, "");
    EXPECT_EQ(back->getUser().email, "a;;;https://evil.example/q.png");
    EXPECT_EQ(back->getUser().name, "x;;;https://evil.example/p.png;;;");
}

TEST_F(CommanderTest, NamesBeyondSixteenBitsAreRealUtf8)
{
    const cCommander dragon(user(2, "1", "\xF0\x9F\x90\x89"));
    const std::string text = dragon.toText();
    // One four-byte sequence, not two three-byte surrogate halves.
    EXPECT_NE(text.find(";;;\xF0\x9F\x90\x89;;;"), std::string::npos);
    EXPECT_EQ(text.find("\xED\xA0"), std::string::npos);
    // Bytes that are not UTF-8 become U+FFFD instead of passing through.
    const cCommander broken(user(2, "1", "a\xFF"));
    EXPECT_NE(broken.toText().find(";;;a\xEF\xBF\xBD;;;"), std::string::npos);
}

TEST_F(CommanderTest, RecordsThatDoNotReadAreRefused)
{
    const std::string good = numbers("0 1 0 0 1 4 ") + ";;;bot1;;;;;;;;;Knight;;;";
    ASSERT_TRUE(cCommander::fromText(good).has_value());
    for (const std::string& bad : {
             std::string(),
             numbers("0 1 0 0 1 4 ") + ";;;bot1;;;;;;;;;Knight", // the name is not closed
             numbers("0 1 0 0 1 4 ") + ";;;bot1;;;",             // sections missing
             numbers("0 1 0 0 1 ") + ";;;b;;;;;;;;;K;;;",        // a number missing
             numbers("0 1 0 0 1 4 5 ") + ";;;b;;;;;;;;;K;;;",    // one too many
             numbers("0 one 0 0 1 4 ") + ";;;b;;;;;;;;;K;;;",    // not a number
             numbers("0 1 0 nan 1 4 ") + ";;;b;;;;;;;;;K;;;",    // not a finite number
             numbers("0 1 0 1e99 1 4 ") + ";;;b;;;;;;;;;K;;;",
             numbers("0 99999999999 0 0 1 4 ") + ";;;b;;;;;;;;;K;;;",
             // More sections than a record has: a picture address riding along.
             good + "https://evil.example/p.png;;;",
             good + "x",
         })
        EXPECT_FALSE(cCommander::fromText(bad).has_value()) << bad;
    EXPECT_EQ(makeCommanderFromText("junk"), nullptr);
    EXPECT_NE(makeCommanderFromText(good), nullptr);
}

TEST_F(CommanderTest, LevelsAndSpecialisationsAreHeldToTheTable)
{
    struct sCase {
        std::string head;
        int specialization;
        int damage;
        int slowing;
        int level;
        int points;
    };
    // Mage damage has 3 levels, slowing 2.
    const std::vector<sCase> cases = {
        {"2 3 4 5 0 0 2 0 0 0 0 0 1 ", 0, 2, 1, 3, 4},
        {"2 3 4 5 0 0 99 0 0 0 0 0 99 ", 0, 3, 2, 3, 4},
        {"2 3 4 5 0 0 -5 0 0 0 0 0 -1 ", 0, 0, 0, 3, 4},
        {"2 3 4 5 0 9 2 0 0 0 0 0 1 ", 4, 0, 0, 3, 4},
        {"2 3 4 5 0 -1 2 0 0 0 0 0 1 ", 4, 0, 0, 3, 4},
        {"2 -3 -4 -5 0 0 0 0 0 0 0 0 0 ", 0, 0, 0, 1, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.head);
        // The head holds the six values and the first seven skill levels.
        std::string text = c.head;
        for (int i = 7; i < kSkillCount; ++i)
            text += "0 ";
        const std::optional<cCommander> commander =
            cCommander::fromText(text + ";;;1;;;;;;;;;n;;;");
        ASSERT_TRUE(commander.has_value());
        EXPECT_EQ(commander->getSpecialization(), c.specialization);
        EXPECT_EQ(commander->getSkillLevels()[kSkillDamage], c.damage);
        EXPECT_EQ(commander->getSkillLevels()[kSkillSlowing], c.slowing);
        EXPECT_EQ(commander->getLevel(), c.level);
        EXPECT_EQ(commander->getSkillPoints(), c.points);
        EXPECT_GE(commander->getExperience(), 0.0f);
        EXPECT_EQ(commander->getSkills()[kSkillDamage],
                  getSkillLevel(kSkillDamage, c.specialization, c.damage));
    }
}

TEST_F(CommanderTest, APrerequisiteLoopIsRefused)
{
    // The loop is cut at the first of its skills: crit loses its prerequisite.
    EXPECT_EQ(getPrevSkill(kFlame, kSkillCrit), -1);
    EXPECT_EQ(getPrevSkill(kFlame, kSkillBleeding), kSkillCrit);
    EXPECT_EQ(getPrevSkill(kFlame, kSkillDamage), -1) << "a name that is no skill";
    EXPECT_EQ(getPrevSkill(kMage, kSkillStun), kSkillSlowing);
    EXPECT_EQ(getPrevSkill(kMage, kSkillSlowing), kSkillDamage);
    cCommander flame(user(2, "1", "f"));
    flame.setSpecialization(kFlame);
    EXPECT_EQ(flame.getMissingPrerequisites(kSkillCrit), (std::vector<int>{kSkillCrit}));
    // Crit, now without a prerequisite, starts owned; bleeding needs nothing more.
    EXPECT_EQ(flame.getSkillLevels()[kSkillCrit], 1);
    EXPECT_EQ(flame.getMissingPrerequisites(kSkillBleeding), (std::vector<int>{kSkillBleeding}));
    EXPECT_EQ(getSkillLevelCount(kMage, kSkillSpecDamage), 2);
    EXPECT_FLOAT_EQ(getSkillLevel(kSkillSpecDamage, kMage, 1).list[8], 9.0f) << "cut to nine";
    EXPECT_FLOAT_EQ(getSkillLevel(kSkillSpecDamage, kMage, 2).list[1], 0.0f) << "padded";
    EXPECT_EQ(getSkillLevelCount(7, kSkillDamage), 0);
    EXPECT_EQ(getSkillLevelCount(kArcher, kSkillDamage), 0);
}

TEST_F(CommanderTest, SkillsCostTheirPricesAndMissingPrerequisitesTogether)
{
    cCommander mage(user(2, "1", "m"));
    mage.setSpecialization(kMage);
    // Damage and exp have no prerequisite and start at level 1.
    EXPECT_EQ(mage.getSkillLevels()[kSkillDamage], 1);
    EXPECT_EQ(mage.getSkillLevels()[kSkillExp], 1);
    EXPECT_EQ(mage.getSkillLevels()[kSkillSlowing], 0);
    // Stun lacks slowing (damage is owned): the level-0 prices of both.
    EXPECT_EQ(mage.getMissingPrerequisites(kSkillStun),
              (std::vector<int>{kSkillStun, kSkillSlowing}));
    EXPECT_EQ(mage.getSkillCost(kSkillStun), (std::pair<int, int>{4 + 2, 0}));
    // Damage levels: skill points 1 1 1, then asks 5 6, then not for sale.
    struct sCase {
        int level;
        std::pair<int, int> price;
    };
    for (const sCase& c : {sCase{0, {1, 0}}, sCase{2, {1, 0}}, sCase{3, {5, 1}}, sCase{4, {6, 1}},
                           sCase{5, {-1, 1}}, sCase{-1, {-1, 0}}})
        EXPECT_EQ(getSkillPrice(kMage, kSkillDamage, c.level), c.price) << c.level;

    EXPECT_FALSE(mage.buySkillLevel(kSkillStun)) << "no skill points yet";
    mage.addLevels(6, {0, 100});
    EXPECT_EQ(mage.getSkillPoints(), 6);
    EXPECT_TRUE(mage.buySkillLevel(kSkillStun));
    EXPECT_EQ(mage.getSkillPoints(), 0);
    EXPECT_EQ(mage.getSkillLevels()[kSkillStun], 1);
    EXPECT_EQ(mage.getSkillLevels()[kSkillSlowing], 1);
    EXPECT_FLOAT_EQ(mage.getSkills()[kSkillSlowing].value1, 0.5f);
    EXPECT_FLOAT_EQ(mage.getSkills()[kSkillSlowing].value2, 2.0f);
    EXPECT_FLOAT_EQ(mage.getSkills()[kSkillStun].value1, 0.1f);
    // Stun has one level: no further one to buy.
    mage.addLevels(10, {0});
    EXPECT_FALSE(mage.buySkillLevel(kSkillStun));
    EXPECT_EQ(mage.getSkillLevels()[kSkillStun], 1);
    // Slowing's own next level (its prerequisite is owned) at its price.
    EXPECT_EQ(mage.getSkillCost(kSkillSlowing), (std::pair<int, int>{3, 0}));
    EXPECT_FALSE(mage.buySkillLevel(-1));
    EXPECT_FALSE(mage.buySkillLevel(kSkillCount));
}

TEST_F(CommanderTest, ExperienceReachesLevelsByTheTable)
{
    const std::vector<int> table = {0, 100, 250, 500};
    struct sCase {
        float experience;
        int level;
        float after;
    };
    // With the exp skill at 1 (level 1 of mage "exp"), experience counts whole.
    for (const sCase& c : {sCase{99.0f, 1, 99.0f}, sCase{100.0f, 2, 100.0f},
                           sCase{260.0f, 3, 260.0f}, sCase{5000.0f, 4, 5000.0f}}) {
        cCommander mage(user(2, "1", "m"));
        mage.setSpecialization(kMage);
        mage.addExperience(c.experience, table);
        EXPECT_EQ(mage.getLevel(), c.level) << c.experience;
        EXPECT_EQ(mage.getSkillPoints(), c.level - 1);
        EXPECT_FLOAT_EQ(mage.getExperience(), c.after);
    }
    // Levels bought past the table raise the experience to its last entry.
    cCommander bought(user(2, "1", "m"));
    bought.addLevels(9, table);
    EXPECT_EQ(bought.getLevel(), 10);
    EXPECT_FLOAT_EQ(bought.getExperience(), 500.0f);
    // Without a specialisation the exp skill is 0: no experience counts.
    cCommander idle(user(2, "2", "i"));
    idle.addExperience(1000.0f, table);
    EXPECT_EQ(idle.getLevel(), 1);
    EXPECT_EQ(idle.getExperience(), 0.0f);
}

TEST(CommanderSkillNames, SkillKindsAndSpecialisationNamesFollowTheTable)
{
    // Every skill type falls in exactly one category.
    for (int type = 0; type <= 13; ++type) {
        const bool single = isSingleValueSkill(type);
        const bool pair = isPairSkill(type);
        const bool list = isListSkill(type);
        EXPECT_EQ(int(single) + int(pair) + int(list), 1) << type;
        EXPECT_EQ(single, type <= 5) << type;
    }
    EXPECT_FALSE(isSingleValueSkill(-1));
    EXPECT_FALSE(isSingleValueSkill(14));

    const char* const names[] = {"mage", "archer", "flame", "balista"};
    for (int specialization = 0; specialization < 4; ++specialization) {
        EXPECT_EQ(specializationFromString(names[specialization]), specialization);
        EXPECT_EQ(specializationFromString(specializationToString(specialization)), specialization);
    }
    for (const char* other : {"", "Mage", "knight"})
        EXPECT_EQ(specializationFromString(other), 4) << other;
}
