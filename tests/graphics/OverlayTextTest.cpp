// The graphics device's overlay text on the recording null device: the lines
// the switches ask for (and what the trace says of them), one batched draw of
// the glyphs after the frame's batches in the font colour, no draw and no face
// while the switches are off, the text rectangle as a clip, the text in device
// pixels in full screen, and a missing face reported once while the frames go on.
#include "support/graphics/BatchTestSupport.h"
#include "support/graphics/OverlayTestServices.h"

#include "Platform.h"
#include "Trace.h"
#include "graphics/OverlayText.h"
#include "graphics/Projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::platform::gpu;
using namespace batchTest;

namespace
{

struct sOverlayVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

std::vector<sOverlayVertex> overlayVerticesOf(const sDrawRecord& draw)
{
    std::vector<sOverlayVertex> out(draw.vertices.size() / sizeof(sOverlayVertex));
    std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(sOverlayVertex));
    return out;
}

size_t visibleOverlayCharacters(const std::vector<std::string>& lines)
{
    size_t n = 0;
    for (const std::string& line : lines)
        n += size_t(std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
    return n;
}

class OverlayText : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        platform::setClock(&m_clock);
        traceSetListener(&OverlayText::hear, this);
    }
    void TearDown() override
    {
        traceSetListener(nullptr, nullptr);
        platform::setClock(nullptr);
    }

    static void hear(void* self, uint64_t, std::string_view kind, std::string_view text)
    {
        auto* test = static_cast<OverlayText*>(self);
        if (kind == "overlay")
            test->m_overlayLines.emplace_back(text);
        else
            test->m_otherLines.push_back(std::string(kind) + " " + std::string(text));
    }

    void create(bool fps, bool triangles, bool cursor)
    {
        f.settings.setConstant("graphics", "show_fps", fps ? "1" : "0");
        f.settings.setConstant("graphics", "show_triangles", triangles ? "1" : "0");
        f.settings.setConstant("graphics", "show_cursor_pos", cursor ? "1" : "0");
        f.settings.setConstant("graphics", "sys_font_color", "0xFF40FF80");
        f.create();
        f.recorder().setCaptureVertices(true);
        // Textures are made on the device, so after it.
        m_red = solidTexture(2, 2, 255, 0, 0);
        m_green = solidTexture(2, 2, 0, 255, 0);
    }

    // Frames of two quads of two textures, 100 ms apart; the draws of the last.
    std::vector<sDrawRecord> frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_overlayLines.clear();
            m_clock.advanceMs(100);
            f.graphics->beginFrame();
            f.graphics->drawQuad(quadAt(0, 0, 10, 10), m_red.get(), 0);
            f.graphics->drawQuad(quadAt(10, 0, 10, 10), m_green.get(), 0);
            f.graphics->renderFrame();
            if (i + 1 < count)
                f.graphics->endFrame();
        }
        return f.recorder().draws();
    }

    platform::cManualClock m_clock;
    graphicsTest::sGraphicsFixture f;
    std::unique_ptr<cTexture> m_red;
    std::unique_ptr<cTexture> m_green;
    std::vector<std::string> m_overlayLines;
    std::vector<std::string> m_otherLines;
};

} // namespace

