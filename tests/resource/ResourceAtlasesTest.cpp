// The texture atlases and the texture list: the files the content tools
// generate, small fixtures for the choice rules, sprite names that lead to their
// atlas, and damaged files that must not crash the reader.
#include "support/BuildPaths.h"
#include "support/resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Engine;
using resTest::cFakeResource;

namespace
{

// Each test owns a fresh resource world whose manager reads the data files written before start.
// The helpers fill their outputs with marker values first, so a lookup that leaves them alone is
// visible as "kept.fnt" or an all −1 rect.
class ResourceAtlases : public ::testing::Test
{
  protected:
    resTest::cResourceWorld world;
    cResourceManager& manager() { return *world.resources; }

    std::string resolved(const std::string& name)
    {
        std::string result = name;
        manager().resolveTextureName(result);
        return result;
    }
    std::string fontFile(const std::string& name)
    {
        std::string result = "kept.fnt";
        manager().getFontFile(name, result);
        return result;
    }
    cRect rectOf(const std::string& name)
    {
        cRect rect(-1, -1, -1, -1);
        manager().getTextureRect(name, rect);
        return rect;
    }
};

bool sameRect(const cRect& a, const cRect& b)
{
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// A fixture for the choice rules. The tests expect "n/Both.PNG extra" to come back as
// "n/both.png", an empty texture2 to fall back to texture1, the font fields to keep their case,
// and the second "twice.png" entry to replace the first.
const char* kTextureList = R"(<textures>
  <t name="both.png" texture1="n/Both.PNG extra" rect1="1 2 3 4"
     texture2="h/both.png" rect2="5 6 7 8"/>
  <t name="only2.png" texture2="h/only2.png" rect2="9 9 9 9"/>
  <t name="only1.png" texture1="n/only1.png" rect1="1 1 1 1" texture2="" rect2="2 2 2 2"/>
  <t name="Font.PNG" texture1="n/font.png" font1="fonts/Small.fnt" font2="fonts/Big.fnt"/>
  <t name="twice.png" texture1="n/first.png"/>
  <t name="twice.png" texture1="n/second.png"/>
</textures>)";

} // namespace

// This needs the atlases and texture list that the content tools wrote into the build's data
// folder, so it is skipped in builds where they were not run.
TEST_F(ResourceAtlases, GeneratedAtlasesAndTextureList)
{
    const std::string data = std::string(zdtest::binaryDir()) + "/data";
    if (!std::filesystem::exists(data + "/atlases.xml"))
        GTEST_SKIP() << "the content tools were not run in this build";
    world.start(data);

    // Only two pages of the ui atlas exist: ui_0 and ui_1.
    EXPECT_TRUE(manager().isAtlasFile("ui/ui_0.png"));
    EXPECT_TRUE(manager().isAtlasFile("ui/ui_1.png"));
    EXPECT_FALSE(manager().isAtlasFile("ui/ui_2.png"));

    // The sprite lookup folds the case of the name, so "UI/Panel_Dialog.png" finds the sprite that
    // the map lists in lower case.
    const sSpriteInfo& panel = manager().getSpriteInfo("UI/Panel_Dialog.png");
    EXPECT_EQ(panel.atlasIndex, 0);
    EXPECT_EQ(panel.pos.x, 2.0f);
    EXPECT_EQ(panel.pos.y, 2.0f);
    EXPECT_EQ(panel.size.x, 560.0f);
    EXPECT_EQ(panel.size.y, 380.0f);

    // Every sprite of the maps is listed, and the list names its atlas pages.
    const std::string name = "ui/btn_back_out.png";
    EXPECT_TRUE(manager().isInAtlas(name));
    EXPECT_TRUE(manager().hasTextureInfo(name));
    EXPECT_EQ(resolved(name), "ui/ui_0.png");
    EXPECT_TRUE(sameRect(rectOf(name), cRect(476, 384, 72, 72)));
    // At scale 2 the name resolves to the "_hd" page and every rect value doubles: 476→952,
    // 384→768, 72→144.
    world.scale = 2.0f;
    EXPECT_EQ(resolved(name), "ui/ui_0_hd.png");
    EXPECT_TRUE(sameRect(rectOf(name), cRect(952, 768, 144, 144)));
    // The splash picture has no high-scale variant.
    EXPECT_EQ(resolved("splash/splash.png"), "splash/splash.png");

    world.scale = 1.0f;
    // The two sprites share the page ui/ui_0.png, the splash picture passes through as itself, and
    // the .fnt name is dropped. The result therefore has two entries.
    const std::set<std::string> files = manager().collectTextureFiles(
        {"ui/btn_back_out.png", "UI/Panel_Small.png", "splash/splash.png", "fonts/small.fnt"});
    EXPECT_EQ(files, (std::set<std::string>{"splash/splash.png", "ui/ui_0.png"}));

    // The documents read at start stay cached until they are purged.
    std::set<std::string> names;
    // Starting the world reads atlases.xml, textures.xml and every atlas map, and all of them stay
    // in the cache.
    manager().getLoadedNames(names);
    EXPECT_EQ(names,
              (std::set<std::string>{"atlases.xml", "textures.xml", "ui/badges_0.xml",
                                     "ui/badges_1.xml", "ui/castle_shop_0.xml",
                                     "ui/commanders_0.xml", "ui/guide_0.xml", "ui/magic_0.xml",
                                     "ui/shop_0.xml", "ui/tower_menus_0.xml", "ui/tower_shop_0.xml",
                                     "ui/ui_0.xml", "ui/ui_1.xml", "ui/unit_hud_0.xml"}));
    // Purging empties the document cache, but the sprite table built from it remains, so isInAtlas
    // still answers true.
    manager().purgeUnused();
    manager().getLoadedNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(manager().isInAtlas(name));
}

