// The tower hierarchy: value lists, price totals with sell and repair prices,
// the per-node queries, the bought sub-levels, files that are refused whole,
// the order of roots and branches, and the shipped file.
#include "support/BuildPaths.h"
#include "support/game/TowersTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "game/towers/TowersHierarchy.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// Each case parses into a fresh cArray<int, 3>, so slots not read stay 0. A token that is not a
// number ends the reading and is still accepted: "5 x 7" keeps only 5. A fourth value past the
// three slots is dropped: "1;2;3;4" gives 1 2 3. A value too large for an int makes parse return
// false, and the values read before it stay.
TEST(TowerArray, ParsesValuesEachFollowedByOneSeparator)
{
    struct sCase {
        const char16_t* text;
        std::vector<int> expected;
        bool accepted;
    };
    const sCase cases[] = {
        {u"5,6", {5, 6, 0}, true},    {u"5 x 7", {5, 0, 0}, true},
        {u"", {0, 0, 0}, true},       {u"1;2;3;4", {1, 2, 3}, true},
        {u"  7  8", {7, 8, 0}, true}, {u"3 99999999999", {3, 0, 0}, false},
    };
    for (const sCase& c : cases) {
        cArray<int, 3> array;
        // &c - cases is the case's index in the array, so a failure names the case that broke.
        EXPECT_EQ(array.parse(c.text), c.accepted) << "case " << &c - cases;
        EXPECT_EQ(array.values(), c.expected) << "case " << &c - cases;
    }
}

// fill sets every slot before parse, and parse overwrites only the slots it reads.
TEST(TowerArray, KeepsDefaultsPastTheValuesReadAndWrapsEveryIndex)
{
    cArray<float, 3> array;
    array.fill(1.5f);
    EXPECT_TRUE(array.parse(u"2.5"));
    EXPECT_EQ(array.values(), (std::vector<float>{2.5f, 1.5f, 1.5f}));
    // Indexes wrap modulo the size 3: index 4 and index -2 both reach slot 1, and index -1 reaches
    // slot 2, which still holds the fill value.
    array[1] = 7.0f;
    EXPECT_EQ(array[4], 7.0f);
    EXPECT_EQ(array[-2], 7.0f);
    EXPECT_EQ(array[-1], 1.5f);

    cArray<unsigned int, 9> units;
    // Parsing stops at the refused "-1": slot 0 keeps the 1 read before it, and slot 1 stays 0
    // instead of taking a wrapped unsigned value.
    EXPECT_FALSE(units.parse(u"1 -1 1")) << "a negative unit value is refused";
    EXPECT_EQ(units[0], 1u);
    EXPECT_EQ(units[1], 0u);

    cArray<float, 3> infinite;
    EXPECT_FALSE(infinite.parse(u"inf 1"));
    cArray<float, 3> huge;
    // 1e300 lies outside a float's range, so parse refuses it and slot 1 keeps its default of 0.
    EXPECT_FALSE(huge.parse(u"1 1e300")) << "a number past a float is refused";
    EXPECT_EQ(huge[1], 0.0f);
}

// load builds a hierarchy from the parsed document, and the tests use it after the document has
// gone out of scope. trace collects the log lines that the refusal and warning tests count.
class TowersHierarchyTest : public ::testing::Test
{
  protected:
    std::unique_ptr<cTowersHierarchy> load(const std::string& text)
    {
        auto document = towerstest::parse(text);
        return std::make_unique<cTowersHierarchy>(document.get());
    }
    widgetTest::cTrace trace;
};

