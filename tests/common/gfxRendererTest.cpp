// The renderer's batching, state cache, view, shadows and scissor, checked
// against what the recording device saw.
#include "support/common/RendererTestSupport.h"

#include "common/gfxDeveloperMode.h"
#include "common/gfxStencilMask.h"
#include "graphics/GraphicsDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

using namespace Engine;
using namespace Engine::platform::gpu;
using rendererTest::cRendererFixture;
using rendererTest::makeTexture;
using rendererTest::quadAt;

namespace
{

// Each test gets a new fixture object, so the renderer, the recording device and both textures
// start fresh. Members are built before SetUp runs, so clearing the recorder there drops whatever
// was recorded while they were made; each test then sees only its own device calls.
class gfxRendererTest : public ::testing::Test
{
  protected:
    void SetUp() override { f.recorder().clearRecords(); }
    cRendererFixture f;
    // Two separate textures: changing from a to b in the queue is what breaks a batch in the
    // texture cases.
    std::unique_ptr<cTexture> a = makeTexture(4, 4);
    std::unique_ptr<cTexture> b = makeTexture(4, 4);
};

TEST_F(gfxRendererTest, QuadsOfOneTextureShareOneDrawCall)
{
    f.renderer->beginFrame();
    f.renderer->addQuad(quadAt(0, 0, 10, 10, a.get()));
    f.renderer->addQuad(quadAt(20, 0, 10, 10, a.get()));
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    ASSERT_EQ(1u, draws.size());
    // A quad is read as six vertices forming two triangles, so two quads give 12 vertices and 4
    // primitives in a single indexed draw.
    EXPECT_EQ(12u, draws[0].vertexCount);
    EXPECT_EQ(4u, draws[0].primitiveCount);
    EXPECT_TRUE(draws[0].indexed);
    EXPECT_EQ(uint32_t(kFvfQuad), draws[0].vertexFormat);
    EXPECT_EQ(a->deviceTexture(), draws[0].textures[0]);
}

// Each case puts a middle quad between two quads of texture a. When it matches them, all three
// join one draw. When the blend, texture, presence of a texture or filter differs, the count is 3:
// the third quad starts a new batch rather than rejoining the first.
TEST_F(gfxRendererTest, BatchesBreakOnTextureBlendAndFilter)
{
    struct sCase {
        const char* name;
        gfxQuad middle;
        size_t draws;
    };
    gfxQuad otherBlend = quadAt(0, 0, 1, 1, a.get());
    otherBlend.dstBlend = kBlendOne;
    gfxQuad filtered = quadAt(0, 0, 1, 1, a.get());
    filtered.filter = true;
    const sCase cases[] = {
        {"same", quadAt(0, 0, 1, 1, a.get()), 1},
        {"blend", otherBlend, 3},
        {"texture", quadAt(0, 0, 1, 1, b.get()), 3},
        {"untextured", quadAt(0, 0, 1, 1, nullptr), 3},
        {"filter", filtered, 3},
    };
    // The fixture is shared across cases, so the records are cleared at the end of each pass and
    // each count covers only that pass's three quads.
    for (const auto& c : cases) {
        f.renderer->beginFrame();
        f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
        f.renderer->addQuad(c.middle);
        f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
        f.renderer->endFrame();
        EXPECT_EQ(c.draws, f.recorder().draws().size()) << c.name;
        f.recorder().clearRecords();
    }
}

TEST_F(gfxRendererTest, FlushStatesFollowTheBatch)
{
    // Additive blending combined with filtering, set against an untextured quad with default
    // states, so each of the two batches shows its own blend and filter.
    gfxQuad additive = quadAt(0, 0, 1, 1, a.get());
    additive.srcBlend = kBlendSrcAlpha;
    additive.dstBlend = kBlendOne;
    additive.filter = true;
    f.renderer->beginFrame();
    f.renderer->addQuad(quadAt(0, 0, 1, 1, nullptr));
    f.renderer->addQuad(additive);
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(nullptr, draws[0].textures[0]);
    // The first batch shows the defaults: no texture, point filtering, and blending on with the
    // inverse source alpha destination. The filtered quad's batch gets anisotropic minification
    // and a destination factor of one.
    EXPECT_EQ(uint32_t(kFilterPoint), draws[0].stageStates[0][kTssMagFilter]);
    EXPECT_EQ(uint32_t(kBlendInvSrcAlpha), draws[0].renderStates[kRsDestBlend]);
    EXPECT_EQ(1u, draws[0].renderStates[kRsAlphaBlendEnable]);
    EXPECT_EQ(uint32_t(kFilterAnisotropic), draws[1].stageStates[0][kTssMinFilter]);
    EXPECT_EQ(uint32_t(kBlendOne), draws[1].renderStates[kRsDestBlend]);
}

TEST_F(gfxRendererTest, UnchangedStatesAreNotSentAgain)
{
    f.renderer->setBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
    f.renderer->setAlphaBlend(true);
    // The baseline is taken after the first calls, so the count below can only come from the
    // repeats. Five rounds of identical blend, alpha blend and null texture add none.
    uint64_t calls = f.recorder().stats().renderStateCalls;
    for (int i = 0; i < 5; ++i) {
        f.renderer->setBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
        f.renderer->setAlphaBlend(true);
        f.renderer->setTexture(nullptr, 0);
    }
    EXPECT_EQ(calls, f.recorder().stats().renderStateCalls);
    f.renderer->setBlendFunc(kBlendOne, kBlendOne);
    // A new blend pair costs exactly two calls, one for the source factor and one for the
    // destination factor.
    EXPECT_EQ(calls + 2, f.recorder().stats().renderStateCalls);
    uint64_t textures = f.recorder().stats().setTextureCalls;
    f.renderer->setTexture(a->deviceTexture(), 2); // stage 2 is stage 0
    f.renderer->setTexture(a->deviceTexture(), 0);
    // The second call names the texture already bound to the stage the first call set, so only one
    // call reaches the device.
    EXPECT_EQ(textures + 1, f.recorder().stats().setTextureCalls);
    EXPECT_EQ(a->deviceTexture(), f.graphics.graphics->getDevice()->getTexture(0));
}

// The particle device flushes the renderer before each of its state changes
// and draws: the queued sprites are drawn then, and with none queued nothing.
TEST_F(gfxRendererTest, AFlushOfQueuedSpritesDrawsOnlyWhatWaits)
{
    f.renderer->beginFrame();
    // With nothing queued, the flush records no draw.
    gfxRenderer::flushQueued();
    EXPECT_TRUE(f.recorder().draws().empty());
    f.renderer->addQuad(quadAt(0, 0, 10, 10, a.get()));
    f.renderer->addQuad(quadAt(20, 0, 10, 10, a.get()));
    // The two quads waiting at this point go out as one draw of 4 triangles, and the index queue
    // is empty afterwards.
    gfxRenderer::flushQueued();
    ASSERT_EQ(1u, f.recorder().draws().size());
    EXPECT_EQ(4u, f.recorder().draws()[0].primitiveCount);
    EXPECT_EQ(0u, f.renderer->queuedIndices());
    // Neither the repeated flush nor endFrame has anything left to draw, so the count stays at
    // one.
    gfxRenderer::flushQueued();
    f.renderer->endFrame();
    EXPECT_EQ(1u, f.recorder().draws().size());
}

// Particles, glows and masks set the device between the renderer's batches:
// whatever they left, the next batch is drawn with the sprites' own states,
// even when the renderer had sent those same states before.
TEST_F(gfxRendererTest, StatesChangedOnTheDeviceBetweenBatchesAreSentAgain)
{
    iDevice* device = f.graphics.graphics->getDevice();
    struct sCase {
        const char* name;
        std::function<void()> change;
    };
    const sCase cases[] = {
        {"additive blending", [&] { device->setRenderState(kRsDestBlend, kBlendOne); }},
        {"source blend", [&] { device->setRenderState(kRsSrcBlend, kBlendOne); }},
        {"blending off", [&] { device->setRenderState(kRsAlphaBlendEnable, 0); }},
        {"another texture", [&] { device->setTexture(0, b->deviceTexture()); }},
        {"another vertex format", [&] { device->setVertexFormat(kFvfXyz | kFvfDiffuse); }},
    };
    // The flush ends the first batch, so each device change falls between the two batches while
    // the renderer's own cache still holds the states it sent for the first. The second draw is
    // expected to carry the sprite states regardless.
    for (const auto& c : cases) {
        f.renderer->beginFrame();
        f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
        f.renderer->flush();
        c.change();
        f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
        f.renderer->endFrame();
        const auto& draws = f.recorder().draws();
        ASSERT_EQ(2u, draws.size()) << c.name;
        EXPECT_EQ(1u, draws[1].renderStates[kRsAlphaBlendEnable]) << c.name;
        EXPECT_EQ(uint32_t(kBlendSrcAlpha), draws[1].renderStates[kRsSrcBlend]) << c.name;
        EXPECT_EQ(uint32_t(kBlendInvSrcAlpha), draws[1].renderStates[kRsDestBlend]) << c.name;
        EXPECT_EQ(a->deviceTexture(), draws[1].textures[0]) << c.name;
        EXPECT_EQ(uint32_t(kFvfQuad), draws[1].vertexFormat) << c.name;
        f.recorder().clearRecords();
    }
}

TEST(gfxRendererCapacityTest, AFullBatchIsDrawnAndANewOneStarted)
{
    // 40 vertices hold 10 quads of 4. Without the last 8 places, 32 vertices (8 quads) fit in a
    // batch, so the ninth quad draws the first 8 (48 vertices) and the remaining 2 form a second
    // batch (12 vertices).
    cRendererFixture f(10); // 40 vertices; a quad never takes the last 8 places
    auto t = makeTexture(2, 2);
    f.recorder().clearRecords();
    f.renderer->beginFrame();
    for (int i = 0; i < 10; ++i)
        f.renderer->addQuad(quadAt(float(i), 0, 1, 1, t.get()));
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(8u * 6u, draws[0].vertexCount);
    EXPECT_EQ(2u * 6u, draws[1].vertexCount);
}

TEST(gfxRendererCapacityTest, BatchesStayWithinSixteenBitIndices)
{
    // All 20000 quads are untextured with equal states, so capacity alone decides where batches
    // split.
    cRendererFixture f(20000);
    f.recorder().clearRecords();
    f.renderer->beginFrame();
    for (int i = 0; i < 20000; ++i)
        f.renderer->addQuad(quadAt(0, 0, 1, 1, nullptr));
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    ASSERT_EQ(2u, draws.size());
    // Each quad is two triangles: 40000 in total across both draws.
    EXPECT_EQ(20000u * 2u, f.recorder().stats().primitives);
    // vertexCount / 6 * 4 is the number of distinct quad vertices a batch's indices address. A
    // batch of 16384 quads has 98304 vertices, which gives 65536, the most 16-bit indices can
    // reach.
    for (const auto& d : draws)
        EXPECT_LE(d.vertexCount / 6 * 4, 65536u);
}

TEST(gfxRendererCapacityTest, EveryBatchReadsEachQuadAsTwoTriangles)
{
    // The index pattern is written as far as the batches reach: frames and
    // batches that grow, shrink and fill the whole buffer all read theirs.
    cRendererFixture f(40); // a batch holds 38 quads
    auto t = makeTexture(2, 2);
    // Capturing keeps each draw's vertices as read through its indices, so the index pattern
    // itself can be checked.
    f.recorder().setCaptureVertices(true);
    // With 38 quads per batch, 2, 30 and 5 fit in one batch, 70 spans two (38 + 32), and 3 comes
    // after a larger frame. This covers growing, shrinking and a full batch.
    for (const int quads : {2, 30, 5, 70, 3}) {
        SCOPED_TRACE(quads);
        f.recorder().clearRecords();
        f.renderer->beginFrame();
        for (int i = 0; i < quads; ++i)
            f.renderer->addQuad(quadAt(float(i), float(100 + i), 1, 1, t.get()));
        f.renderer->endFrame();
        std::vector<gfxVertex> read;
        for (const auto& d : f.recorder().draws()) {
            ASSERT_EQ(d.stride, sizeof(gfxVertex));
            const size_t start = read.size();
            // The stride was checked just above, so the captured bytes divide exactly into
            // gfxVertex values.
            read.resize(start + d.vertices.size() / sizeof(gfxVertex));
            std::memcpy(read.data() + start, d.vertices.data(), d.vertices.size());
        }
        ASSERT_EQ(read.size(), size_t(quads) * 6);
        for (int q = 0; q < quads; ++q) {
            const gfxQuad expected = quadAt(float(q), float(100 + q), 1, 1, t.get());
            // Two triangles per quad share corners 1 and 2. Every quad sits at its own x and y, so
            // a wrong index shows up as a wrong position.
            const int corners[6] = {0, 1, 2, 1, 2, 3};
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(read[size_t(q) * 6 + k].x, expected.v[corners[k]].x) << q << " " << k;
                EXPECT_EQ(read[size_t(q) * 6 + k].y, expected.v[corners[k]].y) << q << " " << k;
            }
        }
    }
    // Capture goes back off so the recorder stops keeping vertex copies.
    f.recorder().setCaptureVertices(false);
}