TEST_F(OverlayText, EachSwitchAddsItsLinesInOneDrawAfterTheBatches)
{
    const graphicsTest::cOverlayLogic logic(12.5f, cVector2(123.5f, 45.0f));
    const graphicsTest::cOverlayTimer timer(59.9f);
    struct sCase {
        bool fps, triangles, cursor;
        std::vector<std::string> lines;
    };
    const std::vector<sCase> cases = {
        {true, false, false, {"FPS: 6.66667", "PPS: 12.5", "TPS: 59.9"}},
        {false, true, false, {"Triangles: 4"}},
        {false, false, true, {"X: 123.5", "Y: 45"}},
        {true,
         true,
         true,
         {"FPS: 6.66667", "PPS: 12.5", "TPS: 59.9", "Triangles: 4", "X: 123.5", "Y: 45"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lines.front());
        f = {};
        m_clock = platform::cManualClock();
        create(c.fps, c.triangles, c.cursor);
        // Three frames: the frame rate is first measured in the third.
        const std::vector<sDrawRecord> draws = frames(3);
        EXPECT_EQ(m_overlayLines, c.lines);
        ASSERT_EQ(draws.size(), 3u) << "the two batches and one draw of the whole text";
        const sDrawRecord& text = draws.back();
        EXPECT_TRUE(text.indexed);
        EXPECT_NE(text.textures[0], nullptr);
        EXPECT_NE(text.textures[0], m_red->deviceTexture());
        EXPECT_NE(text.textures[0], m_green->deviceTexture());
        EXPECT_EQ(text.primitiveCount, 2 * visibleOverlayCharacters(c.lines))
            << "two triangles a glyph";
        EXPECT_EQ(text.renderStates[kRsAlphaBlendEnable], 1u);
        EXPECT_EQ(text.renderStates[kRsSrcBlend], uint32_t(kBlendSrcAlpha));
        const std::vector<sOverlayVertex> vertices = overlayVerticesOf(text);
        ASSERT_FALSE(vertices.empty());
        for (const sOverlayVertex& v : vertices)
            EXPECT_EQ(v.color, 0xFF40FF80u) << "the font colour";
        // One line a cell: the last line's glyphs reach into its cell.
        const float lowest =
            std::max_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) {
                return a.y < b.y;
            })->y;
        EXPECT_GT(lowest, float((c.lines.size() - 1) * cOverlayText::kLineHeight));
        EXPECT_LE(lowest, float(c.lines.size() * cOverlayText::kLineHeight));
        EXPECT_TRUE(f.graphics->hasOverlayFace());
        m_red.reset();
        m_green.reset();
        f.graphics.reset();
    }
}

TEST_F(OverlayText, WithTheSwitchesOffTheFrameKeepsItsDrawsAndMakesNoFace)
{
    create(false, false, false);
    const graphicsTest::cOverlayLogic logic(12.5f, cVector2(1.0f, 2.0f));
    const std::vector<sDrawRecord> draws = frames(3);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].textures[0], m_red->deviceTexture());
    EXPECT_EQ(draws[1].textures[0], m_green->deviceTexture());
    EXPECT_TRUE(m_overlayLines.empty());
    EXPECT_FALSE(f.graphics->hasOverlayFace()) << "nothing to draw, no face read";
    EXPECT_TRUE(f.graphics->debugText().empty());
}

TEST_F(OverlayText, TextIsClippedToTheTextRectangleAndAScreenOfTextTakesTwoDraws)
{
    create(false, false, false);
    const sTextRect rect = f.graphics->textRect();
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);

    // Lines longer than the width, more lines than the height holds, and
    // characters beyond ASCII, which show as "?".
    f.graphics->beginFrame();
    for (int i = 0; i < 60; ++i)
        f.graphics->drawDebugText(std::u16string(120, u'W') + u"\u00e9\u044f");
    f.graphics->renderFrame();
    const std::vector<sDrawRecord>& draws = f.recorder().draws();
    ASSERT_EQ(draws.size(), 2u) << "a screen full of glyphs";
    size_t glyphs = 0;
    for (const sDrawRecord& draw : draws) {
        glyphs += draw.primitiveCount / 2;
        for (const sOverlayVertex& v : overlayVerticesOf(draw)) {
            EXPECT_GE(v.x, 0.0f);
            EXPECT_LE(v.x, 800.0f);
            EXPECT_GE(v.y, 0.0f);
            EXPECT_LE(v.y, 600.0f);
        }
    }
    // Whole and cut glyphs of the lines that begin inside the rectangle.
    const size_t lines = (600 + cOverlayText::kLineHeight - 1) / cOverlayText::kLineHeight;
    EXPECT_GT(glyphs, cOverlayText::kGlyphsPerDraw);
    EXPECT_LE(glyphs, lines * 101) << "at most the columns that begin inside the width";
    EXPECT_TRUE(f.graphics->debugText().empty()) << "the frame's text is spent";

    // A line beyond ASCII: one "?" a character.
    f.graphics->endFrame();
    f.graphics->beginFrame();
    f.graphics->drawDebugText(u"\u00e9\u044f");
    f.graphics->renderFrame();
    ASSERT_EQ(f.recorder().draws().size(), 1u);
    EXPECT_EQ(f.recorder().draws()[0].primitiveCount, 4u);

    // The next frame without text draws nothing of it.
    f.graphics->endFrame();
    f.graphics->beginFrame();
    f.graphics->renderFrame();
    EXPECT_TRUE(f.recorder().draws().empty());
}