// The expectations place the switch to the high variant between scale 1.9 and 2.0. Case folding
// applies to the looked-up name as well as to the listed texture.
TEST_F(ResourceAtlases, TheScaleChoosesTheVariant)
{
    world.writeData("textures.xml", kTextureList);
    world.start();
    struct sCase {
        float scale;
        const char* name;
        const char* texture;
        cRect rect;
    };
    const sCase cases[] = {
        {2.0f, "both.png", "h/both.png", cRect(5, 6, 7, 8)},
        {1.9f, "both.png", "n/both.png", cRect(1, 2, 3, 4)},
        {1.0f, "Both.PNG", "n/both.png", cRect(1, 2, 3, 4)},
        // Only a high variant, at normal scale: nothing changes.
        {1.0f, "only2.png", "only2.png", cRect(-1, -1, -1, -1)},
        {2.0f, "only2.png", "h/only2.png", cRect(9, 9, 9, 9)},
        // An empty high variant at high scale: the normal one.
        {2.0f, "only1.png", "n/only1.png", cRect(1, 1, 1, 1)},
        {2.0f, "unlisted.png", "unlisted.png", cRect(-1, -1, -1, -1)},
    };
    for (const sCase& c : cases) {
        world.scale = c.scale;
        EXPECT_EQ(resolved(c.name), c.texture) << c.name << " at " << c.scale;
        EXPECT_TRUE(sameRect(rectOf(c.name), c.rect)) << c.name << " at " << c.scale;
    }

    // Font files follow their own fields and keep their case.
    world.scale = 2.0f;
    // The font choice follows the scale independently of the texture choice: at scale 2 the entry
    // has no texture2, so the texture stays n/font.png while the font moves to Big.fnt.
    EXPECT_EQ(fontFile("font.png"), "fonts/Big.fnt");
    EXPECT_EQ(resolved("font.png"), "n/font.png");
    world.scale = 1.0f;
    EXPECT_EQ(fontFile("font.png"), "fonts/Small.fnt");
    // An entry without font fields leaves the caller's value untouched.
    EXPECT_EQ(fontFile("both.png"), "kept.fnt");

    // The later of two entries wins; lookups by exact name only see folded keys.
    EXPECT_EQ(resolved("twice.png"), "n/second.png");
    // Entries are stored under case-folded keys, so a query with capitals misses even though the
    // list wrote "Font.PNG".
    EXPECT_TRUE(manager().hasTextureInfo("font.png"));
    EXPECT_FALSE(manager().hasTextureInfo("Font.PNG"));
}