TEST_F(gfxRendererTest, TheViewIsAppliedOnceAndShowsTheZoomedArea)
{
    f.renderer->setViewOffset(100, 50);
    f.renderer->setViewScale(2.0f);
    uint64_t transforms = f.recorder().stats().transformCalls;
    f.renderer->applyView();
    f.renderer->applyView();
    // Applying the same view a second time sends no new projection.
    EXPECT_EQ(transforms + 1, f.recorder().stats().transformCalls);
    float m[16];
    f.graphics.graphics->getDevice()->getTransform(kTransformProjection, m);
    cMatrix4 p;
    std::copy(m, m + 16, p.data());
    cVector3 topLeft = p.transformPoint(cVector3(100, 50, 0));
    // At scale 2, the 960 x 640 renderer area shows 480 x 320 pixels from the offset: 100 + 480 =
    // 580 and 50 + 320 = 370. These two points are the corners of clip space.
    cVector3 bottomRight = p.transformPoint(cVector3(580, 370, 0));
    EXPECT_FLOAT_EQ(-1.0f, topLeft.x);
    EXPECT_FLOAT_EQ(1.0f, topLeft.y);
    EXPECT_FLOAT_EQ(1.0f, bottomRight.x);
    EXPECT_FLOAT_EQ(-1.0f, bottomRight.y);
}

