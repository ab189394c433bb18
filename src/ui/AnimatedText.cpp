// The counting text (see AnimatedText.h).
#include "ui/AnimatedText.h"

#include "Conversions.h"
#include "Platform.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

guiObject* createAnimatedText(int id, const Engine::cXML* node)
{
    return new cAnimatedText(id, node);
}

} // namespace

void cAnimatedText::registerElements()
{
    guiWidgetFactory::registerWidget("text_animated", createAnimatedText);
}

cAnimatedText::cAnimatedText(int id, const Engine::cXML* node)
    : guiText(id, node), m_glow(std::make_unique<cGlow>(0.0f, 0.0f, 0.0f))
{
    if (node != nullptr)
        fromWString(m_speed, node->getAttribute("speed"));
    // A count must take some time; none would divide by zero.
    if (!(m_speed > 0.0f)) {
        Engine::debugPrint("(WW) text_animated: speed %g ignored", double(m_speed));
        m_speed = 1.0f;
    }
    setGlowColor(0.5f, 0.9f, 0.5f);
    refresh();
}

cAnimatedText::~cAnimatedText() = default;

void cAnimatedText::refresh()
{
    setText(toWString(int(std::ceil(m_current))));
}

void cAnimatedText::setValue(int value, bool immediately)
{
    if (immediately) {
        m_targetValue = value;
        m_current = float(value);
        m_step = 0.0f;
        refresh();
        return;
    }
    if (value == m_targetValue)
        return;
    m_targetValue = value;
    m_step = (float(value) - std::ceil(m_current)) / m_speed;
    // Already showing the new value (a count down that stopped short): done.
    if (m_step == 0.0f) {
        m_current = float(value);
        refresh();
    }
}

int cAnimatedText::update(float dt)
{
    m_glow->update(dt);
    if (m_step != 0.0f) {
        m_current += m_step * dt;
        const float target = float(m_targetValue);
        if ((m_step > 0.0f && m_current >= target) || (m_step < 0.0f && m_current <= target)) {
            m_step = 0.0f;
            m_current = target;
        }
        refresh();
    }
    return guiObject::update(dt);
}

void cAnimatedText::draw()
{
    m_glow->begin();
    guiText::draw();
    m_glow->end();
}

bool cAnimatedText::isFinished()
{
    return m_current == float(m_targetValue);
}

void cAnimatedText::getTextPosition(Engine::cVector2& out)
{
    out = getPosition();
}

bool cAnimatedText::setGlowEnabled(bool on)
{
    m_glow->setEnabled(on);
    return on;
}

void cAnimatedText::setGlowColor(float r, float g, float b)
{
    m_glow->m_r = r;
    m_glow->m_g = g;
    m_glow->m_b = b;
}