TEST_F(OverlayText, InFullScreenTheTextIsDrawnInDevicePixels)
{
    // 800 x 600 on the 1920 x 1080 desktop: a logical unit is about 1.8 device pixels.
    f.settings.setSetting("graphics", "fullscreen", "1");
    create(false, true, true);
    ASSERT_TRUE(f.graphics->isFullscreen());
    const graphicsTest::cOverlayLogic logic(12.5f, cVector2(1.0f, 2.0f));
    // The game's renderer sets a projection of its own view, and only when
    // the view changes.
    const cMatrix4 view = orthoOffCenterLH(100.0f, 1166.0f, 600.0f, 0.0f, -8000.0f, 8000.0f);
    f.graphics->getDevice()->setTransform(kTransformProjection, view.data());
    // Two frames: the second frame's batches come after the first one's text.
    const std::vector<sDrawRecord> draws = frames(2);
    ASSERT_EQ(draws.size(), 4u) << "the two batches, the bars beside the area, the text";
    // Where a point lands on the back buffer, in its pixels.
    const auto onScreen = [](const sDrawRecord& draw, float x, float y) {
        const std::array<float, 16>& m = draw.projection;
        const float ndcX = x * m[0] + y * m[4] + m[12];
        const float ndcY = x * m[1] + y * m[5] + m[13];
        return cVector2((ndcX + 1.0f) * 0.5f * 1920.0f, (1.0f - ndcY) * 0.5f * 1080.0f);
    };
    // The game's quads keep the game's projection.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(draws[1].projection[i], view.data()[i]) << i;
    // Three lines of 16 pixels, one pixel a texel: "Triangles", "X" and "Y".
    const std::vector<sOverlayVertex> vertices = overlayVerticesOf(draws.back());
    ASSERT_FALSE(vertices.empty());
    float lowest = 0.0f;
    for (const sOverlayVertex& v : vertices) {
        const cVector2 pixel = onScreen(draws.back(), v.x, v.y);
        EXPECT_NEAR(pixel.x, v.x, 0.01f);
        EXPECT_NEAR(pixel.y, v.y, 0.01f);
        lowest = std::max(lowest, pixel.y);
    }
    EXPECT_GT(lowest, 2.0f * cOverlayText::kLineHeight);
    EXPECT_LE(lowest, 3.0f * cOverlayText::kLineHeight + 0.01f);
}

TEST_F(OverlayText, AMissingFaceIsReportedOnceAndTheFramesGoOn)
{
    f.overlayFontPath = "/nonexistent/zirudorave/NoSuchFace.ttf";
    create(true, true, false);
    const std::vector<sDrawRecord> draws = frames(3);
    EXPECT_EQ(draws.size(), 2u) << "the batches, and no text";
    EXPECT_FALSE(f.graphics->hasOverlayFace());
    EXPECT_EQ(m_overlayLines.size(), 4u) << "the lines are still made";
    const auto reports = std::count_if(m_otherLines.begin(), m_otherLines.end(), [](auto& line) {
        return line.find("overlay text is not drawn") != std::string::npos &&
               line.find("NoSuchFace.ttf") != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
}