TEST_F(gfxRendererTest, AShadowRecoloursTheLastQuadAndQueuesItAgain)
{
    f.renderer->beginFrame();
    f.renderer->addShadow(5.0f); // nothing queued: no change
    EXPECT_EQ(0u, f.renderer->queuedVertices());
    f.renderer->addQuad(quadAt(10, 20, 30, 40, a.get(), 0xFF123456));
    // A negative length adds no shadow; the queue still holds only the quad's 4 vertices.
    f.renderer->addShadow(-1.0f);
    EXPECT_EQ(4u, f.renderer->queuedVertices());
    f.renderer->addShadow(0.0f);
    // Length zero still adds a shadow. The queue doubles to 8 vertices, and the indices become 12,
    // which is six per quad.
    ASSERT_EQ(8u, f.renderer->queuedVertices());
    EXPECT_EQ(12u, f.renderer->queuedIndices());
    const gfxVertex* v = f.renderer->vertices();
    // The shadow takes the first four places in the colour 0x64000000 and the quad moves to places
    // 4 to 7 with its own colour, so the shadow is drawn before it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0x64000000u, v[i].color);
    // With no shadow angle the skew is 0, so the shadow lies under the quad.
    EXPECT_FLOAT_EQ(10.0f, v[0].x);
    EXPECT_FLOAT_EQ(20.0f, v[0].y);
    // 20 + 40: the shadow covers the quad's full height.
    EXPECT_FLOAT_EQ(60.0f, v[3].y);
    EXPECT_EQ(0xFF123456u, v[4].color);
    EXPECT_FLOAT_EQ(10.0f, v[4].x);
    f.renderer->endFrame();
}

