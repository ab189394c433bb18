// Nine-piece images: the cut of the source rectangle, the derived tile counts,
// the drawn area and order, the anchor, and degenerate tile sizes and counts.
#include "support/ui/guiWidgetsTestSupport.h"

#include "ui/guiTiledImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Screen bounds of all the quads of one draw.
struct sBox {
    float minX, minY, maxX, maxY;
};

// Starts from an inverted box so that the first quad sets every side. An empty list returns the
// inverted box as it is.
sBox boundsOf(const std::vector<sDrawnQuad>& quads)
{
    sBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& q : quads) {
        box.minX = std::min(box.minX, q.x0);
        box.minY = std::min(box.minY, q.y0);
        box.maxX = std::max(box.maxX, q.x1);
        box.maxY = std::max(box.maxY, q.y1);
    }
    return box;
}

// Returns the source rectangle of one of the nine pieces. The tests index them row by row: 0 is
// the top-left corner, 2 the right column, 4 the centre, 6 the bottom row and 8 the bottom-right
// corner.
sSpriteRect rectOf(const guiTiledImage& image, int piece)
{
    sSpriteRect rect;
    image.getPiece(piece)->getRect(rect);
    return rect;
}

class guiTiledImageTest : public ::testing::Test
{
  protected:
    // Builds a <tiled_image> with id 1 and keeps its document alive in m_documents.
    std::unique_ptr<guiTiledImage> make(const std::string& attributes)
    {
        m_documents.push_back(parseXml("<tiled_image " + attributes + "/>"));
        return std::make_unique<guiTiledImage>(1, m_documents.back().get());
    }
    // Records the quads of exactly one draw.
    std::vector<sDrawnQuad> drawn(guiTiledImage& image)
    {
        cDrawCapture capture(*m_renderer.renderer, m_renderer.recorder());
        image.draw();
        return capture.quads();
    }

    cTrace m_trace;
    rendererTest::cRendererFixture m_renderer;
    std::vector<std::unique_ptr<cXML>> m_documents;
};

} // namespace

TEST_F(guiTiledImageTest, CountsDerivedFromTheExtentsCoverTheArea)
{
    auto image = make(R"(rect="2 4 30 30" tile_size="10 10" extents="100 50" position="5 6")");
    // The middle spans the extents less the 10-pixel borders: (100 - 20) / 10 = 8 columns and (50
    // - 20) / 10 = 3 rows.
    EXPECT_EQ(image->getTilesCount(), cPoint(8, 3));
    // Pieces cut in three columns and rows of 10 from the source's corner.
    const sSpriteRect corner = rectOf(*image, 0), middle = rectOf(*image, 4),
                      last = rectOf(*image, 8);
    // The 30 x 30 source at (2, 4) is cut into thirds of 10. Columns start at x 2, 12 and 22; rows
    // start at y 4, 14 and 24.
    EXPECT_EQ(corner.x, 2.0f);
    EXPECT_EQ(corner.y, 4.0f);
    EXPECT_EQ(corner.width, 10.0f);
    EXPECT_EQ(middle.x, 12.0f);
    EXPECT_EQ(middle.y, 14.0f);
    EXPECT_EQ(last.x, 22.0f);
    EXPECT_EQ(last.height, 10.0f);

    const auto quads = drawn(*image);
    // 4 corners + 8 top and 8 bottom edge tiles + 3 left and 3 right edge tiles + 8 x 3 centre
    // tiles = 50 quads.
    EXPECT_EQ(quads.size(), 4u + 2 * 8 + 2 * 3 + 8 * 3);
    const sBox box = boundsOf(quads);
    // The drawn area is the extents from the position: 5..105 by 6..56.
    EXPECT_FLOAT_EQ(box.minX, 5);
    EXPECT_FLOAT_EQ(box.minY, 6);
    EXPECT_FLOAT_EQ(box.maxX, 5 + 100);
    EXPECT_FLOAT_EQ(box.maxY, 6 + 50);

    // Order: top-left, bottom-left, then the top and bottom edges in pairs.
    ASSERT_GE(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[0].x0, 5);
    EXPECT_FLOAT_EQ(quads[0].y0, 6);
    // The bottom-left corner starts 10 above the bottom: 6 + 50 - 10.
    EXPECT_FLOAT_EQ(quads[1].y0, 6 + 40);
    EXPECT_FLOAT_EQ(quads[2].x0, 15);
    EXPECT_FLOAT_EQ(quads[2].y0, 6);
    EXPECT_FLOAT_EQ(quads[3].x0, 15);
    EXPECT_FLOAT_EQ(quads[3].y0, 6 + 40);
    // The last quad is the last centre tile: x = 5 + 10 + 7 x 10 and y = 6 + 10 + 2 x 10.
    EXPECT_FLOAT_EQ(quads.back().x0, 5 + 10 + 70);
    EXPECT_FLOAT_EQ(quads.back().y0, 6 + 10 + 20);
}

