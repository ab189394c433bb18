// Keyframe animations: reading the file (and refusing truncated, looping or
// out-of-range ones), blending keys with their axis lengths, wrapping time,
// evaluating once per time, resolving parents (also long chains) and
// applying the inverse bind poses.
#include "support/graphics/MeshTestFiles.h"

#include "graphics/Animation.h"
#include "graphics/MeshFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Engine;
using namespace meshTest;

namespace
{

template <class F> std::string thrownBy(F&& call)
{
    try {
        call();
    } catch (const char* text) {
        return text;
    }
    return "";
}

// Axis lengths pass through the engine's fast roots, good to a few thousandths.
void expectMatrix(const cMatrix4& expected, const cMatrix4& actual, float tolerance = 1e-2f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.m[r][c], actual.m[r][c], tolerance) << "row " << r << " col " << c;
}

cMatrix4 rotationZ(float radians, cVector3 position = {})
{
    float c = std::cos(radians), s = std::sin(radians);
    return cMatrix4(cVector3(c, s, 0), cVector3(-s, c, 0), cVector3(0, 0, 1), position);
}

const std::vector<cMatrix4> kNoBindPoses;

TEST(AnimationTest, KeysBlendElementByElementWithTheirAxisLengths)
{
    // From the identity at 0 to a quarter turn scaled by 3 and moved by
    // (4, 8, 0) at 1.
    cMatrix4 to = rotationZ(float(M_PI / 2)).scale(3.0f);
    to.m[3][0] = 4.0f;
    to.m[3][1] = 8.0f;
    to.m[3][3] = 1.0f;
    cAnimation animation("a.anim", animationFile(1.0f, {{-1, {{cMatrix4(), 0.0f}, {to, 1.0f}}}}));
    EXPECT_EQ(RESOURCE_ANIMATION, animation.getType());
    animation.evaluate(0.25f, &kNoBindPoses);
    ASSERT_EQ(1u, animation.getPoses().size());
    cMatrix4 pose = animation.getPoses()[0];
    // Three quarters of the first key, a quarter of the second, the rows then
    // scaled to 3/4 * 1 + 1/4 * 3 = 1.5.
    cMatrix4 blended = cMatrix4().scale(0.75f) + to.scale(0.25f);
    cVector3 row0(blended.m[0][0], blended.m[0][1], blended.m[0][2]);
    row0.setLength(1.5f);
    // The lengths come from the engine's fast roots, good to a few thousandths.
    EXPECT_NEAR(row0.x, pose.m[0][0], 1e-2f);
    EXPECT_NEAR(row0.y, pose.m[0][1], 1e-2f);
    EXPECT_NEAR(1.5f, pose.getAxisLengths().x, 1e-2f);
    EXPECT_NEAR(1.5f, pose.getAxisLengths().y, 1e-2f);
    EXPECT_NEAR(1.0f, pose.m[3][0], 1e-5f);
    EXPECT_NEAR(2.0f, pose.m[3][1], 1e-5f);

    // The time wraps into the duration, either way round.
    for (float t : {1.25f, -0.75f, 5.25f}) {
        SCOPED_TRACE(t);
        cAnimation again("a.anim", animationFile(1.0f, {{-1, {{cMatrix4(), 0.0f}, {to, 1.0f}}}}));
        again.evaluate(t, &kNoBindPoses);
        expectMatrix(pose, again.getPoses()[0]);
    }
}

TEST(AnimationTest, OutsideTheKeysTheNearestKeyHolds)
{
    cAnimation animation(
        "a.anim",
        animationFile(
            4.0f, {{-1, {{translation(1, 0, 0), 1.0f}, {translation(2, 0, 0), 2.0f}}}, {-1, {}}}));
    animation.evaluate(0.5f, &kNoBindPoses);
    expectMatrix(translation(1, 0, 0), animation.getPoses()[0]);
    // A track without keys is the identity.
    expectMatrix(cMatrix4(), animation.getPoses()[1]);
    animation.evaluate(3.0f, &kNoBindPoses);
    expectMatrix(translation(2, 0, 0), animation.getPoses()[0]);
}

