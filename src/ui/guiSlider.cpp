// The value slider (see guiSlider.h).
#include "ui/guiSlider.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "ui/FlickScroll.h"
#include "ui/guiInput.h"
#include "ui/guiProgressBar.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{

// This is half the width of the touch band around the track line: the band spans 20 on either
// side, 40 across.
constexpr float kTrackBand = 20.0f;

guiObject* createSlider(int id, const Engine::cXML* node)
{
    return new guiSlider(id, node, nullptr);
}

} // namespace

void guiSlider::registerElements()
{
    guiWidgetFactory::registerWidget("slider", createSlider);
}

guiSlider::guiSlider(int id, const Engine::cXML* element, const char* childName)
    : guiButton(id, element, childName)
{
    // All slider keys live on the "button" child of the slider's element.
    const Engine::cXML* node = childName != nullptr ? childOf(element, childName) : element;
    if (node == nullptr)
        return;
    if (const Engine::cXML* track = childOf(node, "button")) {
        fromWString(m_vertical, track->getAttribute("vertical"));
        fromWString(m_position, track->getAttribute("position"));
        fromWString(m_length, track->getAttribute("length"));
        fromWString(m_min, track->getAttribute("min"));
        fromWString(m_max, track->getAttribute("max"));
        // A zero length is only logged. The track area then has no extent along the track, and
        // onDrag does nothing.
        if (m_length == 0) {
            Engine::debugPrint("(WW) Slider track 'length' 0 ignored.");
        }
        // This keeps the divisions by (max - min) meaningful. clampAndShow and draw still guard
        // against equal bounds, because setRange can set them.
        if (m_min == m_max) {
            Engine::debugPrint("(WW) Slider 'min' equals 'max'; the range 0..100 is used.");
            m_min = 0.0f;
            m_max = 100.0f;
        }
        // For a horizontal track at (100, 50) with length 200, the touch area is the rectangle at
        // (100, 30), 200 wide and 40 high.
        const int ix = int(m_position.x), iy = int(m_position.y);
        if (m_vertical)
            m_trackArea = std::make_unique<Engine::cRect>(Engine::cPoint(ix - int(kTrackBand), iy),
                                                          int(2 * kTrackBand), m_length);
        else
            m_trackArea = std::make_unique<Engine::cRect>(Engine::cPoint(ix, iy - int(kTrackBand)),
                                                          m_length, int(2 * kTrackBand));
        m_flick = std::make_unique<cFlickScroll>(m_vertical ? 0 : 1);
    }
    if (const Engine::cXML* progress = childOf(node, "progress")) {
        // A progress child without its required image is dropped.
        m_progress = std::make_unique<guiProgressBar>(0, progress, nullptr);
        if (!m_progress->isValid())
            m_progress.reset();
    }
    // The default value is clamped into the range read above and shown on the bar.
    setValue(m_value);
}

guiSlider::~guiSlider() = default;

void guiSlider::setRange(float min, float max)
{
    m_min = min;
    m_max = max;
    setValue(m_value);
}

float guiSlider::getValue()
{
    return m_value;
}

void guiSlider::setValue(float value)
{
    clampAndShow(value);
    // A value set from outside (a scroll button, the owner) ends the glide:
    // left running, the glide would keep moving the value away from it.
    if (m_flick)
        m_flick->stop();
}

void guiSlider::clampAndShow(float value)
{
    // With min 0, max 50 and value 12.5, the bar gets trunc(12.5 * 100 / 50) = 25%. If min exceeds
    // max, the value ends up at max.
    m_value = std::min(std::max(value, m_min), m_max);
    if (m_progress && m_max != m_min)
        m_progress->setProgress(int(std::trunc((m_value - m_min) * 100.0f / (m_max - m_min))));
}

void guiSlider::setFlickArea(const Engine::cRect& area)
{
    if (m_flick)
        m_flick->setArea(area);
}

void guiSlider::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    if (m_flick)
        m_flick->setOrigin(offset);
    if (m_progress)
        m_progress->setOffset(offset);
}

void guiSlider::onDrag(const Engine::cVector2& point)
{
    if (m_length == 0)
        return;
    // The pointer is measured from the track start along the slider's axis. With range 0..100 and
    // length 200, a pointer 50 along gives 25. Points past either end are clamped by setValue,
    // which also stops any glide.
    const Engine::cVector2 along = point - m_offset - m_position;
    const float p = m_vertical ? along.y : along.x;
    setValue(m_min + p * (m_max - m_min) / float(m_length));
}

bool guiSlider::hitTest(const Engine::cVector2& point)
{
    if (guiButton::hitTest(point))
        return true;
    return m_trackArea != nullptr && m_trackArea->contains(point - m_offset);
}

int guiSlider::update(float dt)
{
    m_clickAllowed = true;
    // The glide runs only while the slider is not pressed, and its update decides whether a click
    // is allowed. Its delta is scaled by m_overflow to the value range. A zero factor leaves the
    // value unchanged, but it is still re-clamped.
    if (!m_pressed && m_flick) {
        m_clickAllowed = m_flick->update(dt);
        const Engine::cVector2 delta = m_flick->getDelta();
        const float a = m_vertical ? delta.y : delta.x;
        if (a != 0.0f) {
            float value = m_value;
            if (m_overflow * (m_max - m_min) != 0.0f)
                value += a / m_overflow * (m_max - m_min);
            // Not setValue, which would stop the glide that moves the value.
            clampAndShow(value);
        }
    }
    const int result = guiButton::update(dt);
    // A press that has left the widget's hover area keeps dragging for as long as the pointer
    // stays down and unconsumed. Releasing ends the press.
    if (m_pressed && !m_hover) {
        Engine::cVector2 pointer;
        m_pressed = isInputDownUnconsumed(0, &pointer);
        if (m_pressed)
            onDrag(pointer);
    }
    return result;
}

void guiSlider::draw()
{
    if (m_current != nullptr && m_max != m_min) {
        // The thumb is placed at the value's share of the track length. With range 0..100, length
        // 200 and value 25, it sits 50 along.
        const float t = (m_value - m_min) * float(m_length) / (m_max - m_min);
        m_current->setPosition(m_position +
                               (m_vertical ? Engine::cVector2(0, t) : Engine::cVector2(t, 0)));
    }
    // The bar is drawn before the button, so the thumb appears on top of it.
    if (m_progress)
        m_progress->draw();
    guiButton::draw();
}