TEST_F(guiTiledImageTest, GivenCountsSetTheFarBorders)
{
    // Given counts win over the extents. The far border takes what is left: 70 - 10 - 4 x 10 = 20
    // wide and 42 - 10 - 2 x 10 = 12 high.
    auto image = make(R"(rect="0 0 30 30" tile_size="10 10" tiles_count="4 2" extents="70 42")");
    EXPECT_EQ(image->getTilesCount(), cPoint(4, 2));
    EXPECT_EQ(rectOf(*image, 2).width, 70.0f - 10 - 40) << "right = extent - left - count x tile";
    EXPECT_EQ(rectOf(*image, 6).height, 42.0f - 10 - 20);
    const sBox box = boundsOf(drawn(*image));
    EXPECT_FLOAT_EQ(box.maxX, 70);
    EXPECT_FLOAT_EQ(box.maxY, 42);
}

TEST_F(guiTiledImageTest, ExtentsSmallerThanTheBordersLeaveOnlyTheCorners)
{
    // (15 - 20) / 10 is below zero, so both counts clamp to 0 and only the corners remain.
    auto image = make(R"(rect="0 0 30 30" tile_size="10 10" extents="15 15")");
    EXPECT_EQ(image->getTilesCount(), cPoint(0, 0));
    const auto quads = drawn(*image);
    ASSERT_EQ(quads.size(), 4u);
    // The corners are drawn in the order top-left, bottom-left, top-right, bottom-right. The far
    // ones start right after the near border, at 10 + 0 tiles, not at the extent less the border.
    const float expected[4][2] = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quads[i].x0, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].y0, expected[i][1]) << i;
    }
}

TEST_F(guiTiledImageTest, TileAsWideAsTheSourceStretchesOnlyVertically)
{
    // A tile 30 wide leaves (30 - 30) / 2 = 0 for each side column. The horizontal count is then
    // 90 / 30 = 3, and the vertical one (50 - 20) / 10 = 3.
    auto image = make(R"(rect="0 0 30 30" tile_size="30 10" extents="90 50")");
    EXPECT_EQ(image->getTilesCount(), cPoint(3, 3));
    for (int piece = 0; piece < 9; ++piece)
        EXPECT_EQ(rectOf(*image, piece).x, 0.0f) << "every column samples the whole width";
    EXPECT_EQ(rectOf(*image, 0).width, 0.0f);
    EXPECT_EQ(rectOf(*image, 4).width, 30.0f);
    EXPECT_EQ(rectOf(*image, 4).y, 10.0f);
    // The side columns are empty: the top and bottom edges and the centre remain.
    const auto quads = drawn(*image);
    // The corners and side columns have zero width and draw nothing: 3 top, 3 bottom and 3 x 3
    // centre tiles remain.
    EXPECT_EQ(quads.size(), 2u * 3 + 3 * 3);
    EXPECT_FLOAT_EQ(boundsOf(quads).maxX, 90);
}