TEST(AnimationTest, EvaluatesOncePerTimeAndNeedsBindPoses)
{
    const auto file = animationFile(1.0f, {{-1, {{translation(1, 0, 0), 0.0f}}}});
    const std::vector<cMatrix4> moved = {translation(1, 0, 0)};
    const std::vector<cMatrix4> still = {cMatrix4()};

    cAnimation animation("a.anim", file);
    animation.evaluate(0.5f, nullptr);
    // Without bind poses nothing is computed.
    expectMatrix(cMatrix4(), animation.getPoses()[0]);
    animation.evaluate(0.5f, &moved);
    expectMatrix(cMatrix4(), animation.getPoses()[0]);
    // The same time again computes nothing, so the other bind poses do not show.
    animation.evaluate(0.5f, &still);
    expectMatrix(cMatrix4(), animation.getPoses()[0]);
    // Beyond the duration the stored time is the wrapped one: every call computes.
    animation.evaluate(2.5f, &still);
    expectMatrix(translation(1, 0, 0), animation.getPoses()[0]);
    animation.evaluate(2.5f, &moved);
    expectMatrix(cMatrix4(), animation.getPoses()[0]);
}

TEST(AnimationTest, ParentsComeFirstAndBindPosesAreTakenOut)
{
    // Track 0 hangs below track 1, which comes later in the file.
    const cMatrix4 local0 = translation(1, 0, 0), local1 = rotationZ(float(M_PI / 2));
    const auto file = animationFile(
        1.0f,
        {{1, {{local0, 0.0f}}}, {-1, {{local1, 0.0f}}}, {-1, {{translation(0, 5, 0), 0.0f}}}});
    cAnimation animation("a.anim", file);
    animation.evaluate(0.0f, &kNoBindPoses);
    expectMatrix(local0 * local1, animation.getPoses()[0]);
    expectMatrix(local1, animation.getPoses()[1]);

    // Two bind poses for three tracks: the third keeps its root-space pose.
    const std::vector<cMatrix4> bind = {translation(3, 0, 0), scaling(2)};
    cAnimation skinned("a.anim", file);
    skinned.evaluate(0.0f, &bind);
    cMatrix4 inverse0 = bind[0];
    inverse0.inverse();
    expectMatrix(inverse0 * local0 * local1, skinned.getPoses()[0]);
    cMatrix4 inverse1 = bind[1];
    inverse1.inverse();
    expectMatrix(inverse1 * local1, skinned.getPoses()[1]);
    expectMatrix(translation(0, 5, 0), skinned.getPoses()[2]);
}

TEST(AnimationTest, LongParentChainsResolveWithoutDeepCalls)
{
    // Each track below the one before it, the last one moved by 1: the
    // first track's pose is the sum of all the moves above it.
    const int tracks = 50000;
    std::vector<sTrack> chain(tracks);
    for (int i = 0; i < tracks; ++i) {
        chain[size_t(i)].parent = i + 1 < tracks ? i + 1 : -1;
        if (i % 1000 == 0)
            chain[size_t(i)].keys = {{translation(1, 0, 0), 0.0f}};
    }
    cAnimation animation("a.anim", animationFile(1.0f, chain));
    animation.evaluate(0.0f, &kNoBindPoses);
    EXPECT_NEAR(50.0f, animation.getPoses()[0].m[3][0], 1e-3f);
    EXPECT_NEAR(1.0f, animation.getPoses()[49000].m[3][0], 1e-3f);
}