TEST_F(TowersHierarchyTest, TotalsRunThroughEveryAncestorAndScaleToSellAndRepairPrices)
{
    // Sell and repair prices scale each total: branch sub-level 0 costs its own 40 plus the root's
    // 60, giving 100, then 100 * 0.6 = 60 and 100 * 0.5 = 50.
    auto hierarchy = load(towerstest::hierarchyText());
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    const cNode* root = hierarchy->getRootNode(0);
    const cNode* branch = root->getChild(0);
    ASSERT_NE(branch, nullptr);
    struct sCase {
        const cNode* node;
        int subLevel;
        int total;
        int sell;
        int repair;
    };
    // Root 10 20 30; branch 40 50 60 on top of the root's 60; sell 0.6, repair 0.5.
    const sCase cases[] = {
        {root, 0, 10, 6, 5},      {root, 1, 30, 18, 15},    {root, 2, 60, 36, 30},
        {branch, 0, 100, 60, 50}, {branch, 1, 150, 90, 75}, {branch, 2, 210, 126, 105},
        {root, -3, 10, 6, 5},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(c.node->getTotalPrice(c.subLevel), c.total) << c.node->getName() << c.subLevel;
        // For the negative sub-level only getTotalPrice is checked, not the price arrays.
        if (c.subLevel >= 0) {
            EXPECT_EQ(c.node->m_sellPrice[c.subLevel], c.sell) << c.node->getName() << c.subLevel;
            EXPECT_EQ(c.node->m_repairPrice[c.subLevel], c.repair)
                << c.node->getName() << c.subLevel;
        }
    }
}

// With no price list a root's totals and derived prices are 0. price_shop fills only the slots it
// names, and with no coefficient attributes both coefficients are 1.0.
TEST_F(TowersHierarchyTest, ARootWithoutPricesCostsNothingAndMissingCoefficientsAreOne)
{
    std::string text = "<h><towers>";
    for (int t = 0; t < 5; ++t)
        text += "<t tower_name='n" + std::to_string(t) + "' price_shop='1'/>";
    auto hierarchy = load(text + "</towers></h>");
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    EXPECT_EQ(hierarchy->getSellCoefficient(), 1.0f);
    EXPECT_EQ(hierarchy->getRepairCoefficient(), 1.0f);
    const cNode* root = hierarchy->getRootNode(4);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(root->getTotalPrice(s), 0);
        EXPECT_EQ(root->m_sellPrice[s], 0);
        EXPECT_EQ(root->m_repairPrice[s], 0);
    }
    EXPECT_EQ(root->m_shopPrice.values(), (std::vector<int>{1, 0, 0}));
    // Two is the last sub-level even though no sub_levels attribute is given.
    EXPECT_EQ(root->getLastSubLevel(), 2);
    // Root indexes outside 0..4 give nullptr, not a wrapped root.
    EXPECT_EQ(hierarchy->getRootNode(5), nullptr);
    EXPECT_EQ(hierarchy->getRootNode(-1), nullptr);
}

