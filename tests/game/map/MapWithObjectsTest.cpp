// The battle map: layers by blend mode and castle type, reverse file order,
// world size from the background, click rectangles, the click cycle of an
// animated object, overlapping objects, coins once per cooldown shared by a
// picture file, the tower pop-up blocking clicks, reactions by the click
// effect's id, and the award rolls.
#include "support/common/RendererTestSupport.h"
#include "support/effects/EffectsTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "common/gfxAnimation2.h"
#include "game/ExplodingManager.h"
#include "game/map/MapWithObjects.h"
#include "math/Random.h"

#include <gtest/gtest.h>

namespace
{

class cRecordingHost : public iMapHost
{
  public:
    // Handing the point back unchanged lets every test click directly in field coordinates.
    Engine::cVector2 screenToField(const Engine::cVector2& screen) const override { return screen; }
    bool isTowerPopupOpen() const override { return popupOpen; }
    void payCoins(const Engine::cVector2&, int amount) override { coins += amount; }
    void playSound(const std::string& name) override { sounds.push_back(name); }

    // A test sets this to make the map see an open tower pop-up; coins and sounds are summed up so
    // a test can count what each click caused.
    bool popupOpen = false;
    int coins = 0;
    std::vector<std::string> sounds;
};

// Pictures of 100 x 50; the click rectangle is 40 x 20 around each centre.
const char* const kObjects = R"(<objects clicked_object_area="40 20">
  <ground>
    <bg texture="maps/forest_bg.png" rect="0 0 100 50" sprite_size="2000 1000" type="background"/>
    <keep texture="maps/keep.png" rect="0 0 100 50" type="castle"/>
  </ground>
  <things>
    <mill texture="maps/mill.png" rect="0 0 100 50" frames="4" fps="8" clicked="1"
          animation_on_click="1" sound_on_click="mill_creak"/>
    <rock texture="rock.png" rect="0 0 100 50"/>
    <smoke texture="smoke.png" rect="0 0 100 50" effect_on_click="puff" type_effect_on_click="2"/>
    <ghost texture="ghost.png" rect="0 0 100 50" effect_on_click="no_such_puff"
           type_effect_on_click="2"/>
  </things>
</objects>)";

// The parsed document lives only until this returns, so the buildings built from it must not keep
// the pointer past their construction.
std::unique_ptr<cNeutralBuildings> awards(const std::string& text)
{
    const auto doc = xmltest::parseText(text);
    return std::make_unique<cNeutralBuildings>(doc.get());
}

class MapWithObjectsTest : public ::testing::Test
{
  protected:
    // Wraps the children in a map root and pairs them with kObjects; both documents are stored in
    // the fixture, not in locals, so they outlive the map, and each call replaces the previous
    // pair.
    std::unique_ptr<cMapWithObjects> makeMap(const std::string& children,
                                             std::unique_ptr<cNeutralBuildings> buildings = {})
    {
        mapDoc = xmltest::parseText("<map>" + children + "</map>");
        objectsDoc = xmltest::parseText(kObjects);
        return std::make_unique<cMapWithObjects>(mapDoc.get(), objectsDoc.get(),
                                                 std::move(buildings), &host);
    }

    // Declared first, so it is built before, and destroyed after, the host and the documents.
    rendererTest::cRendererFixture renderer;
    cRecordingHost host;
    std::unique_ptr<Engine::cXML> mapDoc;
    std::unique_ptr<Engine::cXML> objectsDoc;
};

} // namespace

TEST(MapFileNameHashTest, IsFnv1a)
{
    // An empty name mixes in no byte, so its hash is the FNV-1a starting value.
    EXPECT_EQ(hashMapFileName(""), 2166136261u);
    EXPECT_EQ(hashMapFileName("a"), 0xe40c292cu);
    EXPECT_EQ(hashMapFileName("foobar"), 0xbf9cf968u);
}

