// The recording device: the state it starts with, the checks every draw gets,
// and resources that outlive the device.
#include "GpuDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

using namespace Engine::platform::gpu;

namespace
{

struct sNullVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

TEST(NullDeviceTest, StartsWithTheDeviceDefaults)
{
    auto d = createNullDevice({64, 32, true, false});
    EXPECT_STREQ("null", d->backendName());
    EXPECT_EQ(uint32_t(kBlendOne), d->getRenderState(kRsSrcBlend));
    EXPECT_EQ(uint32_t(kBlendZero), d->getRenderState(kRsDestBlend));
    EXPECT_EQ(uint32_t(kCullCcw), d->getRenderState(kRsCullMode));
    EXPECT_EQ(uint32_t(kWriteAll), d->getRenderState(kRsColorWriteEnable));
    EXPECT_EQ(0xFFFFFFFFu, d->getRenderState(kRsStencilMask));
    EXPECT_EQ(uint32_t(kTopModulate), d->getTextureStageState(0, kTssColorOp));
    EXPECT_EQ(uint32_t(kTopDisable), d->getTextureStageState(1, kTssColorOp));
    EXPECT_EQ(kErrInvalidCall, d->setRenderState(kRenderStateCount, 1));
    EXPECT_EQ(kErrInvalidCall, d->setTextureStageState(2, kTssColorOp, 1));
}

TEST(NullDeviceTest, DrawsAreCheckedCountedAndRecorded)
{
    auto d = createNullDevice({64, 32, true, false});
    d->setCaptureVertices(true);
    d->setVertexFormat(kFvfQuad);
    sNullVertex v[4] = {
        {0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {0, 1, 0, 3, 0, 0}, {1, 1, 0, 4, 0, 0}};
    const uint16_t good[6] = {0, 1, 2, 1, 2, 3};
    const uint16_t outside[6] = {0, 1, 2, 1, 2, 4};
    EXPECT_EQ(kOk,
              d->drawIndexedPrimitiveUp(kPrimTriangleList, 0, 4, 2, good, v, sizeof(sNullVertex)));
    // An index beyond the vertices the caller vouched for is refused, not read.
    EXPECT_EQ(kErrInvalidCall, d->drawIndexedPrimitiveUp(kPrimTriangleList, 0, 4, 2, outside, v,
                                                         sizeof(sNullVertex)));
    EXPECT_EQ(kErrInvalidCall, d->drawPrimitiveUp(kPrimTriangleList, 0, v, sizeof(sNullVertex)));
    EXPECT_EQ(kOk, d->drawPrimitiveUp(kPrimTriangleStrip, 2, v, sizeof(sNullVertex)));
    EXPECT_EQ(2u, d->stats().drawCalls);
    EXPECT_EQ(4u, d->stats().primitives);
    ASSERT_EQ(2u, d->draws().size());
    const auto& first = d->draws()[0];
    ASSERT_EQ(6u * sizeof(sNullVertex), first.vertices.size());
    sNullVertex last;
    std::memcpy(&last, first.vertices.data() + 5 * sizeof(sNullVertex), sizeof last);
    EXPECT_EQ(4u, last.color);
    d->present();
    EXPECT_TRUE(d->draws().empty());
}

TEST(NullDeviceTest, BufferedDrawsStayInsideTheirBuffers)
{
    auto d = createNullDevice({64, 32, true, false});
    std::unique_ptr<iVertexBuffer> vb;
    ASSERT_EQ(kOk, d->createVertexBuffer(3 * sizeof(sNullVertex), kFvfQuad, true, vb));
    void* data = nullptr;
    ASSERT_EQ(kOk, vb->lock(0, 0, &data));
    EXPECT_EQ(kErrInvalidCall, vb->lock(0, 0, &data)) << "locked twice";
    vb->unlock();
    EXPECT_EQ(kErrInvalidCall, vb->lock(8, 3 * sizeof(sNullVertex), &data));
    d->setStreamSource(vb.get(), sizeof(sNullVertex));
    EXPECT_EQ(kOk, d->drawPrimitive(kPrimTriangleList, 0, 1));
    EXPECT_EQ(kErrInvalidCall, d->drawPrimitive(kPrimTriangleList, 1, 1));
    vb.reset();
    EXPECT_EQ(kErrInvalidCall, d->drawPrimitive(kPrimTriangleList, 0, 1))
        << "the stream was unbound";
}

// Indices are checked eight at a time and then one by one: a stray index is
// found in either part, at the first and last place of each, below the range
// or just past it, in user memory and in an index buffer.
TEST(NullDeviceTest, AStrayIndexAnywhereRefusesTheDraw)
{
    auto d = createNullDevice({64, 32, true, false});
    d->setVertexFormat(kFvfQuad);
    constexpr uint32_t kQuads = 5, kIndices = kQuads * 6, kMin = 3, kCount = 4 * kQuads;
    std::vector<sNullVertex> vertices(kMin + kCount, sNullVertex{0, 0, 0, 1, 0, 0});
    std::unique_ptr<iVertexBuffer> vb;
    ASSERT_EQ(kOk, d->createVertexBuffer(uint32_t(vertices.size() * sizeof(sNullVertex)), kFvfQuad,
                                         true, vb));
    d->setStreamSource(vb.get(), sizeof(sNullVertex));
    std::unique_ptr<iIndexBuffer> ib;
    ASSERT_EQ(kOk, d->createIndexBuffer(kIndices * 2, false, ib));
    // Up: the caller vouches for vertices kMin .. kMin + kCount - 1. Buffered:
    // the indices count from the base vertex kMin, kCount vertices remain.
    std::vector<uint16_t> up(kIndices), buffered(kIndices);
    for (uint32_t i = 0; i < kIndices; ++i) {
        buffered[i] = uint16_t(i % kCount);
        up[i] = uint16_t(kMin + buffered[i]);
    }
    auto drawUp = [&] {
        return d->drawIndexedPrimitiveUp(kPrimTriangleList, kMin, kCount, kIndices / 3, up.data(),
                                         vertices.data(), sizeof(sNullVertex));
    };
    auto drawBuffered = [&] {
        void* data = nullptr;
        EXPECT_EQ(kOk, ib->lock(0, 0, &data));
        std::memcpy(data, buffered.data(), kIndices * 2);
        ib->unlock();
        d->setIndices(ib.get(), kMin);
        return d->drawIndexedPrimitive(kPrimTriangleList, 0, kCount, 0, kIndices / 3);
    };
    ASSERT_EQ(kOk, drawUp());
    ASSERT_EQ(kOk, drawBuffered());
    const uint32_t places[] = {0, 7, 8, 15, 16, 23, 24, 29};
    for (const uint32_t at : places) {
        const uint16_t savedUp = up[at], savedBuffered = buffered[at];
        up[at] = kMin - 1;
        EXPECT_EQ(kErrInvalidCall, drawUp()) << "below the range at " << at;
        up[at] = kMin + kCount;
        EXPECT_EQ(kErrInvalidCall, drawUp()) << "past the range at " << at;
        buffered[at] = kCount;
        EXPECT_EQ(kErrInvalidCall, drawBuffered()) << "past the buffer at " << at;
        up[at] = kMin + kCount - 1;
        buffered[at] = kCount - 1;
        EXPECT_EQ(kOk, drawUp()) << "the last vertex at " << at;
        EXPECT_EQ(kOk, drawBuffered()) << "the last vertex at " << at;
        up[at] = savedUp;
        buffered[at] = savedBuffered;
    }
    EXPECT_EQ(2u + 2u * uint32_t(std::size(places)), d->stats().drawCalls);
}

// A draw from an index buffer reaches exactly as far as its largest index:
// with the base vertex raised until that index is the last vertex it draws,
// one more refuses it. Ranges from the buffer's start, ranges whose largest
// index rises above all before them and ranges that do not; drawn again
// after the indices changed under a new lock, and while still locked.
TEST(NullDeviceTest, EachIndexRangeReachesAsFarAsItsLargestIndex)
{
    auto d = createNullDevice({64, 32, true, false});
    d->setVertexFormat(kFvfQuad);
    constexpr uint32_t kVertices = 16;
    std::vector<sNullVertex> vertices(kVertices, sNullVertex{0, 0, 0, 1, 0, 0});
    std::unique_ptr<iVertexBuffer> vb;
    ASSERT_EQ(kOk, d->createVertexBuffer(uint32_t(vertices.size() * sizeof(sNullVertex)), kFvfQuad,
                                         true, vb));
    d->setStreamSource(vb.get(), sizeof(sNullVertex));
    std::vector<uint16_t> indices = {2, 0, 1, 7, 3, 5, 4, 4, 6, 1, 0, 2, 9, 8, 3};
    std::unique_ptr<iIndexBuffer> ib;
    ASSERT_EQ(kOk, d->createIndexBuffer(uint32_t(indices.size() * 2), false, ib));
    void* locked = nullptr;
    auto fill = [&](bool unlock) {
        if (locked == nullptr) {
            ASSERT_EQ(kOk, ib->lock(0, 0, &locked));
        }
        std::memcpy(locked, indices.data(), indices.size() * 2);
        if (unlock) {
            ib->unlock();
            locked = nullptr;
        }
    };
    // Every range of whole triangles, from each start.
    auto checkEveryRange = [&](const char* when) {
        for (uint32_t first = 0; first < indices.size(); first += 3) {
            for (uint32_t triangles = 1; first + 3 * triangles <= indices.size(); ++triangles) {
                const uint32_t highest = *std::max_element(indices.begin() + first,
                                                           indices.begin() + first + 3 * triangles);
                d->setIndices(ib.get(), kVertices - 1 - highest);
                EXPECT_EQ(
                    kOk, d->drawIndexedPrimitive(kPrimTriangleList, 0, kVertices, first, triangles))
                    << when << ": from " << first << ", " << triangles << " triangles";
                d->setIndices(ib.get(), kVertices - highest);
                EXPECT_EQ(kErrInvalidCall, d->drawIndexedPrimitive(kPrimTriangleList, 0, kVertices,
                                                                   first, triangles))
                    << when << ": from " << first << ", " << triangles << " triangles";
            }
        }
    };
    fill(true);
    checkEveryRange("first fill");
    checkEveryRange("drawn again");
    // The largest index moves to the middle, then to the end.
    indices[7] = 12;
    fill(true);
    checkEveryRange("refilled");
    indices[14] = 13;
    fill(false);
    checkEveryRange("locked");
    indices[4] = 14;
    fill(false);
    checkEveryRange("changed while locked");
    fill(true);
    checkEveryRange("unlocked");
}

TEST(NullDeviceTest, TexturesMayOutliveTheDevice)
{
    auto d = createNullDevice({64, 32, true, false});
    std::unique_ptr<iTexture> t;
    ASSERT_EQ(kOk, d->createTexture(2, 2, kFormatA4R4G4B4, t));
    EXPECT_EQ(kErrInvalidCall, d->createTexture(0, 2, kFormatA8R8G8B8, t));
    ASSERT_EQ(kOk, d->createTexture(2, 2, kFormatA4R4G4B4, t));
    d->setTexture(0, t.get());
    EXPECT_EQ(t.get(), d->getTexture(0));
    d.reset();
    sLockedRect locked;
    ASSERT_EQ(kOk, t->lock(locked, false));
    EXPECT_EQ(4, locked.pitch);
    EXPECT_EQ(kOk, t->unlock());
    t.reset();
}

TEST(NullDeviceTest, DestroyedTexturesAreUnbound)
{
    auto d = createNullDevice({64, 32, true, false});
    std::unique_ptr<iTexture> t;
    ASSERT_EQ(kOk, d->createTexture(1, 1, kFormatA8R8G8B8, t));
    d->setTexture(1, t.get());
    iTexture* stale = t.get();
    t.reset();
    EXPECT_EQ(nullptr, d->getTexture(1));
    EXPECT_EQ(kErrInvalidCall, d->setTexture(0, stale));
}

} // namespace
