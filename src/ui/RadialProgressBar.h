// A textured pie that fills around a centre: a triangle fan over the picture
// of "texture"/"rect" (or untextured in "color"), starting at "angle_offset"
// (radians, 0 = up) and sweeping "clockwise" or not. Element "radial_progress".
//
// Keys: "anchor", "angle_offset", "clockwise", "increase" (a larger value
// fills more; otherwise the fill is 1 - value), "position", "color", "rect",
// "corners" (fan segments of a full circle, default 8), "progress_coeficient"
// and "texture". The radius is half the width of "rect".
#pragma once

#include "common/gfxTypes.h"
#include "ui/guiObject.h"

#include <memory>
#include <vector>

class gfxSprite;

class cRadialProgressBar : public guiObject
{
  public:
    cRadialProgressBar(int id, const Engine::cXML* node);
    ~cRadialProgressBar() override;

    void draw() override;
    Engine::cVector2 getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override;
    void setOffset(const Engine::cVector2& offset) override;
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    void reloadResources() override {}

    // value 0..1.
    void setProgress(float value);
    float getFill() const { return m_fill; }
    const std::vector<gfxVertex>& getVertices() const { return m_vertices; }

    // Element name "radial_progress".
    static void registerElements();

  private:
    void rebuild();
    void traceDrawnShare() const;

    int m_anchor = 0;
    float m_fill = 0.0f;
    float m_angleOffset = 0.0f;
    bool m_clockwise = false;
    bool m_increase = false;
    Engine::cVector2 m_position;
    uint32_t m_color = 0xFF00FF00u;
    float m_rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    unsigned m_corners = 8;
    float m_radius = 0.0f;
    float m_coefficient = 1.0f;
    // Holds the texture (and the texture list's rectangle) while the bar lives.
    std::unique_ptr<gfxSprite> m_picture;
    std::vector<gfxVertex> m_vertices;
};