TEST_F(MapWithObjectsTest, LayersPositionsAndSizes)
{
    // Five entries, but unknown.png has no description and lands in no layer, so the layers hold
    // four pictures in all.
    const auto map = makeMap(R"(
        <a File="forest_bg.png" BlendMode="norm" Rect="X=0,Y=0,W=100"/>
        <b File="rock.png" Rect="X=10,Y=20"/>
        <c File="rock.png" BlendMode="add" Rect="W=3, X=30 ,Y=40"/>
        <d File="keep.png" BlendMode="norm" Rect="X=500,Y=300"/>
        <e File="unknown.png" Rect="X=1,Y=1"/>)");
    const auto& layers = map->getLayers();
    // Four layers are expected even when the last one is empty.
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0].size(), 1u);
    // No blend mode and any mode but "norm" go to layer 1, in reverse file order.
    ASSERT_EQ(layers[1].size(), 2u);
    // c lists W first and has spaces round its numbers, yet X and Y are still read; c comes before
    // b because the file is taken in reverse.
    EXPECT_EQ(*layers[1][0].first->getPosition(), Engine::cVector2(30, 40));
    EXPECT_EQ(*layers[1][1].first->getPosition(), Engine::cVector2(10, 20));
    // The keep has blend mode norm like the background, but its castle type puts it in layer 2.
    EXPECT_EQ(layers[2].size(), 1u);
    EXPECT_TRUE(layers[3].empty());
    EXPECT_EQ(map->getCastlePosition(), Engine::cVector2(500, 300));
    // The world size is the background's sprite_size of 2000 x 1000, not its rect of 100 x 50.
    EXPECT_EQ(map->getWidth(), 2000);
    EXPECT_EQ(map->getHeight(), 1000);
    // Centring the 1024 x 768 view on the world gives (488, 116).
    EXPECT_EQ(map->getCenterOffset(), Engine::cVector2((2000 - 1024) * 0.5f, (1000 - 768) * 0.5f));
}

TEST_F(MapWithObjectsTest, WithoutBackgroundTheReferenceSizeStays)
{
    const auto map = makeMap(R"(<b File="rock.png" Rect="X=10,Y=20"/>)");
    EXPECT_EQ(map->getWidth(), 1024);
    EXPECT_EQ(map->getHeight(), 768);
    EXPECT_EQ(map->getCenterOffset(), Engine::cVector2(0, 0));
    // A map built from no documents at all also keeps the 1024 x 768 reference size.
    const cMapWithObjects empty(nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.getWidth(), 1024);
}

TEST_F(MapWithObjectsTest, ClickRectangleEdges)
{
    // The mill at (100, 100): centre (150, 125), rectangle x 130..170, y 115..135.
    const auto map = makeMap(R"(<m File="mill.png" Rect="X=100,Y=100"/>)");
    struct sCase {
        Engine::cVector2 point;
        bool hit;
    };
    // Left and top edges count as hits and right and bottom edges do not: x 130 and y 115 hit, x
    // 170 or y 135 miss, and 169.9 still hits.
    const sCase cases[] = {{{130, 115}, true},  {{169.9f, 134.9f}, true}, {{170, 125}, false},
                           {{150, 135}, false}, {{129.9f, 125}, false},   {{150, 114.9f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // The mill's click sound marks a hit, one sound per click.
        const size_t before = host.sounds.size();
        map->clickAt(c.point);
        EXPECT_EQ(host.sounds.size() - before, c.hit ? 1u : 0u);
        // Undo a started animation so each case starts idle.
        if (!map->getActive().empty())
            map->clickAt(Engine::cVector2(150, 125));
    }
}

TEST_F(MapWithObjectsTest, SecondClickStopsThirdStartsAgain)
{
    const auto map = makeMap(R"(<m File="mill.png" Rect="X=100,Y=100"/>)");
    const Engine::cVector2 centre(150, 125);
    map->clickAt(centre);
    ASSERT_EQ(map->getActive().size(), 1u);
    // At 8 fps, 0.2 s moves the animation about 1.6 frames, so it has left frame 0.
    map->update(0.2f);
    gfxAnimation2* mill = map->getActive()[0].object;
    const int frame = mill->getFrame();
    EXPECT_GT(frame, 0);
    // The second click takes the mill off the active list and plays no sound.
    map->clickAt(centre);
    EXPECT_TRUE(map->getActive().empty());
    map->update(0.2f);
    EXPECT_EQ(mill->getFrame(), frame) << "a stopped object keeps its frame";
    map->clickAt(centre);
    EXPECT_EQ(map->getActive().size(), 1u);
    // Only the starting clicks creak, so two sounds come from three clicks.
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"mill_creak", "mill_creak"}));
}

