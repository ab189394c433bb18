// The text widget (see guiText.h).
#include "ui/guiText.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxFont.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"
#include "xml/XMLAttributeSlots.h"

#include <array>
#include <string_view>

using namespace Engine;

namespace
{

// Handed to the widget factory under "text" by registerElements, so each "text" element of a
// layout becomes a guiText built straight from that element.
guiObject* createText(int id, const cXML* node)
{
    return new guiText(id, node);
}

// A function-local static gives getText something to return by reference when there is no font;
// returning a temporary string would leave the caller a dangling reference.
const std::u16string& emptyText()
{
    static const std::u16string empty;
    return empty;
}

} // namespace

void guiText::registerElements()
{
    guiWidgetFactory::registerWidget("text", createText);
}

guiText::guiText(int id, const cXML* element) : guiObject(id, nullptr, nullptr)
{
    load(element);
}

guiText::guiText(int id, const cXML* parent, const char* childName)
    : guiObject(id, nullptr, nullptr)
{
    const cXML* child = nullptr;
    if (parent != nullptr && childName != nullptr)
        parent->getChild(childName, child);
    // A null parent, a null name or a child that getChild leaves null all end here, so m_font
    // stays empty and every method below that needs the font does nothing.
    if (child == nullptr) {
        debugPrintString(std::string("(EE) guiText, not found: ") +
                         (childName != nullptr ? childName : ""));
        return;
    }
    load(child);
}

guiText::~guiText() = default;

void guiText::load(const cXML* element)
{
    if (element == nullptr)
        return;
    // make_unique replaces any earlier font, so loading again drops the old font's text, colour
    // and position along with it.
    m_font = std::make_unique<gfxFont>(element);
    static constexpr std::array<std::string_view, 3> kKeys = {"deep", "string_before",
                                                              "string_after"};
    // The slots follow kKeys: index 0 is "deep", 1 the prefix and 2 the suffix. An empty value
    // leaves that field as it was, so a reload without these keys keeps an earlier prefix or
    // suffix.
    const cXMLAttributeSlots at(*element, kKeys);
    if (!at[0].empty())
        fromWString(m_depth, at[0]);
    if (!at[1].empty())
        m_prefix = at[1];
    if (!at[2].empty())
        m_suffix = at[2];
}

void guiText::setText(const std::u16string& text)
{
    if (!m_font)
        return;
    // The three parts are localized one at a time, so a prefix that is itself a translation key is
    // looked up alone and not as part of the joined string.
    std::u16string prefix, middle, suffix;
    m_font->localize(prefix, m_prefix);
    m_font->localize(middle, text);
    m_font->localize(suffix, m_suffix);
    m_font->setText(prefix + middle + suffix);
}

const std::u16string& guiText::getText()
{
    return m_font ? m_font->getText() : emptyText();
}

void guiText::setPrefix(const std::u16string& prefix)
{
    m_prefix = prefix;
}

void guiText::setSuffix(const std::u16string& suffix)
{
    m_suffix = suffix;
}

void guiText::drawAt(const cVector2& point)
{
    if (m_font)
        m_font->draw(point);
}

void guiText::draw()
{
    // The point is the font's own position moved by the widget offset; drawAt takes it as an
    // absolute point.
    drawAt(getPosition() + m_offset);
}

void guiText::setColor(uint32_t argb)
{
    // The colour is kept even without a font.
    m_color = argb;
    if (m_font)
        m_font->setColor(argb);
}

cVector2 guiText::getPosition()
{
    return m_font ? *m_font->getPosition() : cVector2();
}

void guiText::setPosition(const cVector2& position)
{
    if (m_font)
        m_font->setPosition(position);
}

int guiText::getAnchor()
{
    return m_font ? int(*m_font->getAnchor()) : 0;
}

void guiText::setAnchor(int anchor)
{
    if (m_font)
        m_font->setAnchor(gfxObject::eAnchor(anchor));
}

void guiText::reloadResources()
{
    if (m_font)
        m_font->reload();
}
