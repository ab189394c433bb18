// The clip-rectangle widget (see guiScissors.h).
#include "ui/guiScissors.h"

#include "Conversions.h"
#include "common/gfxRenderer.h"
#include "ui/guiAnchoring.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <climits>

namespace
{

guiObject* createScissors(int id, const Engine::cXML* node)
{
    return new cGuiScissors(id, node);
}

// Conversion saturates. NaN fails both comparisons and yields 0, and negative infinity yields
// INT_MIN. float(INT_MAX) rounds to 2147483648, so any value at or above it yields INT_MAX.
int toInt(float value)
{
    if (!(value > float(INT_MIN)))
        return value < 0.0f ? INT_MIN : 0;
    if (!(value < float(INT_MAX)))
        return INT_MAX;
    return int(value);
}

} // namespace

void cGuiScissors::registerElements()
{
    guiWidgetFactory::registerWidget("scissors", createScissors);
}

cGuiScissors::cGuiScissors(int id, const Engine::cXML* element) : guiObject(id, element, nullptr)
{
    if (element == nullptr)
        return;
    // As in the base, an absent or empty attribute leaves the default.
    fromWString(m_position, element->getAttribute("position"));
    fromWString(m_scissorsSize, element->getAttribute("scissors_size"));
    fromWString(m_anchor, element->getAttribute("anchor"));
}

bool cGuiScissors::getClipRect(Engine::cRect& out)
{
    // Only a size of exactly (0, 0) lifts the clip. A size with just one zero side still yields a
    // rectangle.
    if (m_scissorsSize.x == 0.0f && m_scissorsSize.y == 0.0f)
        return false;
    Engine::cVector2 p = m_position;
    // An anchor of 0 uses the position as it is. The container offset is added after anchoring.
    if (m_anchor != 0)
        anchorToScreen(m_anchor, p.x, p.y);
    const Engine::cPoint corner(toInt(m_offset.x + p.x), toInt(m_offset.y + p.y));
    out = Engine::cRect(corner, toInt(m_scissorsSize.x), toInt(m_scissorsSize.y));
    return true;
}

void cGuiScissors::draw()
{
    // A hidden scissors leaves whatever clip is currently set.
    if (!m_visible)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Queued drawing is flushed first, so it is rendered under the previous clip and not the new
    // one.
    renderer->flush();
    Engine::cRect clip;
    renderer->setScissor(getClipRect(clip) ? &clip : nullptr);
}
