// The one-line text entry (see guiEditBox.h).
#include "ui/guiEditBox.h"

#include "Conversions.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "interfaces/IInput.h"
#include "xml/XML.h"

namespace
{

// Control codes from the input service: backspace erases, while line feed and carriage return are
// ignored.
constexpr uint16_t kBackspace = 8;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;

// UTF-16 surrogate ranges: a character above the basic plane arrives as a high unit followed by a
// low unit.
bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

guiEditBox::guiEditBox(int id, const Engine::cXML* parent, const char* childName)
    : guiText(id, parent, childName)
{
    // The cursor and filters are read from the same child after guiText has been built from it.
    loadEditKeys(childOf(parent, childName));
}

guiEditBox::guiEditBox(int id, const Engine::cXML* element) : guiText(id, element)
{
    loadEditKeys(element);
}

guiEditBox::~guiEditBox()
{
    // Never leave the input service a callback into a deleted widget.
    stopListening();
}

void guiEditBox::loadEditKeys(const Engine::cXML* element)
{
    if (element == nullptr)
        return;
    if (const Engine::cXML* cursor = childOf(element, "cursor")) {
        m_cursor = std::make_unique<gfxSprite>(cursor);
        // flash is the blink period, in the units of update's dt.
        fromWString(m_blinkPeriod, cursor->getAttribute("flash"));
        m_cursorSign = 1.0f;
    }
    // filter lists the only characters accepted and prohibited_filter those refused; an empty one
    // sets no restriction.
    m_filter = element->getAttribute("filter");
    m_prohibitedFilter = element->getAttribute("prohibited_filter");
    placeCursor();
}

void guiEditBox::draw()
{
    guiText::draw();
    if (isCursorShown())
        m_cursor->drawSelf();
}

int guiEditBox::update(float dt)
{
    if (m_cursor != nullptr) {
        if (m_blinkLeft > 0.0f)
            m_blinkLeft -= dt;
        // m_blinkLeft counts down and the sign flips when it reaches zero: a period of 0.5 with
        // steps of 0.2 gives 0.3, 0.1, -0.1, then a flip and 0.5 again; a period of zero flips on
        // every update.
        if (m_blinkLeft <= 0.0f) {
            m_cursorSign = -m_cursorSign;
            m_blinkLeft = m_blinkPeriod;
        }
    }
    return m_id;
}

void guiEditBox::onShow()
{
    Engine::iInput* input = Engine::iInput::instance();
    // m_listening keeps repeated shows from registering the handler twice; without an input
    // service nothing listens.
    if (m_listening || input == nullptr)
        return;
    input->addCharHandler(&guiEditBox::onChar, this);
    m_listening = true;
}

void guiEditBox::onHide()
{
    stopListening();
}

void guiEditBox::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    // A pending high surrogate is dropped so that it cannot pair with a unit typed after the next
    // show.
    m_pendingHighSurrogate = 0;
    if (Engine::iInput* input = Engine::iInput::instance())
        input->removeCharHandler(&guiEditBox::onChar, this);
}

void guiEditBox::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    placeCursor();
}

void guiEditBox::setPosition(const Engine::cVector2& position)
{
    guiText::setPosition(position);
    placeCursor();
}

void guiEditBox::setText(const std::u16string& text)
{
    guiText::setText(text);
    placeCursor();
}

void guiEditBox::onChar(uint16_t character, void* data)
{
    auto* box = static_cast<guiEditBox*>(data);
    if (box == nullptr)
        return;
    const auto unit = char16_t(character);
    // A high surrogate is held until the next unit; if that unit is not a low surrogate, the held
    // one is discarded.
    if (isHighSurrogate(unit)) {
        box->m_pendingHighSurrogate = unit;
        return;
    }
    const char16_t high = box->m_pendingHighSurrogate;
    box->m_pendingHighSurrogate = 0;
    if (isLowSurrogate(unit)) {
        // A low surrogate with no high one before it is dropped.
        if (high == 0)
            return;
        const char16_t pair[2] = {high, unit};
        // With high 0xD83D and low 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        const char32_t code = 0x10000u + ((char32_t(high) - 0xD800u) << 10) + (unit - 0xDC00u);
        box->typeCharacter(code, std::u16string_view(pair, 2));
        return;
    }
    box->typeCharacter(unit, std::u16string_view(&unit, 1));
}

void guiEditBox::typeCharacter(char32_t character, std::u16string_view units)
{
    std::u16string text = getText();
    if (character == kBackspace) {
        if (!text.empty()) {
            // Backspace removes a whole surrogate pair at the end, else one unit; setText runs
            // even on empty text, so the cursor is placed again.
            const bool pair = text.size() >= 2 && isLowSurrogate(text.back()) &&
                              isHighSurrogate(text[text.size() - 2]);
            text.erase(text.size() - (pair ? 2 : 1));
        }
        setText(text);
        return;
    }
    if (character == kLineFeed || character == kCarriageReturn)
        return;
    gfxFont* font = getFont();
    if (font == nullptr)
        return;
    // The font's glyph table holds characters of the basic plane only.
    if (units.size() != 1 || !font->hasGlyph(units[0]))
        return;
    if (!m_filter.empty() && m_filter.find(units) == std::u16string::npos)
        return;
    if (!m_prohibitedFilter.empty() && m_prohibitedFilter.find(units) != std::u16string::npos)
        return;
    std::u16string longer = text;
    longer.append(units);
    // The character is kept only if the whole text still fits the font box width; either way
    // setText runs and places the cursor again.
    if (font->getTextWidth(longer, gfxFont::kMeasureText) <= font->getSize()->x)
        text = std::move(longer);
    setText(text);
}

void guiEditBox::placeCursor()
{
    gfxFont* font = getFont();
    if (m_cursor == nullptr || font == nullptr)
        return;
    // x starts at the font's position plus the offset and y stays there; any other alignment
    // leaves x at that point.
    const float width = font->getTextWidth(getText(), gfxFont::kMeasureText);
    const Engine::cVector2 at = *font->getPosition() + m_offset;
    float x = at.x;
    // The cursor stands just after the text: centred text ends half its width
    // to the right of the position, left-aligned text its whole width, and
    // right-aligned text at the right edge of the font's box.
    switch (font->getAlign()) {
    case gfxFont::kAlignCenter:
        x += width * 0.5f;
        break;
    case gfxFont::kAlignLeftTop:
        x += width;
        break;
    case gfxFont::kAlignRightBottom:
        x += font->getSize()->x;
        break;
    default:
        break;
    }
    m_cursor->setPosition(Engine::cVector2(x, at.y));
}