TEST_F(MapWithObjectsTest, OverlappingObjectsAllReact)
{
    const auto map = makeMap(
        R"(<m File="mill.png" Rect="X=100,Y=100"/><n File="mill.png" Rect="X=110,Y=100"/>)");
    // The mills' centres are at x 150 and 160, so their rectangles span 130..170 and 140..180; x
    // 155 lies in both.
    map->clickAt(Engine::cVector2(155, 125));
    EXPECT_EQ(map->getActive().size(), 2u);
    EXPECT_EQ(host.sounds.size(), 2u);
}

TEST_F(MapWithObjectsTest, OneCooldownPerPictureFile)
{
    const auto map =
        makeMap(R"(<m File="mill.png" Rect="X=100,Y=100"/><n File="mill.png" Rect="X=400,Y=100"/>)",
                awards("<ops><awards><a count_couins='10' probability='100'/></awards>"
                       "<click delay='2'/></ops>"));
    // With probability 100 the single award is always rolled, so a paying click gives exactly 10.
    map->clickAt(Engine::cVector2(150, 125));
    EXPECT_EQ(host.coins, 10);
    // The other mill shares the file and so the cooldown.
    map->clickAt(Engine::cVector2(450, 125));
    EXPECT_EQ(host.coins, 10);
    // 1.9 s is still under the delay of 2, so nothing is paid; the further 0.2 s makes 2.1 and the
    // next click pays again.
    map->update(1.9f);
    map->clickAt(Engine::cVector2(450, 125));
    EXPECT_EQ(host.coins, 10);
    map->update(0.2f);
    map->clickAt(Engine::cVector2(450, 125));
    EXPECT_EQ(host.coins, 20);
}

TEST_F(MapWithObjectsTest, OpenTowerPopupBlocksClicks)
{
    const auto map = makeMap(R"(<m File="mill.png" Rect="X=100,Y=100"/>)",
                             awards("<ops><awards><a count_couins='10' probability='100'/>"
                                    "</awards></ops>"));
    // An open pop-up stops the whole click: no coins, no animation and no sound.
    host.popupOpen = true;
    map->clickAt(Engine::cVector2(150, 125));
    EXPECT_EQ(host.coins, 0);
    EXPECT_TRUE(map->getActive().empty());
    EXPECT_TRUE(host.sounds.empty());
}

#if defined(ZD_HAVE_EFFECTGEN)
// An object reacts to a click when it animates, plays a sound or has a click
// effect the particle catalogue knows; a name the catalogue lacks is no effect.
TEST_F(MapWithObjectsTest, ObjectsReactByTheirEffectsIdNotItsName)
{
    effectstest::sEffectsFixture effects(R"(<e name="puff" filename="puff.blaze"/>)",
                                         {{"puff.blaze", effectstest::burstEffect("puff", 4, 25)}});
    // The fixture's manager, whose catalogue knows only puff, is installed as the global one for
    // the cases and the saved one is put back after them.
    cExplodingManager* const saved = g_explodingManager;
    g_explodingManager = effects.manager.get();
    // Rock has no reaction at all; ghost names a missing effect and so counts as no reaction;
    // smoke reacts with an emitter of its own; the mill reacts by animating and sounding, without
    // an emitter.
    const struct {
        const char* file;
        bool reacts;
        bool ownsEffect;
    } cases[] = {{"rock.png", false, false},
                 {"ghost.png", false, false},
                 {"smoke.png", true, true},
                 {"mill.png", true, false}};
    for (const auto& c : cases) {
        const auto map = makeMap(std::string("<m File='") + c.file + "' Rect='X=100,Y=100'/>");
        map->clickAt(Engine::cVector2(150, 125));
        ASSERT_EQ(map->getActive().size(), c.reacts ? 1u : 0u) << c.file;
        if (c.reacts) {
            EXPECT_EQ(map->getActive()[0].emitter != nullptr, c.ownsEffect) << c.file;
        }
    }
    g_explodingManager = saved;
}

