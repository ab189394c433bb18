// The stencil mask scope's device states, its nesting reference and its off switch.
#include "support/common/RendererTestSupport.h"

#include "common/gfxStencilMask.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::platform::gpu;

namespace
{

class gfxStencilMaskTest : public ::testing::Test
{
  protected:
    uint32_t state(uint32_t s) { return f.graphics.graphics->getDevice()->getRenderState(s); }
    rendererTest::cRendererFixture f;
};

TEST_F(gfxStencilMaskTest, EachStepSetsItsStatesAfterDrawingWhatWasQueued)
{
    auto texture = rendererTest::makeTexture(2, 2);
    f.recorder().clearRecords();
    f.renderer->addQuad(rendererTest::quadAt(0, 0, 4, 4, texture.get()));
    sStencilMask mask(3);
    mask.clear();
    // The queued quad was drawn before the mask changed anything.
    ASSERT_EQ(1u, f.recorder().draws().size());
    EXPECT_EQ(0u, f.recorder().draws()[0].renderStates[kRsStencilEnable]);
    EXPECT_EQ(0u, state(kRsStencilEnable));

    mask.beginWrite(true);
    EXPECT_EQ(1u, state(kRsStencilEnable));
    EXPECT_EQ(uint32_t(kCmpEqual), state(kRsStencilFunc));
    EXPECT_EQ(uint32_t(kStencilIncrSat), state(kRsStencilPass));
    EXPECT_EQ(uint32_t(kStencilKeep), state(kRsStencilFail));
    EXPECT_EQ(3u, state(kRsStencilRef));
    EXPECT_EQ(0xFFFFFFFFu, state(kRsStencilMask));
    EXPECT_EQ(0u, state(kRsColorWriteEnable));
    EXPECT_EQ(0u, state(kRsAlphaBlendEnable));
    EXPECT_EQ(136u, state(kRsAlphaRef));

    mask.endWrite();
    EXPECT_EQ(0u, state(kRsStencilEnable));
    EXPECT_EQ(0u, state(kRsAlphaTestEnable));
    EXPECT_EQ(uint32_t(kWriteAll), state(kRsColorWriteEnable));

    mask.beginMasked();
    EXPECT_EQ(3, sStencilMask::activeReference());
    EXPECT_EQ(uint32_t(kCmpLessEqual), state(kRsStencilFunc));
    EXPECT_EQ(uint32_t(kStencilKeep), state(kRsStencilPass));
    mask.end();
    EXPECT_EQ(0, sStencilMask::activeReference());
    EXPECT_EQ(0u, state(kRsStencilEnable));
}

// The nesting protocol: the inner shape raises the outer one's pixels to r + 1
// and is drawn through r + 1; when it ends, the outer mask applies again. A
// scope that clears the stencil buffer instead takes the outer shape away, so
// masking ends with it.
TEST_F(gfxStencilMaskTest, AnInnerMaskHandsMaskingBackToTheOuterOneUnlessItCleared)
{
    sStencilMask outer(1);
    outer.clear();
    outer.beginWrite(false);
    outer.endWrite();
    outer.beginMasked();

    sStencilMask shape(1), inner(2);
    shape.beginWrite(true);
    shape.endWrite();
    inner.beginMasked();
    EXPECT_EQ(2, sStencilMask::activeReference());
    EXPECT_EQ(2u, state(kRsStencilRef));
    inner.end();
    EXPECT_EQ(1, sStencilMask::activeReference());
    EXPECT_EQ(1u, state(kRsStencilEnable));
    EXPECT_EQ(1u, state(kRsStencilRef));
    EXPECT_EQ(uint32_t(kCmpLessEqual), state(kRsStencilFunc));

    sStencilMask own(1);
    own.clear();
    own.beginWrite(false);
    own.endWrite();
    own.beginMasked();
    own.end();
    EXPECT_EQ(0, sStencilMask::activeReference());
    EXPECT_EQ(0u, state(kRsStencilEnable));
    outer.end();
    EXPECT_EQ(0, sStencilMask::activeReference());
    EXPECT_EQ(0u, state(kRsStencilEnable));
}

TEST_F(gfxStencilMaskTest, ADisabledMaskDoesNothing)
{
    sStencilMask mask(1);
    mask.enabled = false;
    uint64_t calls = f.recorder().stats().renderStateCalls;
    uint64_t clears = f.recorder().stats().clears;
    mask.clear();
    mask.beginWrite(false);
    mask.endWrite();
    mask.beginMasked();
    mask.end();
    EXPECT_EQ(calls, f.recorder().stats().renderStateCalls);
    EXPECT_EQ(clears, f.recorder().stats().clears);
    EXPECT_EQ(0, sStencilMask::activeReference());
}

} // namespace