// Five roots, each with one branch. The root gives experience, slow lists, one value for hit row
// 1, one for hit row 2, and explosion row 2, so every query below reads given values or defaults.
TEST_F(TowersHierarchyTest, NodeQueriesKeepToTheirListsAndDefaults)
{
    std::string text = "<h><towers>";
    for (int t = 0; t < 5; ++t)
        text += "<t tower_name='n" + std::to_string(t) +
                "' experience='10 20 30' slow='0.5 0.4 0.3' slow_time='2 3 4'"
                " slow_unit_id='1 0 2' hit_coefficient_1='5 6' hit_coefficient_2='7'"
                " explosion_coefficient_2='9 8'>"
                "<c tower_name='c" +
                std::to_string(t) + "'/></t>";
    auto hierarchy = load(text + "</towers></h>");
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    const cNode* root = hierarchy->getRootNode(0);
    const cNode* child = root->getChild(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root->getChild(1), nullptr);
    EXPECT_EQ(root->getChild(2), nullptr);
    EXPECT_EQ(root->getChild(-1), nullptr);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(child->getDepth(), 1);

    // The threshold for sub-level s is the experience value at s - 1, so sub-level 0 needs nothing
    // and sub-level 2 needs 20. A branch's sub-level 0 takes the parent's last value, 30.
    EXPECT_EQ(root->getExperienceThreshold(0), 0.0f);
    EXPECT_EQ(root->getExperienceThreshold(2), 20.0f);
    EXPECT_EQ(child->getExperienceThreshold(0), 30.0f) << "the parent's last sub-level";

    // Row 1 is "5 6", so unit 1 reads 6. A unit past the values given, or a row not given, reads
    // 1.0.
    EXPECT_EQ(root->getHitCoefficient(1, 1), 6.0f);
    EXPECT_EQ(root->getHitCoefficient(0, 4), 1.0f) << "rows not given are 1.0";
    EXPECT_EQ(root->getHitCoefficient(7, 0), 7.0f) << "rows clamp to the last one";
    EXPECT_EQ(root->getHitCoefficient(-2, 0), 1.0f) << "rows clamp to the first one";
    // Unit -8 wraps into 0..8 as unit 1, which reads 6 from row 1.
    EXPECT_EQ(root->getHitCoefficient(1, -8), 6.0f) << "unit ids wrap to 0..8";
    EXPECT_EQ(child->getHitCoefficient(1, 0), 1.0f) << "a branch never inherits rows";

    // Row 2's explosion values fill units 0 and 1. Unit 2 keeps the default of 1.0.
    cArray<float, 9> explosion;
    root->getExplosionTable(2, explosion);
    EXPECT_EQ(explosion[0], 9.0f);
    EXPECT_EQ(explosion[1], 8.0f);
    EXPECT_EQ(explosion[2], 1.0f);

    float factor = 0.0f;
    float time = 0.0f;
    // 0.4 is the slow value for sub-level 1. A time of 6 equals sub-level 1's slow_time of 3 times
    // unit 2's slow_unit_id value of 2.
    root->getSlow(2, 1, factor, time);
    EXPECT_EQ(factor, 0.4f);
    EXPECT_EQ(time, 6.0f);
    // Unit 1's slow_unit_id value is 0, which yields no slowing: a factor of 1.0 and a time of 0.
    root->getSlow(1, 1, factor, time);
    EXPECT_EQ(factor, 1.0f) << "a unit whose slow value is 0 is not slowed";
    EXPECT_EQ(time, 0.0f);
    // The slow probability and the crit factor, which the file does not give, both default to 1.0.
    EXPECT_EQ(root->getSlowProbability(0), 1.0f);
    EXPECT_EQ(root->m_critFactor[0], 1.0f);
}

TEST_F(TowersHierarchyTest, FindByNameSearchesTheNodeThenBranchZeroThenBranchOne)
{
    // Root 2 of the shared hierarchy text is "balista". The search finds the root itself and its
    // branch 1, returns nullptr for a name from another root's tree, and returns nullptr for an
    // empty name.
    auto hierarchy = load(towerstest::hierarchyText());
    cNode* root = hierarchy->getRootNode(2);
    EXPECT_EQ(root->findByName("balista"), root);
    EXPECT_EQ(root->findByName("balista_b"), root->getChild(1));
    EXPECT_EQ(root->findByName("archer_a"), nullptr) << "another type's tree";
    EXPECT_EQ(root->findByName(""), nullptr);
}