// A map that names a picture the objects file lacks, and an object whose
// click effect the catalogue lacks: each name is reported once, with the
// file that should have it; the known ones are not.
TEST_F(MapWithObjectsTest, NamesTheDataGivesThatFindNothingAreReportedOnce)
{
    // Collects the debug output so the warnings can be counted afterward.
    widgetTest::cTrace trace;
    effectstest::sEffectsFixture effects(R"(<e name="puff" filename="puff.blaze"/>)",
                                         {{"puff.blaze", effectstest::burstEffect("puff", 4, 25)}});
    cExplodingManager* const saved = g_explodingManager;
    g_explodingManager = effects.manager.get();
    // Two maps from the same text: the lost picture is reported for each map, but the missing
    // particle only the first time.
    for (int i = 0; i < 2; ++i)
        makeMap("<a File='lost.png' Rect='X=0,Y=0'/><b File='ghost.png' Rect='X=100,Y=100'/>"
                "<c File='smoke.png' Rect='X=200,Y=200'/>");
    g_explodingManager = saved;
    EXPECT_EQ(trace.count("debug", "(WW) can't find or create sprite xml: "
                                   "game/worlds/objects/objects.xml has no object for 'lost.png'."),
              2u)
        << "once for each map made";
    EXPECT_EQ(trace.count("debug", "(WW) can't find particle 'no_such_puff'"), 1u);
    // Three warnings in all, two for lost.png and one for no_such_puff; the known puff and ghost's
    // own picture add none.
    EXPECT_EQ(trace.count("debug", "(WW)"), 3u) << trace.text();
}
#endif

TEST(NeutralBuildingsTest, AwardsPayByRoll)
{
    const auto doc = xmltest::parseText("<ops><awards><a count_couins='10' probability='100'/>"
                                        "<b count_couins='50' probability='10'/></awards></ops>");
    // Each roll is 0..100; the expected pay follows the roll the generator gives.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A new object for each seed, so no cooldown carries over from the previous round.
        cNeutralBuildings buildings(doc.get());
        // The text has no click element, and the delay is then 5.
        EXPECT_EQ(buildings.getDelay(), 5.0f);
        // Seeding twice with the same value makes the roll drawn here the same one takeCoins
        // draws; for example a roll of 7 pays 10 + 50 = 60 and a roll of 40 pays only 10.
        Engine::randSeed(seed);
        const int roll = Engine::randomInt(0, 101);
        Engine::randSeed(seed);
        EXPECT_EQ(buildings.takeCoins(7), roll <= 10 ? 60 : 10) << "roll " << roll;
        // The same id 7 again, still inside its cooldown, so it pays 0.
        EXPECT_EQ(buildings.takeCoins(7), 0) << "cooling down";
    }
}

TEST(NeutralBuildingsTest, MissingFilePaysNothingButCoolsDown)
{
    // With no file there are no awards, but taking coins still starts the cooldown.
    cNeutralBuildings buildings(nullptr);
    EXPECT_EQ(buildings.takeCoins(1), 0);
    EXPECT_TRUE(buildings.isCoolingDown(1));
    // An update of exactly the 5 s delay is enough to end the cooldown.
    buildings.update(5.0f);
    EXPECT_FALSE(buildings.isCoolingDown(1));
}
