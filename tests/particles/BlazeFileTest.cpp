// Reading effect files: every file version written by the effect generator
// reads back with the same records; damaged files are refused with a logged
// error and never crash.
#include "particles/BlazeFile.h"
#include "particles/ParticleLibrary.h"
#include "particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#if defined(ZD_HAVE_EFFECTGEN)

using namespace BlazeParticles;
using particletest::blazeBytes;

namespace
{

// Distinct values everywhere, so a field read from the wrong place shows.
const char* const kRichEffect = R"(
effect rich
picture star
  id 7
  image star 8
  frames 3
  size 12 6
  speed 4
  loops 2
  reverse 1
  pingpong 1
  random_start 1
end
picture unused
  id 9
  image dot 4
end
emitter first
  color 0.1 0.2 0.3 0.4
  shape filled_ellipse
  points 3
  rows 2
  regular 1
  two_way 1 0
  velocity 5 6
  3d 1
  stored_value 42
  spread 0:1 10:2 smooth
  shape_width 30
  shape_height 20
  mesh_spin_scale 0.25
  layer glow
    picture 7
    additive 0
    source_alpha 0
    rotation angle
    angle 45
    flip 1 0
    burst 9
    immortal 1
    random_spin_sign 1
    uniform_size 0
    newest_first 1
    follow 0.5
    orientation 2
    local_angles 0.1 0.2 0.3
    hot_spot 0.25 -0.5
    gradient 0:1,0,0,1 0.5:0,1,0,0.5 1:0,0,1,0 repeat 3 random
    life 77
    height 3
    height_var 0.2
    height_life 0:1 1:2
    visibility_var 0.3
    collider_life 0.9
    mesh_spin_life 0.8
    emitter child
      spawn_time 1
      layer spark
        life 10
        emitter grandchild
          layer dust
            life 5
          end
        end
      end
    end
  end
end
emitter second
  layer plain
  end
end
)";

} // namespace

