// The set of named texts (see guiMultiText.h).
#include "ui/guiMultiText.h"

#include "Conversions.h"
#include "Platform.h"
#include "ui/guiAnchoring.h"
#include "ui/guiText.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

using namespace Engine;

namespace
{

guiObject* createMultiText(int id, const cXML* node)
{
    return new guiMultiText(id, node);
}

} // namespace

void guiMultiText::registerElements()
{
    guiWidgetFactory::registerWidget("multi_text", createMultiText);
}

guiMultiText::guiMultiText(int id, const cXML* element) : guiObject(id, element, nullptr)
{
    if (element == nullptr)
        return;
    // An absent or empty "position" leaves the default position.
    const std::u16string& position = element->getAttribute("position");
    if (!position.empty())
        fromWString(m_position, position);
    const std::u16string& anchor = element->getAttribute("anchor");
    if (!anchor.empty()) {
        // The anchor is parsed into an unsigned seeded with the current anchor, then stored back
        // as an int, so an empty attribute keeps 0.
        unsigned value = unsigned(m_anchor);
        fromWString(value, anchor);
        m_anchor = int(value);
    }
    // Children the element cannot hand out are skipped. Each of the others becomes a text with id
    // 0 that starts hidden and disabled, so nothing shows until setCurrentText picks one.
    // Assigning into the map deletes an earlier text of the same name.
    for (unsigned i = 0; i < element->getChildCount(); ++i) {
        cXML* child = nullptr;
        std::string name;
        if (!element->getChildAt(i, child, &name))
            continue;
        auto text = std::make_unique<guiText>(0, child);
        text->setVisible(false);
        text->setEnable(false);
        m_texts[name] = std::move(text);
    }
}

guiMultiText::~guiMultiText() = default;

void guiMultiText::setCurrentText(const std::string& name)
{
    const auto found = m_texts.find(name);
    if (found == m_texts.end()) {
        debugPrintString("(EE) guiMultiText::setCurrentText: wrong text '" + name + "'");
        return;
    }
    // Only one text is visible and enabled at a time. Naming the current text again hides it and
    // then shows it, so it ends up shown.
    if (m_current != nullptr) {
        m_current->setVisible(false);
        m_current->setEnable(false);
    }
    m_current = found->second.get();
    m_current->setVisible(true);
    m_current->setEnable(true);
}

guiText* guiMultiText::getText(const std::string& name)
{
    const auto found = m_texts.find(name);
    if (found == m_texts.end()) {
        debugPrintString("(EE) guiMultiText::getText: can't find text '" + name + "'");
        return nullptr;
    }
    return found->second.get();
}

void guiMultiText::draw()
{
    if (m_current == nullptr)
        return;
    // The text is drawn at the set's anchored position plus the container offset, not at the
    // text's own position.
    cVector2 p = m_position;
    anchorToScreen(m_anchor, p.x, p.y);
    m_current->drawAt(p + m_offset);
}

// This is the raw layout position, before the anchor and offset are applied.
cVector2 guiMultiText::getPosition()
{
    return m_position;
}

void guiMultiText::setPosition(const cVector2& position)
{
    m_position = position;
}

int guiMultiText::getAnchor()
{
    return m_anchor;
}

void guiMultiText::setAnchor(int anchor)
{
    m_anchor = anchor;
}