TEST_F(gfxRendererTest, TheShadowAngleIsAskedOfItsSourceOnTheFirstShadow)
{
    int asked = 0;
    float degrees = 45.0f;
    gfxRenderer::setShadowAngleSource([&] {
        ++asked;
        return degrees;
    });
    EXPECT_EQ(0, asked) << "installing asks nothing";
    // The quad is 40 high: at 45 degrees its upper edge leans 40 to the side.
    auto shadowX = [&](float length) {
        f.renderer->beginFrame();
        f.renderer->addQuad(quadAt(10, 20, 30, 40, a.get()));
        f.renderer->addShadow(length);
        const gfxVertex* v = f.renderer->vertices();
        // v[0] is the upper corner the lean moves and v[2] is a lower corner. Their x values show
        // both the skew and the length offset.
        const std::pair<float, float> x = {v[0].x, v[2].x};
        f.renderer->endFrame();
        return x;
    };
    EXPECT_EQ(shadowX(0.0f), std::make_pair(50.0f, 10.0f));
    // Length 5 moves every corner by 5 x tan(45) as well.
    EXPECT_EQ(shadowX(5.0f), std::make_pair(55.0f, 15.0f));
    // The second shadow did not ask again.
    EXPECT_EQ(1, asked) << "asked once, then kept";

    degrees = 0.0f;
    // The stored 45 degrees still applies, so changing the variable alone does nothing.
    EXPECT_EQ(shadowX(0.0f), std::make_pair(50.0f, 10.0f));
    // Installing a source again asks it again, as does a later init, which
    // keeps the installed source.
    gfxRenderer::setShadowAngleSource([&] {
        ++asked;
        return degrees;
    });
    f.renderer->init(100, 960, 640);
    EXPECT_EQ(shadowX(0.0f), std::make_pair(10.0f, 10.0f));
    // asked rises by one only. After the new install and init, the source is asked once for the
    // next shadow, and the 0 degrees it returns leave both corners at 10.
    EXPECT_EQ(2, asked);

    // An angle whose tangent is no number leaves shadows straight.
    degrees = std::numeric_limits<float>::infinity();
    gfxRenderer::setShadowAngleSource([&] { return degrees; });
    EXPECT_EQ(shadowX(0.0f), std::make_pair(10.0f, 10.0f));
    gfxRenderer::setShadowAngleSource(nullptr);
    // With no source installed, shadows stay upright too.
    EXPECT_EQ(shadowX(0.0f), std::make_pair(10.0f, 10.0f));
}

