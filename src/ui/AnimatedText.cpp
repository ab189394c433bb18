// The counting text (see AnimatedText.h).
#include "ui/AnimatedText.h"

#include "Conversions.h"
#include "Platform.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    setText(toWString(m_current));
}

void cAnimatedText::setValue(int value, bool immediately)
{
    if (!immediately && value == m_targetValue)
        return;
    m_targetValue = value;
    // A new count starts from the number shown (a count down that stopped
    // short may already show the new value: then it is done).
    m_start = immediately ? value : m_current;
    m_elapsed = 0.0f;
    m_current = m_start;
    refresh();
}

int cAnimatedText::update(float dt)
{
    m_glow->update(dt);
    if (m_current != m_targetValue) {
        if (std::isfinite(dt) && dt > 0.0f)
            m_elapsed += dt;
        const double part = std::min(double(m_elapsed) / double(m_speed), 1.0);
        // Two ints are at most 2^32 apart: the distance and its part stay
        // exact in int64 and double, and the result lies between them.
        const int64_t distance = int64_t(m_targetValue) - int64_t(m_start);
        const auto counted = static_cast<int64_t>(std::ceil(double(distance) * part));
        m_current = static_cast<int>(int64_t(m_start) + counted);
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
    return m_current == m_targetValue;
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
