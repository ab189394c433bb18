// The tool tip's bubble (see ToolTipBack.h).
#include "ui/ToolTipBack.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxFont.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{

// The order matches m_styles: showVertical picks 0 or 1, showHorizontal 3 for the left half and 2
// for the right.
const char* const kStyleNames[4] = {"background_up", "background_dn", "background_ri",
                                    "background_el"};

// Null when the style lacks that child; draw, capWidth, middleWidth and reloadResources skip null
// sprites.
std::unique_ptr<gfxSprite> spriteOf(const Engine::cXML* style, const char* name)
{
    const Engine::cXML* child = nullptr;
    if (!style->getChild(name, child))
        return nullptr;
    return std::make_unique<gfxSprite>(child);
}

} // namespace

// A style missing from the element keeps its defaults: no sprites, no font and arrowDelta 0.
cToolTipBack::cToolTipBack(int id, const Engine::cXML* element) : guiObject(id, element, nullptr)
{
    if (element == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        const Engine::cXML* node = nullptr;
        if (!element->getChild(kStyleNames[i], node))
            continue;
        sStyle& s = m_styles[size_t(i)];
        fromWString(s.arrowDelta, node->getAttribute("arrow_delta"));
        s.left = spriteOf(node, "left");
        s.middle = spriteOf(node, "middle");
        s.right = spriteOf(node, "right");
        s.arrow = spriteOf(node, "arrow");
        const Engine::cXML* text = nullptr;
        if (node->getChild("text", text))
            s.text = std::make_unique<gfxFont>(text);
    }
}

cToolTipBack::~cToolTipBack() = default;

cToolTipBack::sStyle& cToolTipBack::style()
{
    return m_styles[size_t(m_styleIndex)];
}

int cToolTipBack::middleWidth()
{
    const gfxSprite* middle = style().middle.get();
    if (middle == nullptr)
        return 0;
    sSpriteRect rect;
    middle->getRect(rect);
    // The rectangle width is truncated before scaling and the product truncated again, so a width
    // of 20.7 at scale 1.5 gives 30.
    return int(float(int(rect.width)) * middle->scaleX());
}

void cToolTipBack::layout(float width)
{
    const int tile = middleWidth();
    // A middle tile without width would divide by zero: one tile of the
    // requested width's worth stands in.
    if (tile <= 0) {
        Engine::debugPrint("(WW) Tool tip style %s has no middle tile width.",
                           kStyleNames[m_styleIndex]);
        m_middleCount = 1;
        m_width = std::ceil(width);
    } else {
        // A width of 100 with tiles 32 wide gives ceil(3.125) = 4 tiles, and the box is 128 wide.
        m_middleCount = int(std::ceil(width / float(tile)));
        m_width = float(tile * m_middleCount);
    }
    m_arrowOffset = style().arrowDelta;
    if (gfxFont* font = style().text.get()) {
        const Engine::cVector2 box = *font->getSize();
        // The font keeps its height; only its width follows the box, so the text area spans the
        // tiles.
        font->setSize(Engine::cVector2(m_width, box.y));
    }
}

void cToolTipBack::showVertical(const Engine::cVector2& point, float width)
{
    // Truncation keeps the box on whole pixels, so 10.7 becomes 10.
    m_boxPosition = Engine::cVector2(std::trunc(point.x), std::trunc(point.y));
    // A point exactly on the middle line gets the lower style.
    const bool upper = point.y < float(g_screenHeight) * 0.5f;
    m_styleIndex = upper ? 0 : 1;
    m_styleFlags = upper ? kStyleUp : kStyleDown;
    layout(width);
    // In the left half the arrow sits arrowDelta from the box's left edge; in the right half it
    // sits arrowDelta from the right edge, so the box reaches toward the screen centre.
    if (point.x < float(g_screenWidth) * 0.5f) {
        m_styleFlags |= kLeftHalf;
        m_arrowX = m_arrowOffset;
    } else {
        m_styleFlags |= kRightHalf;
        m_arrowX = m_width - m_arrowOffset;
    }
    // Moving the box back by the arrow's offset puts the arrow on the point's x.
    m_boxPosition.x -= m_arrowX;
    // The caps stand out of the box: the left one before it, the right one
    // after it. A bubble wider than the screen keeps its place.
    const float lowest = capWidth(style().left.get());
    const float highest = float(g_screenWidth) - m_width - capWidth(style().right.get());
    if (lowest <= highest) {
        // With a screen 800 wide, a box 128 wide and caps 8 wide, x may run from 8 to 664; a point
        // at 20 with arrowDelta 16 puts the box at 4, which is clamped to 8, and the arrow moves
        // to 12, still landing on 20.
        const float x = std::clamp(m_boxPosition.x, lowest, highest);
        m_arrowX = std::clamp(m_arrowX + m_boxPosition.x - x, 0.0f, m_width);
        m_boxPosition.x = x;
    }
}

float cToolTipBack::capWidth(const gfxSprite* cap) const
{
    if (cap == nullptr)
        return 0.0f;
    sSpriteRect rect;
    cap->getRect(rect);
    return float(int(rect.width)) * cap->scaleX();
}

// Unlike showVertical, the point is kept untruncated and the box is neither moved onto the point
// nor kept inside the screen.
void cToolTipBack::showHorizontal(const Engine::cVector2& point, float width)
{
    m_boxPosition = point;
    const bool left = point.x < float(g_screenWidth) * 0.5f;
    m_styleIndex = left ? 3 : 2;
    m_styleFlags = left ? kLeftHalf : kRightHalf;
    layout(width);
    m_arrowX = left ? m_arrowOffset : m_width - m_arrowOffset;
}

void cToolTipBack::setText(const std::u16string& text)
{
    if (gfxFont* font = style().text.get())
        font->setText(text);
}

void cToolTipBack::draw()
{
    if (!m_visible)
        return;
    sStyle& s = style();
    const float x = m_boxPosition.x, y = m_boxPosition.y;
    const float a = m_arrowX;
    // The middle tiles sit side by side from the box position and the right cap right after the
    // last one; with zero tile width every middle tile lands on x.
    const int tile = middleWidth();
    if (s.left)
        s.left->drawAt(x, y);
    if (s.middle)
        for (int i = 0; i < m_middleCount; ++i)
            s.middle->drawAt(x + float(i * tile), y);
    if (s.right)
        s.right->drawAt(x + m_width, y);
    if (s.arrow && m_showArrow)
        s.arrow->drawAt(x + a, y);
    if (s.text)
        s.text->draw(Engine::cVector2(x, y) + *s.text->getPosition());
}

void cToolTipBack::reloadResources()
{
    // All four styles are reloaded, not only the one in use.
    for (sStyle& s : m_styles) {
        for (gfxSprite* sprite : {s.left.get(), s.middle.get(), s.right.get(), s.arrow.get()})
            if (sprite != nullptr)
                sprite->reload();
        if (s.text)
            s.text->reload();
    }
}