TEST(gfxRendererOverlayTest, TheRendererOwnsTheOverlayAndSwitchesItOnInInit)
{
    graphicsTest::sGraphicsFixture graphics;
    // Creating graphics leaves a renderer instance whose overlay is present but switched off until
    // init.
    graphics.create(false);
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(overlay, gfxRenderer::getInstance()->getDeveloperMode());
    EXPECT_FALSE(overlay->isEnabled());
    overlay->addMessage(6, "before init");
    // A message sent while the overlay is off is not kept.
    EXPECT_TRUE(overlay->messages().empty());
    gfxRenderer::getInstance()->init(10, 960, 640);
    EXPECT_TRUE(overlay->isEnabled());
    overlay->addMessage(6, "after init");
    EXPECT_EQ(1u, overlay->messages().size());
    // The default switches: channel 4 (text and container boxes) stays off.
    EXPECT_FALSE(overlay->isShown(4));
    EXPECT_TRUE(overlay->isShown(2));
    gfxRenderer::destroyInstance();
    // After destroyInstance, asking for the overlay gives a new renderer's overlay, which starts
    // off again. The second destroyInstance removes that renderer as well.
    gfxDeveloperMode* fresh = gfxRenderer::getDeveloperMode();
    EXPECT_FALSE(fresh->isEnabled()) << "a new renderer has a new overlay";
    gfxRenderer::destroyInstance();
}

