// The shipped game/units.xml: the catalogue takes it, all nine unit ids are
// there with soldiers, machines and flyers, a troop carrier and the boss, and
// every animation frame lies inside the sheet the art generator wrote.
#include "support/ContentFolders.h"
#include "support/game/EnemyTestSupport.h"
#include "support/graphics/PngSize.h"

#include "Conversions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{

using contentTest::generated;
using contentTest::shipped;

} // namespace

TEST(UnitsContentTest, ShippedUnitsLoadWithEveryIdAndKind)
{
    const Engine::cXML document((shipped / "game/units.xml").string());
    cUnitsCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(document, "game/units.xml")) << catalogue.getError();
    std::set<int> ids;
    std::set<int> kinds;
    for (const auto& [name, id] : catalogue.getNames()) {
        ids.insert(id);
        kinds.insert(catalogue.getKind(id));
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(kinds, (std::set<int>{kUnitSoldier, kUnitTechnics, kUnitAir}));

    // Waves count a group of unit 1 three times: it carries two troops.
    Engine::cXML* carrier = nullptr;
    ASSERT_TRUE(catalogue.findUnitElement(1)->getChild("troop_carrier", carrier));
    EXPECT_EQ(carrier->getAttribute("count"), u"2");
}

TEST(UnitsContentTest, EveryFrameLiesInsideItsGeneratedSheet)
{
    const Engine::cXML document((shipped / "game/units.xml").string());
    unsigned checked = 0;
    Engine::cXML* unit = nullptr;
    for (unsigned u = 0; document.getChildAt(u, unit); ++u) {
        Engine::cXML* base = nullptr;
        ASSERT_TRUE(unit->getChild("base", base));
        Engine::cXML* animation = nullptr;
        for (unsigned a = 0; base->getChildAt(a, animation); ++a) {
            Engine::cXML* facing = nullptr;
            for (unsigned f = 0; animation->getChildAt(f, facing); ++f) {
                std::string texture;
                fromWString(texture, facing->getAttribute("texture"));
                const auto [width, height] = zdtest::pngSize(generated / texture);
                SCOPED_TRACE(texture);
                ASSERT_GT(width, 0u) << "the art generator did not write it";
                Engine::cRect rect;
                fromWString(rect, facing->getAttribute("rect"));
                int frames = 1;
                fromWString(frames, facing->getAttribute("frames"));
                // rect holds x, y, width and height; frames run to the right.
                EXPECT_LE(rect.minX + rect.maxX * float(frames), float(width));
                EXPECT_LE(rect.minY + rect.maxY, float(height));
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 9u * 3u * 5u);
}
