// The pulsing text (see guiTextUrgent.h).
#include "ui/guiTextUrgent.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxFont.h"
#include "xml/XML.h"

using namespace Engine;

guiTextUrgent::guiTextUrgent(int id, const cXML* parent, const char* childName)
    : guiText(id, parent, childName)
{
    const cXML* child = nullptr;
    // The base constructor has already looked up this child; it is found again here to read the
    // pulse keys. When it is missing, the speed and colour keep their defaults.
    if (parent == nullptr || childName == nullptr || !parent->getChild(childName, child))
        return;
    const std::u16string& speed = child->getAttribute("speed");
    if (!speed.empty()) {
        float value = m_speed;
        fromWString(value, speed);
        // A speed of 0 is accepted and holds the opacity still.
        if (value >= 0.0f)
            m_speed = value;
        else
            debugPrintString("(WW) guiTextUrgent: a negative speed is ignored");
    }
    const std::u16string& color = child->getAttribute("color");
    if (!color.empty()) {
        cColor value(1.0f, 1.0f, 1.0f, 1.0f);
        fromWString(value, color);
        // Only the red, green and blue of this value survive, because update replaces the alpha
        // byte every frame.
        m_pulseColor = value.toArgb();
    }
}

// The alpha starts at 1 with m_rising set, so the first update clamps it back to 1 and turns it to
// falling. With speed 2 and dt 0.1 the next frame gives 0.8.
int guiTextUrgent::update(float dt)
{
    const float step = m_speed * dt;
    if (m_rising) {
        m_alpha += step;
        if (m_alpha >= 1.0f) {
            m_alpha = 1.0f;
            m_rising = false;
        }
    } else {
        m_alpha -= step;
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_rising = true;
        }
    }
    if (m_font) {
        // The alpha is truncated to a byte, so 0.5 gives 127, and is placed in the top 8 bits over
        // the pulse colour's RGB.
        const uint32_t alpha = uint32_t(int(m_alpha * 255.0f)) & 0xFFu;
        m_font->setColor(alpha << 24 | (m_pulseColor & 0x00FFFFFFu));
    }
    return m_id;
}

void guiTextUrgent::reset()
{
    m_alpha = 1.0f;
    // With m_rising set at full opacity, the next update turns to falling at once.
    m_rising = true;
}