TEST_F(gfxRendererTest, ScissorWritesTheStencilAndMasksWhatFollows)
{
    cRect clip(10, 20, 110, 220);
    f.renderer->beginFrame();
    f.renderer->setScissor(&clip);
    f.renderer->addQuad(quadAt(0, 0, 500, 500, a.get()));
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    // The scissor is drawn as a mask pass before the content, so one quad produces two draws.
    ASSERT_EQ(2u, draws.size());
    const auto& mask = draws[0];
    // The mask pass draws untextured with colour writes off. Where the alpha test passes at
    // reference 136, it writes stencil 1 in every pixel it covers.
    EXPECT_EQ(nullptr, mask.textures[0]);
    EXPECT_EQ(1u, mask.renderStates[kRsStencilEnable]);
    EXPECT_EQ(uint32_t(kCmpAlways), mask.renderStates[kRsStencilFunc]);
    EXPECT_EQ(uint32_t(kStencilReplace), mask.renderStates[kRsStencilPass]);
    EXPECT_EQ(1u, mask.renderStates[kRsStencilRef]);
    EXPECT_EQ(0u, mask.renderStates[kRsColorWriteEnable]);
    EXPECT_EQ(1u, mask.renderStates[kRsAlphaTestEnable]);
    EXPECT_EQ(136u, mask.renderStates[kRsAlphaRef]);
    const auto& content = draws[1];
    // The content pass keeps the stencil and compares with less-equal, with colour writes restored
    // and the alpha test off.
    EXPECT_EQ(1u, content.renderStates[kRsStencilEnable]);
    EXPECT_EQ(uint32_t(kCmpLessEqual), content.renderStates[kRsStencilFunc]);
    EXPECT_EQ(uint32_t(kStencilKeep), content.renderStates[kRsStencilPass]);
    EXPECT_EQ(uint32_t(kWriteAll), content.renderStates[kRsColorWriteEnable]);
    EXPECT_EQ(0u, content.renderStates[kRsAlphaTestEnable]);
    EXPECT_EQ(1, sStencilMask::activeReference());

    // A rectangle whose max x is 0 removes the clipping.
    cRect none(0, 0, 0, 100);
    f.renderer->setScissor(&none);
    // Removing the clip disables the stencil and resets the active reference to 0.
    EXPECT_EQ(0u, f.graphics.graphics->getDevice()->getRenderState(kRsStencilEnable));
    EXPECT_EQ(0, sStencilMask::activeReference());
}

TEST_F(gfxRendererTest, InitKeepsAStoredSizeGivenAsMinusOne)
{
    f.renderer->init(10, -1, 700);
    // -1 keeps the stored width of 960, while the height takes the new 700.
    EXPECT_EQ(960, g_screenWidth);
    EXPECT_EQ(700, g_screenHeight);
}

TEST_F(gfxRendererTest, ASizeChangeIsFlaggedForOneFrame)
{
    // The device's logical size is 800 x 600, the renderer's 960 x 640.
    f.renderer->beginFrame();
    // The first frame adopts the device's 800 and raises the flag. endFrame clears it, and the
    // next frame finds the sizes equal and leaves it down.
    EXPECT_TRUE(g_screenSizeChanged);
    EXPECT_EQ(800, g_screenWidth);
    f.renderer->endFrame();
    EXPECT_FALSE(g_screenSizeChanged);
    f.renderer->beginFrame();
    EXPECT_FALSE(g_screenSizeChanged);
    f.renderer->endFrame();
}

