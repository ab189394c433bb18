// A nine-piece image that covers an area of set size: four fixed corners,
// edges repeated along the sides and a middle tile repeated inside. The
// pieces are cut once from one source rectangle; drawing only places them.
//
// Layout (element "tiled_image"): the sprite keys (texture, "rect", scale,
// "anchor"), "deep", "visible", "enable", "tile_size" (the middle tile's width
// and height in the texture), "tiles_count" (middle tiles across and down; 0
// derives them from "extents"), "extents" (the size to cover) and "position".
// A tile size of 0 with no tile count on that axis cannot derive a count: the
// axis gets no middle tiles and a warning is logged.
#pragma once

#include "ui/guiObject.h"

#include <array>
#include <memory>

class gfxSprite;

class guiTiledImage : public guiObject
{
  public:
    // More middle tiles than this on one axis are refused (clamped, with a warning).
    static constexpr int kMaxTilesPerAxis = 256;

    guiTiledImage(int id, const Engine::cXML* element);
    ~guiTiledImage() override;

    void draw() override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    // The pieces share one texture: reloading the first reloads it for all.
    void reloadResources() override;

    // index = column + 3 x row; columns and rows 0 left/top, 1 middle, 2 right/bottom.
    gfxSprite* getPiece(int index) const { return m_pieces[size_t(index)].get(); }
    Engine::cPoint getTilesCount() const { return m_tilesCount; }

    // Element name "tiled_image".
    static void registerElements();

  private:
    Engine::cVector2 m_position;
    std::array<std::unique_ptr<gfxSprite>, 9> m_pieces;
    Engine::cPoint m_tilesCount;
    int m_anchor = 0;
};