// Each case must leave the hierarchy invalid with no roots. Its error must hold the fault text,
// and it must log exactly one line saying the file is refused, with that error.
TEST_F(TowersHierarchyTest, FaultyFilesAreRefusedWholeWithALogLine)
{
    const std::string goodRoot = "<t tower_name='x' price='1 2 3'/>";
    // roots builds count roots with the given first element, and fills the rest with goodRoot.
    const auto roots = [&](int count, const std::string& first) {
        std::string text = "<h><towers>" + first;
        for (int i = 1; i < count; ++i)
            text += goodRoot;
        return text + "</towers></h>";
    };
    // coefficients puts the attributes on the towers element over five good roots, so only the
    // coefficient is at fault.
    const auto coefficients = [&](const std::string& attributes) {
        std::string text = "<h><towers " + attributes + ">";
        for (int i = 0; i < 5; ++i)
            text += goodRoot;
        return text + "</towers></h>";
    };
    // Twenty upgrades, each the only branch of the one before.
    std::string chain;
    // The nested elements make a chain of one root and 19 upgrades below it, past the depth limit
    // of 16.
    for (int i = 0; i < 20; ++i)
        chain += "<n tower_name='d" + std::to_string(i) + "'>";
    for (int i = 0; i < 20; ++i)
        chain += "</n>";
    struct sCase {
        std::string text;
        const char* fault;
    };
    const sCase cases[] = {
        {roots(4, goodRoot), "4 tower types where 5 are needed"},
        {roots(6, goodRoot), "more than 5 tower types"},
        {roots(5, "<t tower_name='a' sub_levels='4'/>"), "\"sub_levels\" 4"},
        {roots(5, "<t tower_name='a' sub_levels='0'/>"), "\"sub_levels\" 0"},
        {roots(5, "<t tower_name='a'><c sub_levels='-2'/></t>"), "\"sub_levels\" -2"},
        {roots(5, "<t tower_name='a' explode_chance_unit_id='1 -3'/>"),
         "\"explode_chance_unit_id\" holds a value out of range"},
        {roots(5, "<t tower_name='a' planes='-1'/>"), "\"planes\""},
        {"<h/>", "no \"towers\" element"},
        {roots(5, chain), "lies deeper than 16 upgrades"},
        // Coefficients that would pay more than a tower cost, or that no sell
        // price could be cast from.
        {coefficients("sell_coefficient='2e14'"), "\"sell_coefficient\" \"2e14\" is not"},
        {coefficients("sell_coefficient='1.01'"), "\"sell_coefficient\" \"1.01\""},
        {coefficients("repair_coefficient='-0.5'"), "\"repair_coefficient\" \"-0.5\""},
        {coefficients("repair_coefficient='nan'"), "\"repair_coefficient\" \"nan\""},
        {coefficients("sell_coefficient='inf'"), "\"sell_coefficient\" \"inf\""},
        {coefficients("sell_coefficient='x'"), "\"sell_coefficient\" \"x\""},
        {roots(5, "<t tower_name='a' price='1 2000000000 3'/>"),
         "node \"a\": \"price\" 2000000000 is not 0 to 10000000"},
        {roots(5, "<t tower_name='a'><c tower_name='b' price='-4'/></t>"), "\"price\" -4"},
    };
    for (const sCase& c : cases) {
        auto hierarchy = load(c.text);
        EXPECT_FALSE(hierarchy->isValid()) << c.fault;
        EXPECT_EQ(hierarchy->getRootCount(), 0u) << c.fault;
        EXPECT_EQ(hierarchy->getRootNode(0), nullptr) << c.fault;
        EXPECT_NE(hierarchy->getError().find(c.fault), std::string::npos) << hierarchy->getError();
        EXPECT_EQ(trace.count("debug", "(EE) game/towers_hierarchy.xml is refused: " +
                                           hierarchy->getError()),
                  1u)
            << c.fault;
    }
    // A null document also gives an invalid hierarchy with no root 0.
    const cTowersHierarchy none(nullptr);
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getRootNode(0), nullptr);
}

// Of the four branches, the first two in document order are kept. One warning line names the node.
TEST_F(TowersHierarchyTest, ANodeWithAThirdBranchKeepsTwoWithAWarning)
{
    std::string text = "<h><towers><t tower_name='a'><c tower_name='one'/><c tower_name='two'/>"
                       "<c tower_name='three'/><c tower_name='four'/></t>";
    for (int i = 1; i < 5; ++i)
        text += "<t tower_name='x" + std::to_string(i) + "'/>";
    auto hierarchy = load(text + "</towers></h>");
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    const cNode* root = hierarchy->getRootNode(0);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->getChild(1), nullptr);
    EXPECT_EQ(root->getChild(1)->getName(), "two");
    EXPECT_EQ(root->getChild(2), nullptr);
    EXPECT_EQ(trace.count("debug", "(WW) game/towers_hierarchy.xml: node \"a\" has more than 2 "
                                   "upgrade branches; the others are ignored."),
              1u)
        << trace.text();
}

