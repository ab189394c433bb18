// A picture moved from an effect file into a shared bitmaps file keeps its
// size on screen: the reader sizes every shared frame 64 units along its
// longer side, so the generator scales the size keys of the layers that draw
// such a picture to make up for it.
#include "particles/BitmapsFile.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#if defined(ZD_HAVE_EFFECTGEN)
#include "BitmapsWriter.h"

using namespace BlazeParticles;
using particletest::sVertex;

namespace
{

// The four corners of the one particle the description's first layer shows,
// drawn after one step from the effect written in that file version; the
// picture's frames are embedded, or come from the shared file the generator
// writes for the description.
std::vector<sVertex> drawnQuad(const std::string& description, bool shared,
                               uint32_t version = 0x28000)
{
    const effectgen::sEffect effect = effectgen::parseEffect(description);
    effectgen::cSharedBitmaps atlases;
    atlases.add(effect);
    const auto files = atlases.write();
    particletest::sKit kit;
    BlazeBitmapsFileLoader loader(kit.device.get(),
                                  [&](const char* name, std::vector<uint8_t>& out) {
                                      const auto found = files.find(name);
                                      if (found == files.end())
                                          return false;
                                      out = found->second;
                                      return true;
                                  });
    kit.library->InitGraphics(kit.device.get(), &loader);
    EXPECT_EQ(files.size(), shared ? 1u : 0u);
    SeedRandom(5);
    auto file = kit.load(effectgen::writeBlaze(effect, version));
    file->CreateTextures();
    auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
    emitter->Move(0.0f, 0.02f, 300.0f, 200.0f, 0.0f, true);
    emitter->Render();
    kit.library->Flush();
    std::vector<sVertex> corners;
    if (kit.gpu->draws().size() != 1)
        return corners;
    const auto& bytes = kit.gpu->draws()[0].vertices;
    // Corners 0, 2, 3 then 0, 1, 2 of the quad.
    for (const size_t index : {size_t(0), size_t(4), size_t(1), size_t(2)}) {
        sVertex v;
        std::memcpy(&v, bytes.data() + index * sizeof v, sizeof v);
        corners.push_back(v);
    }
    return corners;
}

std::string effectText(const std::string& pictureLines, const std::string& layerLines)
{
    return "effect e\npicture p\nid 1\nimage dot 16\n" + pictureLines +
           "end\nemitter e\nlayer l\npicture 1\nburst 1\nlife 500\nrotation angle\n" + layerLines +
           "end\nend\n";
}

} // namespace

TEST(SharedPictureSize, APictureDrawsAlikeEmbeddedAndFromASharedFile)
{
    const struct {
        const char* picture;
        const char* layer;
        // The quad's extent from its centre, from the picture's size and the
        // layer's size keys.
        float halfWidth, halfHeight;
    } cases[] = {
        {"size 10 10\n", "", 10.0f, 10.0f},
        {"size 24 24\n", "size 0.5\n", 12.0f, 12.0f},
        {"size 40 40\n", "size 0.5\nsize_life 0.5\n", 10.0f, 10.0f},
        // Width and height apart: the height keys scale by the height.
        {"size 30 6\n", "uniform_size 0\nsize 1\nheight 2\n", 30.0f, 12.0f},
        {"size 64 64\n", "size 0.25\n", 16.0f, 16.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + c.layer);
        const std::string embedded = effectText(c.picture, c.layer);
        const std::string fromAtlas =
            effectText(std::string(c.picture) + "atlas fx.bin\n", c.layer);
        const std::vector<sVertex> own = drawnQuad(embedded, false);
        const std::vector<sVertex> atlas = drawnQuad(fromAtlas, true);
        ASSERT_EQ(own.size(), 4u);
        ASSERT_EQ(atlas.size(), 4u);
        EXPECT_NEAR(own[0].x, 300.0f - c.halfWidth, 1e-3f);
        EXPECT_NEAR(own[0].y, 200.0f - c.halfHeight, 1e-3f);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(atlas[i].x, own[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(atlas[i].y, own[i].y, 1e-3f) << "corner " << i;
        }
        // The shared picture is a part of its atlas, the embedded one all of
        // its own texture.
        EXPECT_FLOAT_EQ(own[2].u, 1.0f);
        EXPECT_LT(atlas[2].u, 1.0f);
    }
}

TEST(SharedPictureSize, AnOblongSharedPictureCannotBeDrawnAtUniformSize)
{
    const effectgen::sEffect effect =
        effectgen::parseEffect(effectText("size 30 6\natlas fx.bin\n", ""));
    EXPECT_THROW(effectgen::writeBlaze(effect, 0x28000), std::runtime_error);
    // An older file embeds the picture and keeps its shape: 30 by 6 around
    // the particle's centre, five times as wide as high.
    EXPECT_NO_THROW(effectgen::writeBlaze(effect, 0x27000));
    const std::vector<sVertex> quad =
        drawnQuad(effectText("size 30 6\natlas fx.bin\n", ""), true, 0x27000);
    ASSERT_EQ(quad.size(), 4u);
    float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
    for (const sVertex& v : quad) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minX, 300.0f - 30.0f, 1e-3f);
    EXPECT_NEAR(maxX, 300.0f + 30.0f, 1e-3f);
    EXPECT_NEAR(minY, 200.0f - 6.0f, 1e-3f);
    EXPECT_NEAR(maxY, 200.0f + 6.0f, 1e-3f);
}

#endif
