// The speech bubble of the tool tip: a row of tiles (left, middle tiles,
// right) with an arrow that points at a screen position, and a text wrapped
// inside. Four styles from "common/tooltip.xml": "background_up" (the point
// in the upper half of the screen), "background_dn" (lower half), and the
// sideways "background_ri" and "background_el". Each style has "arrow_delta"
// and the children "left", "middle", "right", "arrow" (sprites) and "text"
// (a font).
#pragma once

#include "ui/guiObject.h"

#include <array>
#include <memory>
#include <string>

class gfxFont;
class gfxSprite;

class cToolTipBack : public guiObject
{
  public:
    enum eStyleFlags : int {
        kStyleUp = 1,
        kStyleDown = 2,
        kLeftHalf = 4,
        kRightHalf = 8,
    };

    cToolTipBack(int id, const Engine::cXML* element);
    ~cToolTipBack() override;

    void draw() override;
    Engine::cVector2 getPosition() override { return m_boxPosition; }
    void setPosition(const Engine::cVector2&) override {}
    void reloadResources() override;

    // Up or down style by the point's half of the screen; the arrow lands on
    // the point's x. The bubble is kept inside the screen: near an edge it
    // slides along and the arrow moves within it to keep pointing.
    virtual void showVertical(const Engine::cVector2& point, float width);
    virtual void showHorizontal(const Engine::cVector2& point, float width);
    virtual void setText(const std::u16string& text);
    virtual void setShowArrow(bool show) { m_showArrow = show; }
    virtual void setTipIndex(int index) { m_tipIndex = index; }
    virtual int getTipIndex() { return m_tipIndex; }
    // The box width: w rounded up to whole middle tiles.
    virtual void layout(float width);

    float getWidth() const { return m_width; }
    int getMiddleCount() const { return m_middleCount; }
    int getStyleFlags() const { return m_styleFlags; }
    // The arrow's x from the box position.
    float getArrowX() const { return m_arrowX; }

  private:
    struct sStyle {
        float arrowDelta = 0.0f;
        std::unique_ptr<gfxSprite> left;
        std::unique_ptr<gfxSprite> middle;
        std::unique_ptr<gfxSprite> right;
        std::unique_ptr<gfxSprite> arrow;
        std::unique_ptr<gfxFont> text;
    };
    sStyle& style();
    int middleWidth();
    float capWidth(const gfxSprite* cap) const;

    int m_tipIndex = -1;
    float m_width = 0.0f;
    float m_arrowOffset = 0.0f;
    float m_arrowX = 0.0f;
    int m_middleCount = 1;
    bool m_showArrow = true;
    Engine::cVector2 m_boxPosition;
    // up, down, right, left
    std::array<sStyle, 4> m_styles;
    int m_styleIndex = 0;
    int m_styleFlags = 0;
};