TEST_F(guiTiledImageTest, DegenerateSizesAndCountsGiveNoMiddleTilesAndAWarning)
{
    // tiles is the expected count on each axis, and warnings is how many warnings that case adds.
    struct sCase {
        const char* attributes;
        cPoint tiles;
        size_t warnings;
    };
    // One warning is traced per axis whose tile size is missing, zero or negative while the count
    // is derived. The same goes for a count above 256, which is capped. Given counts are taken
    // with a zero tile size, and negative counts clamp to 0, both without a warning.
    const sCase cases[] = {
        {R"(rect="0 0 30 30" extents="100 50")", {0, 0}, 2},
        {R"(rect="0 0 30 30" tile_size="0 10" extents="100 50")", {0, 3}, 1},
        {R"(rect="0 0 30 30" tile_size="-10 -10" extents="100 50")", {0, 0}, 2},
        {R"(rect="0 0 30 30" tile_size="0 0" tiles_count="2 1" extents="100 50")", {2, 1}, 0},
        {R"(rect="0 0 30 30" tile_size="10 10" tiles_count="-3 -3")", {0, 0}, 0},
        {R"(rect="0 0 30 30" tile_size="1 1" extents="1e9 1e9")", {256, 256}, 2},
        {R"(rect="0 0 30 30" tile_size="10 10" tiles_count="5000 1")", {256, 1}, 1},
        {R"(tile_size="10 10" extents="100 50")", {11, 6}, 0},
    };
    for (const sCase& c : cases) {
        // The trace accumulates over all the cases, so each case is judged by the difference.
        const size_t before = m_trace.count("debug", "(WW) guiTiledImage");
        auto image = make(c.attributes);
        EXPECT_EQ(image->getTilesCount(), c.tiles) << c.attributes;
        EXPECT_EQ(m_trace.count("debug", "(WW) guiTiledImage") - before, c.warnings)
            << c.attributes;
        // Drawing is skipped for the 256 x 256 case: it only has to load without a fault.
        if (c.tiles.x * c.tiles.y < 10000)
            drawn(*image);
    }
}

TEST_F(guiTiledImageTest, AnchorAndOffsetPlaceTheImage)
{
    // The image takes the anchor, hotspot, position, depth and visibility, while its pieces stay
    // top-left with no hotspot. The image places the pieces itself.
    auto image = make(R"(rect="0 0 30 30" tile_size="10 10" extents="30 30" anchor="2"
        hotspot="7 7" position="40 60" deep="2" visible="0")");
    EXPECT_EQ(image->getAnchor(), 2);
    EXPECT_EQ(image->getPosition(), cVector2(40, 60));
    EXPECT_FLOAT_EQ(image->getDepth(), 2.0f);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(*image->getPiece(0)->getAnchor(), gfxObject::kAnchorTopLeft);
    EXPECT_EQ(*image->getPiece(5)->getHotspot(), cPoint(0, 0));

    image->setOffset(cVector2(-10, 0));
    auto quads = drawn(*image);
    ASSERT_FALSE(quads.empty());
    // For the bottom-right anchor, the offset is added to the position before it is measured from
    // the far edges: x = 960 - (40 - 10) = 930 and y = 640 - 60 = 580. The hotspot of 7 does not
    // shift it.
    EXPECT_FLOAT_EQ(quads[0].x0, 960 - 30);
    EXPECT_FLOAT_EQ(quads[0].y0, 640 - 60);

    image->setAnchor(0);
    image->setPosition(cVector2(1, 2));
    quads = drawn(*image);
    // With anchor 0 the offset simply adds: 1 - 10 = -9.
    EXPECT_FLOAT_EQ(quads[0].x0, 1 - 10);
    EXPECT_FLOAT_EQ(quads[0].y0, 2);
}