TEST(BlazeFile, EveryVersionReadsBackTheWrittenRecords)
{
    // Each version is written by the generator from the same description and then read back.
    // Fields that a version's file lacks are checked against what the reader fills in instead.
    for (uint32_t version : {0x24000u, 0x25000u, 0x26000u, 0x27000u, 0x28000u}) {
        SCOPED_TRACE(version);
        particletest::sKit kit;
        auto loaded = kit.load(blazeBytes(kRichEffect, version));
        auto& file = static_cast<CBlazeFile&>(*loaded);
        ASSERT_EQ(file.GetNumEmitters(), 2);
        ASSERT_NE(file.FindEmitter("second"), nullptr);
        EXPECT_EQ(file.FindEmitter("secon"), nullptr);
        // Lookups match whole names only, and emitter indexes run 0..1 here, so index 2 finds
        // nothing.
        EXPECT_EQ(file.GetEmitter(2), nullptr);

        const CBlazeParticleEmitterPrototype& p = file.GetPrototype(0);
        EXPECT_EQ(p.m_name, "first");
        EXPECT_FLOAT_EQ(p.m_color[2], 0.3f);
        EXPECT_EQ(p.m_shape, kShapeFilledEllipse);
        EXPECT_EQ(p.m_points, 3);
        // Files before 0x25000 carry no rows, shape height or random start. For them rows reads 3,
        // the shape height repeats the shape width of 30, and random start stays false.
        EXPECT_EQ(p.m_rows, version >= 0x25000 ? 2 : 3);
        EXPECT_TRUE(p.m_regularPoints);
        EXPECT_TRUE(p.m_twoWayA);
        EXPECT_FALSE(p.m_twoWayB);
        EXPECT_FLOAT_EQ(p.m_velocity[0], 5.0f);
        EXPECT_FLOAT_EQ(p.m_velocity[1], 6.0f);
        EXPECT_TRUE(p.m_3D);
        EXPECT_FLOAT_EQ(p.m_storedValue, 42.0f);
        EXPECT_TRUE(p.m_lists[kEmSpread].IsSmooth());
        // Spread has keys 1 at time 0 and 2 at time 10; at time 5, halfway, it reads 1.5.
        EXPECT_FLOAT_EQ(p.m_lists[kEmSpread].Evaluate(5), 1.5f);
        EXPECT_FLOAT_EQ(p.m_lists[kEmShapeWidth].Evaluate(0), 30.0f);
        EXPECT_FLOAT_EQ(p.m_lists[kEmShapeHeight].Evaluate(0), version >= 0x25000 ? 20.0f : 30.0f);
        EXPECT_FLOAT_EQ(p.m_lists[kEmMeshSpinScale].Evaluate(0), 0.25f);

        ASSERT_EQ(p.m_layers.size(), 1u);
        const CBlazeParticleLayer& l = *p.m_layers[0];
        EXPECT_EQ(l.m_name, "glow");
        ASSERT_NE(l.m_pShape, nullptr);
        EXPECT_EQ(l.m_pShape->m_id, 7);
        EXPECT_FALSE(l.m_additive);
        EXPECT_FALSE(l.m_sourceAlpha);
        EXPECT_EQ(l.m_rotationMode, kRotationAngle);
        EXPECT_EQ(l.m_angle, 45);
        EXPECT_TRUE(l.m_flipU);
        EXPECT_FALSE(l.m_flipV);
        EXPECT_TRUE(l.m_burst);
        EXPECT_EQ(l.m_burstCount, 9);
        EXPECT_TRUE(l.m_immortal);
        EXPECT_TRUE(l.m_randomSpinSign);
        // random_orbit_sign is never set in the description, so it reads false, unlike
        // random_spin_sign.
        EXPECT_FALSE(l.m_randomOrbitSign);
        EXPECT_FALSE(l.m_uniformSize);
        EXPECT_TRUE(l.m_newestFirst);
        EXPECT_FLOAT_EQ(l.m_followEmitter, 0.5f);
        EXPECT_EQ(l.m_OrientationType, 2);
        EXPECT_FLOAT_EQ(l.m_localAngles[2], 0.3f);
        EXPECT_FLOAT_EQ(l.m_hotSpotX, 0.25f);
        EXPECT_FLOAT_EQ(l.m_hotSpotY, -0.5f);
        EXPECT_EQ(l.m_gradient.GetCount(), 3);
        EXPECT_EQ(l.m_gradient.GetRepeat(), 3);
        EXPECT_TRUE(l.m_gradient.IsRandomPick());
        EXPECT_FLOAT_EQ(l.m_lists[kLyLife].Evaluate(0), 77.0f);
        // Older files have no height lists (copies of the size lists) and no
        // visibility variation (a single 0).
        EXPECT_FLOAT_EQ(l.m_lists[kLyHeight].Evaluate(0), version >= 0x26000 ? 3.0f : 1.0f);
        EXPECT_FLOAT_EQ(l.m_lists[kLyHeightVar].Evaluate(0), version >= 0x26000 ? 0.2f : 0.0f);
        EXPECT_FLOAT_EQ(l.m_lists[kLyHeightLife].Evaluate(1), version >= 0x26000 ? 2.0f : 1.0f);
        EXPECT_FLOAT_EQ(l.m_lists[kLyVisibilityVar].Evaluate(0), version >= 0x27000 ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(l.m_lists[kLyColliderLife].Evaluate(0), 0.9f);
        EXPECT_FLOAT_EQ(l.m_lists[kLyMeshSpinLife].Evaluate(0), 0.8f);

        ASSERT_EQ(l.m_subEmitters.size(), 1u);
        const CBlazeParticleEmitterPrototype& child = *l.m_subEmitters[0];
        EXPECT_EQ(child.m_name, "child");
        // A sub-emitter keeps its spawn time and a pointer back to the layer that holds it. The
        // grandchild sits two levels below the file-level prototype.
        EXPECT_EQ(child.m_subEmitterSpawnTime, 1);
        EXPECT_EQ(child.m_pParentLayer, &l);
        // A sub-emitter answers 3D with its file-level prototype's flag.
        EXPECT_TRUE(child.IsTop3D());
        EXPECT_EQ(child.m_layers[0]->m_subEmitters[0]->m_name, "grandchild");

        // Shapes are found by the id given in the description: 7 and 9 here.
        const CBlazeParticleShape& star = *file.FindShape(7);
        EXPECT_EQ(star.m_name, "star");
        EXPECT_EQ(star.m_frames.size(), 3u);
        EXPECT_FLOAT_EQ(star.m_frames[1].m_width, 12.0f);
        EXPECT_FLOAT_EQ(star.m_frames[1].m_height, 6.0f);
        EXPECT_FLOAT_EQ(star.m_speed, 4.0f);
        EXPECT_EQ(star.m_loops, 2);
        EXPECT_TRUE(star.m_reverse);
        EXPECT_TRUE(star.m_pingPong);
        EXPECT_EQ(star.m_randomStart, version >= 0x25000);
        // A shape no layer uses keeps its name and id but no frames.
        const CBlazeParticleShape& unused = *file.FindShape(9);
        EXPECT_EQ(unused.m_name, "unused");
        EXPECT_TRUE(unused.m_frames.empty());
    }
}

TEST(BlazeFile, TexturesAreMadeFromTheEmbeddedPictures)
{
    particletest::sKit kit;
    auto loaded = kit.load(blazeBytes(kRichEffect));
    auto& file = static_cast<CBlazeFile&>(*loaded);
    // CreateTextures gives each of star's 3 frames a texture from its embedded picture, and
    // ReleaseTextures sets them back to null.
    file.CreateTextures();
    const CBlazeParticleShape& star = *file.FindShape(7);
    for (const CBlazeParticleShapeFrame& frame : star.m_frames)
        EXPECT_NE(frame.GetTexture(), nullptr);
    file.ReleaseTextures();
    EXPECT_EQ(star.m_frames[0].GetTexture(), nullptr);
}

TEST(BlazeFile, IdAndVersionAreChecked)
{
    // The smallest description loaded here: one emitter with one layer.
    const std::string one = "effect e\nemitter e\nlayer l\nend\nend\n";
    particletest::sKit kit;
    // Loads the bytes expecting a CBlazeException with exactly that text; if the file is accepted,
    // the test fails.
    auto expectRefused = [&](std::vector<uint8_t> bytes, const std::string& message) {
        try {
            kit.load(bytes);
            ADD_FAILURE() << "accepted; expected " << message;
        } catch (const CBlazeException& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    };
    std::vector<uint8_t> bytes = blazeBytes(one);
    // The first byte is part of the file ID, so changing it fails the ID check.
    bytes[0] = 'X';
    expectRefused(bytes, "Invalid .blaze file ID");
    bytes = blazeBytes(one, 0x24000);
    // Bytes 4 and 5 are the version's two low bytes, stored low byte first. Here 0x24000 becomes
    // 0x23FFF, one below the oldest version accepted; below, 0x28000 becomes 0x28001, one above
    // the newest.
    bytes[4] = 0xFF;
    bytes[5] = 0x3F;
    expectRefused(bytes, "File was saved using old Blaze editor. Please, update this .blaze file.");
    bytes = blazeBytes(one, 0x28000);
    bytes[4] = 0x01;
    expectRefused(bytes, "File was saved using new Blaze editor. Please, make sure your are using "
                         "SDK from the same distribution.");
    // The oldest and newest versions themselves load.
    EXPECT_NO_THROW(kit.load(blazeBytes(one, 0x24000)));
    EXPECT_NO_THROW(kit.load(blazeBytes(one, 0x28000)));

    try {
        // A version newer than the kit's own is refused, and the message names both.
        CreateParticleLibrary(0x10110, 2);
        ADD_FAILURE() << "a newer kit version was accepted";
    } catch (const CBlazeException& error) {
        EXPECT_STREQ(error.what(),
                     "Incompatible Blaze.dll and SDK version (DLL = 1.1.16, SDK = 1.1.15)");
    }
}

TEST(BlazeFile, ByPathTheFileMustEndWhereItsContentEnds)
{
    particletest::sKit kit;
    std::vector<uint8_t> bytes = blazeBytes("effect e\nemitter e\nlayer l\nend\nend\n");
    // The process id in the name keeps parallel test runs from sharing the file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("zd_blaze_" + std::to_string(::getpid()) + ".blaze");
    auto write = [&](const std::vector<uint8_t>& content) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    };
    write(bytes);
    EXPECT_NE(kit.library->LoadBlazeFile(path.string().c_str()), nullptr);
    // One byte past the content: loaded by path, the file is refused and an "(EE)" message is
    // logged. ClearMessages runs first so the last message is this one.
    bytes.push_back(0);
    write(bytes);
    ClearMessages();
    try {
        kit.library->LoadBlazeFile(path.string().c_str());
        ADD_FAILURE() << "a trailing byte was accepted";
    } catch (const CBlazeException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Invalid or corrupted .blaze file '" + path.string() + "'");
    }
    ASSERT_FALSE(GetMessages().empty());
    EXPECT_NE(GetMessages().back().find("(EE)"), std::string::npos);
    // The same bytes from a stream are read up to the file's end.
    EXPECT_NE(kit.load(bytes), nullptr);
    // Once the file is removed, loading by path throws as well.
    std::filesystem::remove(path);
    EXPECT_THROW(kit.library->LoadBlazeFile(path.string().c_str()), CBlazeException);
}

TEST(BlazeFile, EveryTruncationIsRefusedCleanly)
{
    particletest::sKit kit;
    const std::vector<uint8_t> bytes = blazeBytes(R"(
effect e
picture p
  image dot 2
end
emitter e
  layer l
    picture 1
    emitter sub
      layer s
      end
    end
  end
end
)");
    // Every prefix, from empty to one byte short, must throw. The description has a picture, a
    // layer using it and a sub-emitter, so the cuts land inside each kind of record.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_THROW(kit.load(part), CBlazeException) << length;
    }
    EXPECT_NO_THROW(kit.load(bytes));
}