// Roots sort by element name first, a before b before c. The three c roots keep document order.
// The branches y and z also sort by name, though z comes first in the document.
TEST_F(TowersHierarchyTest, RootsAndBranchesFollowElementNamesThenTheDocument)
{
    std::string text = "<h><towers>"
                       "<b tower_name='second'><z tower_name='z'/><y tower_name='y'/></b>"
                       "<a tower_name='first'/>"
                       "<c tower_name='third'/><c tower_name='fourth'/><c tower_name='fifth'/>"
                       "</towers></h>";
    auto hierarchy = load(text);
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    const char* const order[] = {"first", "second", "third", "fourth", "fifth"};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(hierarchy->getRootNode(t)->getName(), order[t]);
    EXPECT_EQ(hierarchy->getRootNode(1)->getChild(0)->getName(), "y");
    EXPECT_EQ(hierarchy->getRootNode(1)->getChild(1)->getName(), "z");
}

// The global game state exists only while loadShopLevels reads it. The sub-levels it reads stay on
// the nodes after the state is deleted.
TEST_F(TowersHierarchyTest, BoughtSubLevelsComeFromThePlayerStateInPreOrder)
{
    auto hierarchy = load(towerstest::hierarchyText());
    g_gameState = new cGameState();
    // Type 1: node 0 the root, 1 its branch 0, 2 its branch 1.
    g_gameState->setInt(formatStateKeyIntInt(1, 1, 0).c_str(), 2);
    g_gameState->setInt(formatStateKeyIntInt(1, 1, 2).c_str(), 1);
    // Type 2's branch 0 is stored as 9, which is above its last sub-level of 2.
    g_gameState->setInt(formatStateKeyIntInt(1, 2, 1).c_str(), 9);
    hierarchy->loadShopLevels();
    delete g_gameState;
    g_gameState = nullptr;

    // Type 0 has no stored keys: its root still reads 0 and its branch reads -1.
    EXPECT_EQ(hierarchy->getRootNode(0)->getOpenSubLevel(), 0) << "roots count as bought";
    EXPECT_EQ(hierarchy->getRootNode(0)->getChild(0)->getOpenSubLevel(), -1);
    EXPECT_EQ(hierarchy->getRootNode(1)->getOpenSubLevel(), 2);
    EXPECT_EQ(hierarchy->getRootNode(1)->getChild(0)->getOpenSubLevel(), -1);
    EXPECT_EQ(hierarchy->getRootNode(1)->getChild(1)->getOpenSubLevel(), 1);
    EXPECT_EQ(hierarchy->getRootNode(2)->getChild(0)->getOpenSubLevel(), 2)
        << "a stored level past the node's last sub-level is held to it";
    EXPECT_EQ(hierarchy->getRootNode(4)->getOpenSubLevel(), -1) << "the castle's tower is not read";
}

// The real data file must load as valid, with the roots in this order.
TEST_F(TowersHierarchyTest, TheShippedFileHoldsTheFourKindsAndTheCastleTower)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/game/towers_hierarchy.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto hierarchy = load(text.str());
    ASSERT_TRUE(hierarchy->isValid()) << hierarchy->getError();
    const char* const roots[] = {"archer", "flame", "balista", "mage", "castle_tower"};
    for (int t = 0; t < 5; ++t) {
        const cNode* root = hierarchy->getRootNode(t);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getName(), roots[t]);
        // Root 4, the castle's tower, is checked only by name. Each of the four other kinds needs
        // two branches.
        if (t == 4)
            continue;
        for (int c = 0; c < 2; ++c) {
            const cNode* branch = root->getChild(c);
            ASSERT_NE(branch, nullptr) << roots[t];
            // rfind with a start position of 0 tests only for a prefix, so each branch name must
            // begin with its root's name.
            EXPECT_EQ(branch->getName().rfind(roots[t], 0), 0u) << branch->getName();
            EXPECT_GT(branch->m_price[0], 0);
            EXPECT_GT(branch->m_health[0], 0.0f);
            EXPECT_GT(branch->getExperienceThreshold(0), 0.0f);
        }
        EXPECT_GT(root->m_price[0], 0);
        EXPECT_GT(root->m_attackSpeed[0], 0.0f);
    }
}

} // namespace
