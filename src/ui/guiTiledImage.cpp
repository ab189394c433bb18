// The nine-piece image (see guiTiledImage.h).
#include "ui/guiTiledImage.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "ui/guiAnchoring.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <cmath>

using namespace Engine;

namespace
{

guiObject* createTiledImage(int id, const cXML* node)
{
    return new guiTiledImage(id, node);
}

// An empty attribute leaves value untouched, so the caller's initial value stands as the default.
template <typename T> void read(const cXML* node, const char* name, T& value)
{
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}

// The three sizes along one axis (border, middle, border) and the number of
// middle tiles, from the source size, the tile size, the given count and the
// extent to cover.
struct sAxis {
    float sizes[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
};

// With source 60 and tile 20 the border is 20 and sizes start {20, 20, ...}. With count 3 and
// extent 110 the far border is 110 - 20 - 60 = 30. With count 0 it is 20, and extent 100 derives
// trunc((100 - 20 - 20) / 20) = 3 tiles.
sAxis layoutAxis(const char* axisName, float source, int tile, int count, float extent)
{
    sAxis axis;
    const float border = (source - float(tile)) * 0.5f;
    axis.sizes[0] = border;
    axis.sizes[1] = float(tile);
    // When both a count and an extent are given, the far border takes whatever remains of the
    // extent, so its width can differ from the near border.
    axis.sizes[2] =
        count != 0 && extent != 0.0f ? extent - border - float(count) * float(tile) : border;
    if (count == 0) {
        if (tile > 0) {
            // The division is done in double and checked with isfinite, so a huge or negative
            // extent cannot overflow the int. A negative result gives 0. Anything over the limit
            // becomes the limit plus one, so the clamp below logs its warning.
            const double derived =
                std::trunc((double(extent) - axis.sizes[0] - axis.sizes[2]) / double(tile));
            if (!std::isfinite(derived) || derived < 0.0)
                count = 0;
            else if (derived > double(guiTiledImage::kMaxTilesPerAxis))
                count = guiTiledImage::kMaxTilesPerAxis + 1;
            else
                count = int(derived);
        } else {
            debugPrintString(std::string("(WW) guiTiledImage: tile_size ") + axisName +
                             " is 0 and tiles_count gives no count: no middle tiles");
        }
    }
    if (count > guiTiledImage::kMaxTilesPerAxis) {
        debugPrintString(std::string("(WW) guiTiledImage: too many middle tiles ") + axisName +
                         "; clamped to " + std::to_string(guiTiledImage::kMaxTilesPerAxis));
        count = guiTiledImage::kMaxTilesPerAxis;
    }
    // A negative count from "tiles_count" ends as no middle tiles.
    axis.count = std::max(count, 0);
    return axis;
}

} // namespace

void guiTiledImage::registerElements()
{
    guiWidgetFactory::registerWidget("tiled_image", createTiledImage);
}

guiTiledImage::guiTiledImage(int id, const cXML* element) : guiObject(id, element, nullptr)
{
    // The first piece is built from the element, and its anchor is taken into m_anchor. It is then
    // set to top-left with a zero hotspot before it is cloned, so draw can place each piece by its
    // top-left corner and anchor the whole image once.
    m_pieces[0] = std::make_unique<gfxSprite>(element);
    m_anchor = int(*m_pieces[0]->getAnchor());
    m_pieces[0]->setAnchor(gfxObject::kAnchorTopLeft);
    m_pieces[0]->setHotspot(0, 0);
    for (size_t i = 1; i < m_pieces.size(); ++i)
        m_pieces[i].reset(m_pieces[0]->clone());

    sSpriteRect source;
    m_pieces[0]->getRect(source);
    cPoint tileSize, tilesCount;
    cVector2 extents;
    if (element != nullptr) {
        read(element, "tile_size", tileSize);
        read(element, "tiles_count", tilesCount);
        read(element, "extents", extents);
        read(element, "position", m_position);
    }

    const sAxis across = layoutAxis("across", source.width, tileSize.x, tilesCount.x, extents.x);
    const sAxis down = layoutAxis("down", source.height, tileSize.y, tilesCount.y, extents.y);
    m_tilesCount = cPoint(across.count, down.count);

    // A texture exactly one tile wide (or high) is stretched along the other axis only.
    const bool oneColumn = float(tileSize.x) == source.width;
    const bool oneRow = float(tileSize.y) == source.height;
    // The nine rectangles are cut row by row from the source. With source x 0 and column sizes
    // {20, 20, 20}, the columns start at 0, 20 and 40. In the one-column or one-row case x or y
    // does not advance, so every piece starts at the source edge.
    float y = source.y;
    for (int row = 0; row < 3; ++row) {
        float x = source.x;
        for (int column = 0; column < 3; ++column) {
            m_pieces[size_t(column + 3 * row)]->setRect(
                sSpriteRect{x, y, across.sizes[column], down.sizes[row], source.flag});
            if (!oneColumn)
                x += across.sizes[column];
        }
        if (!oneRow)
            y += down.sizes[row];
    }
}

guiTiledImage::~guiTiledImage() = default;

void guiTiledImage::draw()
{
    // An anchor of 0 uses the position as it is; any other anchor is resolved against the screen
    // first.
    cVector2 p = m_position + m_offset;
    if (m_anchor != 0)
        anchorToScreen(m_anchor, p.x, p.y);
    // Sizes are taken from the drawn sprites, so the sprites' scale also applies to where the
    // pieces are placed.
    auto width = [this](int i) { return float(m_pieces[size_t(i)]->drawnWidth()); };
    auto height = [this](int i) { return float(m_pieces[size_t(i)]->drawnHeight()); };
    auto drawPiece = [this](int i, float x, float y) { m_pieces[size_t(i)]->drawAt(x, y); };
    const int nx = m_tilesCount.x, ny = m_tilesCount.y;

    // The right column starts after the left border and nx top-edge tiles: with width(0) 20, nx 3
    // and width(1) 20 it lies at p.x + 80. The bottom row follows the same rule, using the left
    // edge's height.
    const float rightX = p.x + width(0) + float(nx) * width(1);
    const float bottomY = p.y + height(0) + float(ny) * height(3);
    drawPiece(0, p.x, p.y);
    drawPiece(6, p.x, bottomY);
    // The top and bottom edges repeat nx times between the corners.
    for (int i = 0; i < nx; ++i) {
        const float x = p.x + width(0) + float(i) * width(1);
        drawPiece(1, x, p.y);
        drawPiece(7, x, bottomY);
    }
    drawPiece(2, rightX, p.y);
    drawPiece(8, rightX, bottomY);
    // The left and right edges repeat ny times between the corners.
    for (int j = 0; j < ny; ++j) {
        const float y = p.y + height(0) + float(j) * height(3);
        drawPiece(3, p.x, y);
        drawPiece(5, rightX, y);
    }
    // The middle tile fills an nx by ny grid, stepping by its own drawn size.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            drawPiece(4, p.x + width(0) + float(i) * width(4),
                      p.y + height(0) + float(j) * height(4));
}

cVector2 guiTiledImage::getPosition()
{
    return m_position;
}

void guiTiledImage::setPosition(const cVector2& position)
{
    m_position = position;
}

int guiTiledImage::getAnchor()
{
    return m_anchor;
}

void guiTiledImage::setAnchor(int anchor)
{
    m_anchor = anchor;
}

void guiTiledImage::reloadResources()
{
    m_pieces[0]->reload();
}