// Atlas paths and sprite names are normalised to lower case with forward slashes. An atlas whose
// map is missing still counts as an atlas file but contributes no sprites.
TEST_F(ResourceAtlases, SpritesTakeTheirAtlasAndTheFirstDefinitionWins)
{
    world.writeData("atlases.xml", R"(<atlases>
        <a><Path>Pages\First.PNG</Path><Map>maps/first.xml</Map></a>
        <a><Path>pages/second.png</Path><Map>Maps/Second.xml</Map></a>
        <a><Path>pages/broken.png</Path><Map>maps/missing.xml</Map></a>
    </atlases>)");
    world.writeData("maps/first.xml", R"(<m>
        <s><Name>Icons\Star.png</Name><Size>8 8</Size></s>
        <s><Name>icons/coin.png</Name><Pos>10 20</Pos></s>
        <s><Name>icons/heart.png</Name></s>
    </m>)");
    world.writeData("maps/second.xml", R"(<m>
        <s><Name>icons/star.png</Name><Pos>99 99</Pos><Size>1 1</Size></s>
        <s><Name>icons/lock.png</Name><Pos>4 5</Pos><Size>6 7</Size></s>
    </m>)");
    world.start();

    // Only the normalised form of the path is known; the raw form with a backslash and capitals is
    // not.
    EXPECT_TRUE(manager().isAtlasFile("pages/first.png"));
    EXPECT_FALSE(manager().isAtlasFile("Pages\\First.PNG"));
    EXPECT_TRUE(manager().isAtlasFile("pages/broken.png"));

    struct sCase {
        const char* name;
        int32_t atlas;
        float x, y, w, h;
    };
    // Star is defined in both maps and keeps atlas 0 with its first position. Coin has no Size and
    // so takes 8 8 from star. Heart has neither Pos nor Size and so inherits both from coin: (10,
    // 20) and 8 8.
    const sCase cases[] = {
        {"icons/star.png", 0, 0, 0, 8, 8},    // first atlas wins; no Pos: (0, 0)
        {"icons/coin.png", 0, 10, 20, 8, 8},  // no Size: the previous sprite's
        {"icons/heart.png", 0, 10, 20, 8, 8}, // neither
        {"icons/lock.png", 1, 4, 5, 6, 7},
        {"icons/none.png", 0, 0, 0, 0, 0}, // not a sprite: zeros
    };
    for (const sCase& c : cases) {
        const sSpriteInfo& info = manager().getSpriteInfo(c.name);
        EXPECT_EQ(info.atlasIndex, c.atlas) << c.name;
        EXPECT_EQ(info.pos.x, c.x) << c.name;
        EXPECT_EQ(info.pos.y, c.y) << c.name;
        EXPECT_EQ(info.size.x, c.w) << c.name;
        EXPECT_EQ(info.size.y, c.h) << c.name;
    }

    // A sprite name gives the whole atlas texture, marked as an atlas.
    cFakeResource* page = manager().getTexture<cFakeResource>("ICONS/lock.png");
    EXPECT_EQ(page->getName(), "pages/second.png");
    EXPECT_TRUE(iResourceManager::isAtlasTexture(page));
    EXPECT_FALSE(manager().isInAtlasRes(manager().getTexture<cFakeResource>("icons/star.png")));
    // A resource built by hand, never loaded through the manager, is still recognised as a sprite
    // from its name alone, and the name is case folded.
    const cFakeResource named("Icons/Coin.png", RESOURCE_TEXTURE, world.journal);
    EXPECT_TRUE(manager().isInAtlasRes(&named));
    // A null resource is not an error; it simply answers false.
    EXPECT_FALSE(manager().isInAtlasRes(nullptr));
    cFakeResource* plain = manager().getTexture<cFakeResource>("other.png");
    EXPECT_FALSE(iResourceManager::isAtlasTexture(plain));
    EXPECT_FALSE(iResourceManager::isAtlasTexture<cFakeResource>(nullptr));
    // Heart and lock live on different atlases, so the collected set names both pages.
    EXPECT_EQ(manager().collectTextureFiles({"icons/heart.png", "icons/lock.png"}),
              (std::set<std::string>{"pages/first.png", "pages/second.png"}));
}

// Each name is a sprite whose page is the other name, so following pages would never end.
TEST_F(ResourceAtlases, SpriteChainsThatLoopAreCut)
{
    // The atlas page of each sprite is itself a sprite name of the other atlas.
    world.writeData("atlases.xml", R"(<l>
        <a><Path>b.png</Path><Map>m1.xml</Map></a>
        <a><Path>a.png</Path><Map>m2.xml</Map></a>
    </l>)");
    world.writeData("m1.xml", "<m><s><Name>a.png</Name></s></m>");
    world.writeData("m2.xml", "<m><s><Name>b.png</Name></s></m>");
    world.start();
    // Both looping names drop out of the collected set, and only the plain c.png remains.
    EXPECT_EQ(manager().collectTextureFiles({"a.png", "b.png", "c.png"}),
              std::set<std::string>{"c.png"});
    // The texture lookup stops rather than chasing the loop and returns a texture under the
    // asked-for name.
    cFakeResource* texture = manager().getTexture<cFakeResource>("a.png");
    EXPECT_EQ(texture->getName(), "a.png");
}

