// The effect generator's own decisions: which pictures go into which shared
// bitmaps file, which pictures a shipped effect wastes, and the catalogue
// entries it writes.
#if defined(ZD_HAVE_EFFECTGEN)

#include "BitmapsWriter.h"
#include "Catalogue.h"
#include "EffectDescription.h"
#include "particles/BitmapsFile.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

namespace
{

using effectgen::parseEffect;

// One effect whose pictures are given as "picture" blocks without their
// "end"; every picture gets a layer so the effect is a complete one.
std::string effectWith(const std::string& name, const std::vector<std::string>& pictures,
                       const std::string& version = "0x28000")
{
    std::string text = "effect " + name + "\nversion " + version + "\n";
    for (size_t i = 0; i < pictures.size(); ++i)
        text += pictures[i] + "\nid " + std::to_string(i + 1) + "\nend\n";
    text += "emitter " + name + "\n";
    for (size_t i = 0; i < pictures.size(); ++i)
        text += "layer l" + std::to_string(i) + "\npicture " + std::to_string(i + 1) + "\nend\n";
    return text + "end\n";
}

// Numbers written with a decimal comma, as some desktops' locales do.
class cDecimalComma : public std::numpunct<char>
{
  protected:
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(EffectGenSharedBitmaps, PicturesJoinTheFileTheyNameOncePerName)
{
    effectgen::cSharedBitmaps shared;
    // Two effects share "mote" in the menus' file; each adds one picture of
    // its own; "halo" goes to another file; an older file version cannot
    // refer to a shared file, so its picture stays embedded.
    shared.add(parseEffect(effectWith("a", {"picture mote\natlas fx/menu.bin\nimage dot 8",
                                            "picture glow\natlas fx/menu.bin\n"
                                            "image ring 16\nframes 2"})));
    shared.add(parseEffect(effectWith("b", {"picture mote\natlas fx/menu.bin\nimage dot 8",
                                            "picture halo\natlas fx/battle.bin\nimage dot 4",
                                            "picture spark\natlas fx/menu.bin\nimage spark 8"})));
    shared.add(
        parseEffect(effectWith("c", {"picture old\natlas fx/menu.bin\nimage dot 8"}, "0x27000")));
    shared.add(parseEffect(effectWith("d", {"picture plain\nimage dot 8"})));

    EXPECT_EQ(shared.imageNames("fx/menu.bin"),
              (std::vector<std::string>{"glow", "mote", "spark"}));
    EXPECT_EQ(shared.imageNames("fx/battle.bin"), (std::vector<std::string>{"halo"}));
    const auto files = shared.write();
    ASSERT_EQ(files.size(), 2u);
    // Read back as the game reads it: every image by name, with its frames.
    BlazeParticles::BlazeBitmapsFile menu("fx/menu.bin", nullptr);
    const std::vector<uint8_t>& bytes = files.at("fx/menu.bin");
    ASSERT_TRUE(menu.Load(bytes.data(), bytes.size()));
    EXPECT_EQ(menu.GetFrameCount("mote"), 1);
    EXPECT_EQ(menu.GetFrameCount("glow"), 2);
    EXPECT_EQ(menu.GetFrameCount("spark"), 1);
    EXPECT_EQ(menu.GetFrameCount("old"), 0);
    EXPECT_EQ(menu.GetFrameCount("plain"), 0);
}

TEST(EffectGenSharedBitmaps, ClashingPicturesAndPathsOutsideTheDataFolderAreRefused)
{
    effectgen::cSharedBitmaps shared;
    shared.add(parseEffect(effectWith("a", {"picture mote\natlas fx.bin\nimage dot 8"})));
    // The same name in the same file must be the same picture...
    for (const char* other :
         {"picture mote\natlas fx.bin\nimage dot 16", "picture mote\natlas fx.bin\nimage star 8",
          "picture mote\natlas fx.bin\nimage dot 8\ncolor 255 0 0"}) {
        SCOPED_TRACE(other);
        try {
            shared.add(parseEffect(effectWith("b", {other})));
            ADD_FAILURE() << "a differently drawn picture was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("'mote'"), std::string::npos) << error.what();
        }
    }
    // ... but another file may hold another picture of that name.
    EXPECT_NO_THROW(
        shared.add(parseEffect(effectWith("c", {"picture mote\natlas other.bin\nimage dot 16"}))));
    EXPECT_EQ(shared.imageNames("fx.bin").size(), 1u);

    for (const char* path : {"/tmp/fx.bin", "../fx.bin", "fx/../../fx.bin", "fx//a.bin", "./fx.bin",
                             "fx\\a.bin", "fx/"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(effectgen::insideDataFolder(path));
        EXPECT_THROW(shared.add(parseEffect(
                         effectWith("e", {std::string("picture p\nimage dot 8\natlas ") + path}))),
                     std::runtime_error);
    }
    for (const char* path : {"fx.bin", "particles/menu_bitmaps.bin", "a.b/c..d"})
        EXPECT_TRUE(effectgen::insideDataFolder(path)) << path;
}

TEST(EffectGenDescriptions, PicturesNoLayerDrawsWithAreFound)
{
    const struct {
        const char* description;
        std::vector<std::string> unused;
    } cases[] = {
        {"effect e\npicture a\nid 1\nend\nemitter e\nlayer l\npicture 1\nend\nend\n", {}},
        // A sub-emitter's layer uses a picture too.
        {"effect e\npicture a\nid 1\nend\npicture b\nid 2\nend\nemitter e\nlayer l\npicture 1\n"
         "emitter s\nlayer m\npicture 2\nend\nend\nend\nend\n",
         {}},
        // A layer without picture uses none.
        {"effect e\npicture a\nid 1\nend\nemitter e\nlayer l\nend\nend\n", {"a"}},
        {"effect e\npicture a\nid 1\nend\npicture flash\nid 2\nend\nemitter e\nlayer l\n"
         "picture 1\nend\nend\n",
         {"flash"}},
        {"effect e\npicture a\nid 3\nend\nemitter e\nlayer l\npicture 1\nend\nend\n", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effectgen::unusedPictures(parseEffect(c.description)), c.unused) << c.description;
}

TEST(EffectGenCatalogue, EntriesCarryHowAnEffectPlaysAndWhere)
{
    const std::string plain = effectgen::catalogueEntry(parseEffect("effect spark\n"));
    EXPECT_EQ(plain, "<effect name=\"spark\" filename=\"particles/spark.blaze\" loop=\"1\"/>");
    // A decimal comma locale must not reach the file.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new cDecimalComma));
    const std::string full = effectgen::catalogueEntry(
        parseEffect("effect map\nloop -1\nperiod 2.7\nignore_pause 1\nwithout_acceleration 1\n"
                    "position 480.5 -20\noffset 28 -3.5\n"));
    std::locale::global(previous);
    EXPECT_EQ(full, "<effect name=\"map\" filename=\"particles/map.blaze\" loop=\"-1\" "
                    "period=\"2\" ignore_game_pause=\"1\" without_acceleration=\"1\" "
                    "position=\"480.5 -20\" offset=\"28 -3.5\"/>");
    const std::string document = effectgen::catalogueDocument({plain, full});
    EXPECT_NE(document.find("<particles max_particles=\"6000\">\n    " + plain + "\n    " + full),
              std::string::npos)
        << document;
}

#endif