TEST(AnimationTest, MalformedFilesAreRefused)
{
    const cMatrix4 m;
    const auto good = animationFile(1.0f, {{-1, {{m, 0.0f}, {m, 1.0f}}}, {0, {{m, 0.0f}}}});
    const float nan = std::nanf("");
    struct sCase {
        const char* what;
        std::vector<uint8_t> file;
        const char* expected;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    auto withByte = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const sCase cases[] = {
        {"empty", {}, "Invalid resource format"},
        {"three bytes", {0x76, 0x72, 0x6F}, "Invalid resource format"},
        {"wrong magic", withByte(good, 0, 0), "Invalid resource format"},
        {"no duration", sBytes().u32(kMagic).u32(0).bytes, "Unexpected end of source"},
        {"no closing magic", cut(good, 4), "Unexpected end of source"},
        {"half a key", cut(good, 40), "Unexpected end of source"},
        {"wrong closing magic", withByte(good, good.size() - 1, 0), "Invalid resource format"},
        {"more tracks than bytes", sBytes().u32(kMagic).u32(0xFFFFFFFFu).f32(1).bytes,
         "Unexpected end of source"},
        {"more keys than bytes",
         sBytes().u32(kMagic).u32(1).f32(1).u32(0x40000000u).u32(0).u32(kMagic).bytes,
         "Unexpected end of source"},
        {"parent beyond the tracks", animationFile(1.0f, {{1, {}}}), "Invalid resource format"},
        {"parent below -1", animationFile(1.0f, {{-2, {}}}), "Invalid resource format"},
        {"own parent", animationFile(1.0f, {{0, {}}}), "Invalid resource format"},
        {"parent loop", animationFile(1.0f, {{-1, {}}, {2, {}}, {3, {}}, {1, {}}}),
         "Invalid resource format"},
        {"key time not a number", animationFile(1.0f, {{-1, {{m, nan}}}}),
         "Invalid resource format"},
        {"duration not a number", animationFile(nan, {}), "Invalid resource format"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(c.expected), thrownBy([&] { cAnimation("x.anim", c.file); }));
    }
    EXPECT_EQ("", thrownBy([&] { cAnimation("x.anim", good); }));
    cAnimation none("x.anim", animationFile(1.0f, {}));
    none.evaluate(0.5f, &kNoBindPoses);
    EXPECT_TRUE(none.getPoses().empty());
}

TEST(AnimationTest, FilesAreReadThroughTheReader)
{
    std::map<std::string, std::vector<uint8_t>> files = {
        {"walk.anim", animationFile(2.0f, {{-1, {{translation(0, 1, 0), 0.0f}}}})}};
    setMeshFileReader([&files](const std::string& name, std::vector<uint8_t>& bytes) {
        auto it = files.find(name);
        if (it == files.end())
            return false;
        bytes = it->second;
        return true;
    });
    cAnimation walk("walk.anim");
    EXPECT_FLOAT_EQ(2.0f, walk.getDuration());
    EXPECT_EQ(1u, walk.getTracks().size());
    EXPECT_EQ("Unexpected end of source", thrownBy([] { cAnimation("run.anim"); }));
    setMeshFileReader(nullptr);
}

TEST(AnimationTest, MutatedFilesNeverCrash)
{
    const cMatrix4 m = translation(1, 2, 3);
    const auto seed = animationFile(
        1.5f, {{-1, {{m, 0.0f}, {m, 1.0f}}}, {0, {{m, 0.5f}}}, {1, {}}, {-1, {{m, 0.0f}}}});
    const std::vector<cMatrix4> bind = {m, m};
    std::mt19937 random(11);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seed;
        for (int e = 1 + int(random() % 3); e > 0 && !bytes.empty(); --e) {
            size_t at = random() % bytes.size();
            if (random() % 4 == 0)
                bytes.resize(at);
            else
                bytes[at] = uint8_t(random());
        }
        try {
            cAnimation animation("x.anim", bytes);
            animation.evaluate(float(random() % 100) / 10.0f, &bind);
            ++loaded;
        } catch (const char*) {
        }
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