TEST_F(gfxRendererTest, FailedDrawsAreReportedAndDrawingGoesOn)
{
    std::vector<std::string> lines;
    setGraphicsDebugListener([&](std::string_view line) { lines.emplace_back(line); });
    // Only the first batch fails. The second still reaches the device, so one draw is recorded,
    // and the failure is reported as a line naming the failed call.
    f.recorder().failNextDraws(1);
    f.renderer->beginFrame();
    f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
    f.renderer->flush();
    f.renderer->addQuad(quadAt(0, 0, 1, 1, a.get()));
    f.renderer->endFrame();
    // The listener is removed before the checks, so a failing assertion cannot leave it installed
    // for other tests.
    setGraphicsDebugListener(nullptr);
    EXPECT_EQ(1u, f.recorder().draws().size());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].find("[EE] Call m_device->DrawIndexedPrimitiveUP"));
}

TEST_F(gfxRendererTest, UserDrawsReadOnlyTheVerticesTheirIndicesUse)
{
    gfxVertex fan[3] = {};
    const uint16_t indices[3] = {0, 1, 2};
    f.renderer->setVertexFormat(kFvfQuad);
    f.renderer->draw(kPrimTriangleList, 3, sizeof(gfxVertex), fan, indices);
    f.renderer->draw(kPrimTriangleFan, 1, sizeof(gfxVertex), fan, nullptr);
    // A draw of zero primitives reaches the device as nothing. The indexed list and the
    // one-triangle fan give the two records, and the fan comes second.
    f.renderer->draw(kPrimTriangleFan, 0, sizeof(gfxVertex), fan, nullptr);
    ASSERT_EQ(2u, f.recorder().draws().size());
    EXPECT_EQ(uint32_t(kPrimTriangleFan), f.recorder().draws()[1].type);
}

// A picture file that is missing or is no picture leaves a texture without
// device texture: its quads are dropped, the loading logged the name, and the
// quads around them are drawn as if it were not there.
TEST_F(gfxRendererTest, APictureThatCouldNotBeLoadedDrawsNothingAndTheFrameGoesOn)
{
    // A file whose contents cannot be read as a picture, next to a name that has no file at all.
    graphicsTest::files()["ui/junk.png"] = {'R', 'A', 'W', 0, 9, 0};
    // The texture reader reads from the test file map only while both textures load. The reader,
    // the map and the listener are reset right after, so other tests are unaffected.
    cTexture::setFileReader(graphicsTest::readFile);
    std::vector<std::string> lines;
    setGraphicsDebugListener([&](std::string_view line) { lines.emplace_back(line); });
    cTexture missing("ui/missing.png");
    cTexture junk("ui/junk.png");
    setGraphicsDebugListener(nullptr);
    cTexture::setFileReader(nullptr);
    graphicsTest::files().clear();
    auto said = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(said("(EE) Texture file 'ui/missing.png' cannot be read."));
    EXPECT_TRUE(said("(EE) Texture file 'ui/junk.png' is no picture the game can show: its RAW "
                     "header is damaged or its rows are cut short."));

    f.renderer->beginFrame();
    f.renderer->addQuad(quadAt(0, 0, 10, 10, a.get()));
    f.renderer->addQuad(quadAt(10, 0, 10, 10, &missing));
    // The shadow of a dropped quad must not fall from the quad before it.
    f.renderer->addShadow(5.0f);
    // The quad with the missing texture was dropped, and the shadow added no vertices either.
    EXPECT_EQ(4u, f.renderer->queuedVertices());
    f.renderer->addQuad(quadAt(20, 0, 10, 10, &junk));
    f.renderer->addQuad(quadAt(30, 0, 10, 10, a.get()));
    // The quad of junk is dropped and the last quad of a is queued: 8 vertices in all.
    EXPECT_EQ(8u, f.renderer->queuedVertices());
    f.renderer->endFrame();
    const auto& draws = f.recorder().draws();
    ASSERT_EQ(1u, draws.size());
    // The two quads of a form one batch of 4 triangles. The dropped quads did not split it.
    EXPECT_EQ(4u, draws[0].primitiveCount);
    EXPECT_EQ(a->deviceTexture(), draws[0].textures[0]);
}

} // namespace