TEST(BlazeFile, ValuesTheSimulationCannotRunAreRefused)
{
    // An emitter whose layer carries sub-emitters nested this deep.
    auto nested = [](int levels) {
        // Builds levels + 1 emitters, each inside the previous one's layer: the top emitter plus
        // levels of sub-emitters, closed by two ends per emitter. nested(5) has 5 levels of
        // sub-emitters, one more than the 4 accepted.
        std::string text = "effect e\n";
        for (int i = 0; i <= levels; ++i)
            text += "emitter e" + std::to_string(i) + "\nlayer l\n";
        for (int i = 0; i <= levels; ++i)
            text += "end\nend\n";
        return text;
    };
    const std::string deep = nested(5);
    const struct {
        const char* description;
        const char* message;
    } cases[] = {
        {"effect e\nemitter e\npoints 0\nlayer l\nend\nend\n", "Emitter with 0 points"},
        {"effect e\nemitter e\nrows 0\nlayer l\nend\nend\n", "Emitter with 0 rows"},
        {"effect e\nemitter e\nshape 5\nlayer l\nend\nend\n", "Emission shape 5 outside 0 .. 4"},
        {"effect e\nemitter e\nshape -1\nlayer l\nend\nend\n", "Emission shape -1 outside 0 .. 4"},
        {"effect e\nemitter e\nlayer l\nburst 1000000\nend\nend\n", "Burst count"},
        {"effect e\n", "The file holds no emitter"},
        {deep.c_str(), "Sub-emitters nested deeper than 4 levels"},
    };
    particletest::sKit kit;
    // Each expected message only needs to occur within the error text, not to equal it.
    for (const auto& c : cases) {
        try {
            kit.load(blazeBytes(c.description));
            ADD_FAILURE() << "accepted: " << c.description;
        } catch (const CBlazeException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Four levels of sub-emitters are fine.
    EXPECT_NO_THROW(kit.load(blazeBytes(nested(4))));
}

TEST(BlazeFile, AnEmitterThatCannotBeMadeByItsOwnNameIsRefused)
{
    // There are two emitters so that a bad name is tried at both index 0 and index 1.
    const std::string twoEmitters = "effect e\nemitter hit_spark\nlayer l\nend\nend\n"
                                    "emitter smoke\nlayer l\nend\nend\n";
    const struct {
        size_t emitter;
        std::string name;
        const char* message;
    } refused[] = {
        {0, std::string("hit\0spark", 9), "The name of emitter 'hit...' holds a zero byte"},
        {1, std::string("smoke\0", 6), "The name of emitter 'smoke...' holds a zero byte"},
        {0, std::string("\0", 1), "The name of emitter '...' holds a zero byte"},
    };
    particletest::sKit kit;
    // Each file gives the chosen emitter the odd name. The error shows that name cut at its first
    // zero byte and followed by "...".
    for (const auto& c : refused) {
        try {
            kit.load(particletest::blazeBytesNamed(twoEmitters, c.emitter, c.name));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const CBlazeException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // The same file with both names whole makes each emitter by its name.
    auto file = kit.load(blazeBytes(twoEmitters));
    ASSERT_EQ(file->GetNumEmitters(), 2);
    // GetName and FindEmitter must lead back to the same emitter for each index.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(file->FindEmitter(file->GetEmitter(i)->GetName()), file->GetEmitter(i)) << i;
    // An empty name is handed out as null, and null finds it again.
    for (size_t emitter : {0u, 1u}) {
        SCOPED_TRACE(emitter);
        std::unique_ptr<IBlazeFile> unnamed;
        ASSERT_NO_THROW(unnamed =
                            kit.load(particletest::blazeBytesNamed(twoEmitters, emitter, "")));
        // With an empty name, GetName returns null, and both null and "" find that emitter while
        // the other emitter's name does not. CreateEmitter(nullptr) still makes an emitter from
        // it.
        IBlazeParticleEmitterPrototype* const prototype = unnamed->GetEmitter(int(emitter));
        EXPECT_EQ(prototype->GetName(), nullptr);
        EXPECT_EQ(unnamed->FindEmitter(nullptr), prototype);
        EXPECT_EQ(unnamed->FindEmitter(""), prototype);
        EXPECT_NE(unnamed->FindEmitter(emitter == 0 ? "smoke" : "hit_spark"), prototype);
        EXPECT_NE(unnamed->CreateEmitter(nullptr), nullptr);
    }
}

TEST(BlazeFile, ZeroKeyListsAndHugeCountsAreRefused)
{
    particletest::sKit kit;
    const std::vector<uint8_t> good = blazeBytes("effect e\nemitter e\nlayer l\nend\nend\n");
    // The first emitter key list's count sits right after the mesh section
    // and the shape and emitter counts: offset 8 + 16 + 4 + 4.
    const size_t firstCount = 32;
    // The byte at that offset must be 1, this file's key count, or the offset no longer points at
    // the count.
    ASSERT_EQ(good[firstCount], 1);
    // A count of 0 is refused, and so are counts of 2^32 - 1 and 2^28, which the file's bytes
    // cannot hold.
    for (const uint32_t count : {0u, 0xFFFFFFFFu, 0x10000000u}) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i)
            bad[firstCount + size_t(i)] = uint8_t(count >> (8 * i));
        EXPECT_THROW(kit.load(bad), CBlazeException) << count;
    }
    // A mesh bitmap count of 2^32 - 1.
    std::vector<uint8_t> bad = good;
    // Bytes 8..11 are the mesh bitmap count, the first field after the 8 bytes of ID and version.
    for (int i = 0; i < 4; ++i)
        bad[8 + size_t(i)] = 0xFF;
    EXPECT_THROW(kit.load(bad), CBlazeException);
}

TEST(BlazeFile, CreateEmitterByUnknownNameThrows)
{
    particletest::sKit kit;
    auto file = kit.load(blazeBytes("effect e\nemitter spark\nlayer l\nend\nend\n"));
    // A known name makes an emitter. "sparks", which only extends "spark", is not found, and the
    // call throws.
    EXPECT_NE(file->CreateEmitter("spark"), nullptr);
    try {
        file->CreateEmitter("sparks");
        ADD_FAILURE() << "an unknown emitter was made";
    } catch (const CBlazeException& error) {
        EXPECT_STREQ(error.what(), "Unable to find Blaze emitter 'sparks'");
    }
}

TEST(BlazeShape, FrameIndexFollowsSpeedPingPongLoopsAndReverse)
{
    // At speed 5 each frame lasts 0.2 s. The ages 0.2i + 0.01 sit just past each step boundary,
    // giving step i, and ping-pong runs 0..3 and back down over a cycle of 6 steps.
    CBlazeParticleShape shape(nullptr);
    shape.m_frames.resize(4);
    shape.m_speed = 5.0f;
    shape.m_pingPong = true;
    const int pingPong[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shape.GetFrameIndex(0.2f * float(i) + 0.01f, 0), pingPong[i]) << i;
    shape.m_pingPong = false;
    // One loop is 4 steps. Age 0.61 is step 3, so frame 3; from step 4 (age 0.81) the loop is
    // spent and frame 0 shows, as it still does at 1.41.
    shape.m_loops = 1;
    EXPECT_EQ(shape.GetFrameIndex(0.61f, 0), 3);
    EXPECT_EQ(shape.GetFrameIndex(0.81f, 0), 0);
    EXPECT_EQ(shape.GetFrameIndex(1.41f, 0), 0);
    shape.m_loops = 0;
    // Reverse counts down from the last frame: step 1 at age 0.21 gives 3 - 1 = 2.
    shape.m_reverse = true;
    EXPECT_EQ(shape.GetFrameIndex(0.21f, 0), 2);
    // Speed 0 holds the start frame. A start of 9 with 4 frames gives the last frame, 3.
    shape.m_speed = 0.0f;
    EXPECT_EQ(shape.GetFrameIndex(9.0f, 2), 2);
    EXPECT_EQ(shape.GetFrameIndex(9.0f, 9), 3);
    shape.m_frames.resize(1);
    EXPECT_EQ(shape.GetFrameIndex(3.0f, 0), 0);
}

TEST(BlazeShape, FrameIndexAroundEachCycleAndForVeryOldParticles)
{
    // Each case sets the frame count, speed, ping-pong, reverse, loops and start frame, then the
    // age t and the frame expected.
    struct sCase {
        int frames;
        float speed;
        bool pingPong;
        bool reverse;
        int loops;
        int start;
        float t;
        int expected;
    };
    // Ages of 2^31 and 2^32 seconds and more take the frame count past what
    // 32 bits hold, signed and unsigned.
    const sCase cases[] = {
        {4, 1.0f, false, false, 0, 0, 3.5f, 3},
        {4, 1.0f, false, false, 0, 0, 4.0f, 0},
        {4, 1.0f, false, false, 0, 3, 1.0f, 0},
        {3, 2.5f, false, false, 0, 0, 1.0f, 2},
        {3, 2.5f, false, false, 0, 0, 1.2f, 0},
        {5, 1.0f, false, false, 3, 0, 14.0f, 4},
        {5, 1.0f, false, false, 3, 0, 15.0f, 0},
        {5, 1.0f, false, true, 3, 0, 14.0f, 0},
        {5, 1.0f, false, true, 0, 0, 16.0f, 3},
        {4, 1.0f, true, false, 0, 0, 3.0f, 3},
        {4, 1.0f, true, false, 0, 0, 4.0f, 2},
        {4, 1.0f, true, false, 2, 0, 5.0f, 1},
        {4, 1.0f, true, false, 1, 0, 6.0f, 0},
        {4, 1.0f, false, false, 0, 3, 4294967040.0f, 3},
        {4, 1.0f, false, false, 0, 1, 4294967296.0f, 1},
        {4, 1.0f, false, true, 0, 1, 4294967296.0f, 2},
        {4, 1.0f, true, false, 0, 2, 2147483648.0f, 2},
        {4, 1.0f, true, false, 0, 0, 4294967296.0f, 2},
        {5, 1.0f, false, false, 0, 3, 8589934592.0f, 0},
        {4, 1.0f, false, false, 1, 0, 4294967296.0f, 0},
        // Around a billion steps, and ages before birth, which count none.
        {5, 1.0f, false, false, 0, 0, 999999936.0f, 1},
        {5, 1.0f, false, false, 0, 2, 999999936.0f, 3},
        {5, 1.0f, false, false, 0, 0, 1000000000.0f, 0},
        {5, 1.0f, false, false, 0, 0, 1000000064.0f, 4},
        {5, 1.0f, true, false, 0, 1, 999999936.0f, 1},
        {5, 1.0f, true, false, 0, 3, 1000000064.0f, 3},
        {4, 1.0f, false, false, 0, 1, -2.5f, 1},
        {4, -3.0f, false, false, 0, 2, 1.0f, 2},
        {4, 3.0f, false, false, 0, 0, 0.333f, 0},
        {4, 3.0f, false, false, 0, 0, 0.33333334f, 1},
    };
    // Some worked cases: 4 frames at speed 1 from start 3 reach step 4 at age 1 and wrap to frame
    // 0. 3 frames at speed 2.5 reach step 2 at age 1, and step 3 (frame 0) at 1.2. Ping-pong over
    // 4 frames repeats every 6 steps, so age 4 gives frame 2. A negative age or speed leaves the
    // start frame. 0.333 x 3 stays under one step, while 0.33333334 x 3 reaches it in float.
    for (const sCase& c : cases) {
        CBlazeParticleShape shape(nullptr);
        shape.m_frames.resize(size_t(c.frames));
        shape.m_speed = c.speed;
        shape.m_pingPong = c.pingPong;
        shape.m_reverse = c.reverse;
        shape.m_loops = c.loops;
        EXPECT_EQ(shape.GetFrameIndex(c.t, c.start), c.expected)
            << c.frames << " frames, speed " << c.speed << ", ping-pong " << c.pingPong
            << ", reverse " << c.reverse << ", loops " << c.loops << ", start " << c.start << ", t "
            << c.t;
    }
}

#endif