// With no atlases.xml and no textures.xml, names resolve to themselves and nothing is cached.
TEST_F(ResourceAtlases, WithoutTheFilesThereAreNoAtlasesAndNoList)
{
    world.start();
    EXPECT_FALSE(manager().isInAtlas("ui/panel_dialog.png"));
    EXPECT_EQ(resolved("ui/panel_dialog.png"), "ui/panel_dialog.png");
    // Only the PNG name is collected, folded to lower case; the XML name and the web address are
    // left out.
    EXPECT_EQ(manager().collectTextureFiles({"A.PNG", "b.xml", "https://x/y.png"}),
              std::set<std::string>{"a.png"});
    std::set<std::string> names;
    manager().getLoadedNames(names);
    EXPECT_TRUE(names.empty());
}

// Each round damages the three files at random, restarts the world and checks that its answers
// about x.png agree with one another.
TEST_F(ResourceAtlases, DamagedFilesNeverCrashTheReaderAndItsAnswersAgree)
{
    const std::string atlases = R"(<atlases><a><Path>p.png</Path><Map>m.xml</Map></a></atlases>)";
    const std::string map = R"(<m><s><Name>x.png</Name><Pos>1 2</Pos><Size>3 4</Size></s></m>)";
    // A fixed seed makes every run see the same damage, so a failing round can be repeated.
    fileTest::cTestRandom random(7);
    for (int round = 0; round < 60; ++round) {
        std::string files[3] = {atlases, map, kTextureList};
        // The first round reads the files whole.
        for (std::string& bytes : files) {
            // Round 0 makes no edits; other rounds draw a small edit count. The loop ends early
            // once a string is empty, because there is then no position left to edit.
            for (uint32_t edits = round == 0 ? 0 : random.below(6); edits > 0 && !bytes.empty();
                 --edits) {
                const uint32_t at = random.below(static_cast<uint32_t>(bytes.size()));
                // Each edit either overwrites one byte with a random value, erases a short run
                // starting at the position, or inserts up to five bytes copied from half-way back
                // to the position.
                switch (random.below(3)) {
                case 0:
                    bytes[at] = static_cast<char>(random.below(256));
                    break;
                case 1:
                    bytes.erase(at, random.below(8));
                    break;
                default:
                    bytes.insert(at, bytes.substr(at / 2, 5));
                }
            }
        }
        // The world is stopped before the files are rewritten so that the next start reads the
        // damaged versions.
        world.stop();
        world.writeData("atlases.xml", files[0]);
        world.writeData("m.xml", files[1]);
        world.writeData("textures.xml", files[2]);
        world.start();
        SCOPED_TRACE("round " + std::to_string(round));
        std::string name = "x.png";
        // The texture list never names x.png, so the test expects resolution to leave it unchanged
        // in every round.
        manager().resolveTextureName(name);
        EXPECT_EQ(name, "x.png");
        const std::set<std::string> pages = manager().collectTextureFiles({"x.png"});
        cFakeResource* texture = manager().getTexture<cFakeResource>("x.png");
        // These are ASSERTs inside the loop: a failure returns from the test, and the remaining
        // rounds do not run.
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(pages.size(), 1u);
        // Whatever survived of the files, the answers tell one story: a
        // sprite of an atlas gives that atlas's page, anything else itself.
        if (manager().isInAtlas("x.png")) {
            EXPECT_TRUE(iResourceManager::isAtlasTexture(texture));
            EXPECT_EQ(texture->getName(), *pages.begin());
            EXPECT_TRUE(manager().isAtlasFile(texture->getName()));
        } else {
            EXPECT_FALSE(iResourceManager::isAtlasTexture(texture));
            EXPECT_EQ(texture->getName(), "x.png");
            EXPECT_EQ(pages, std::set<std::string>{"x.png"});
        }
        // Untouched atlas files keep the sprite on its page.
        if (files[0] == atlases && files[1] == map) {
            EXPECT_TRUE(manager().isInAtlas("x.png"));
            EXPECT_EQ(texture->getName(), "p.png");
            const sSpriteInfo& info = manager().getSpriteInfo("x.png");
            EXPECT_EQ(info.pos.x, 1.0f);
            EXPECT_EQ(info.size.y, 4.0f);
        }
    }
}
