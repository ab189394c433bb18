// Direction animations (see gfxIsometryAnimation.h).
#include "common/gfxIsometryAnimation.h"

#include "Conversions.h"
#include "graphics/GraphicsDebug.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Engine;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

// An absent or empty attribute gives the fallback; otherwise the text is parsed into a bool.
bool readBool(const cXML* node, const char* name, bool fallback)
{
    bool value = fallback;
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
    return value;
}

} // namespace

gfxIsometryAnimation::gfxIsometryAnimation(const cXML* node, const char* childName)
    : m_lastAngle(std::numeric_limits<float>::quiet_NaN())
{
    const cXML* element = node;
    // With a child name the element starts null, so a missing child ends in the no-directions case
    // below.
    if (node != nullptr && childName != nullptr) {
        element = nullptr;
        node->getChild(childName, element);
    }
    if (element == nullptr || element->getChildCount() == 0) {
        graphicsDebugPrint("(WW) direction animation without directions; nothing is drawn");
        // Returning here leaves no owned animations, no shown one and a direction count of 0,
        // which the members below treat as nothing to show.
        return;
    }
    const int32_t n = int32_t(element->getChildCount());
    // A single owned direction is never mirrored, whatever use_flip says.
    const bool useFlip = n > 1 && readBool(element, "use_flip", true);
    m_withFaced = readBool(element, "with_faced", true);
    m_useAngleDiff = readBool(element, "use_angle_diff", false);

    m_ownedCount = n;
    // Mirroring skips the two faced directions. With 5 owned directions that gives 8 with faced
    // ones and 10 without; unmirrored, the count stays 5.
    m_directionCount = useFlip ? 2 * n - (m_withFaced ? 2 : 0) : n;
    m_sector = 2.0f * kPi / float(m_directionCount);

    m_owned.reserve(size_t(n));
    for (const auto& child : element->children()) {
        m_owned.emplace_back(child.second.get());
        m_owned.back().setPlaying(true);
    }
    m_shown = &m_owned.front();
}

gfxIsometryAnimation::gfxIsometryAnimation(const gfxIsometryAnimation& other)
    : gfxObject(other), m_owned(other.m_owned), m_current(other.m_current),
      m_lastAngle(other.m_lastAngle), m_directionCount(other.m_directionCount),
      m_ownedCount(other.m_ownedCount), m_sector(other.m_sector), m_rotation(other.m_rotation),
      m_withFaced(other.m_withFaced), m_useAngleDiff(other.m_useAngleDiff),
      m_noPosition(other.m_noPosition), m_noColor(other.m_noColor)
{
    // The copied vector has storage of its own, so the shown pointer moves to the same index in it
    // instead of pointing into the other object's animations.
    if (other.m_shown != nullptr)
        m_shown = m_owned.data() + (other.m_shown - other.m_owned.data());
}

gfxIsometryAnimation::~gfxIsometryAnimation() = default;

int32_t gfxIsometryAnimation::ownedIndex(int32_t direction) const
{
    // With 5 owned directions and faced ones (8 in all), directions 5, 6 and 7 show owned 3, 2 and
    // 1, and owned 0 and 4 appear once. Without faced ones (10 in all), directions 5 to 9 show
    // owned 4 down to 0.
    if (direction < m_ownedCount)
        return direction;
    // Faced directions (straight up and down) exist once.
    const int32_t c = direction - m_ownedCount;
    return m_withFaced ? m_ownedCount - 2 - c : m_ownedCount - 1 - c;
}

template <typename F> void gfxIsometryAnimation::forEachDirection(F&& f)
{
    for (int32_t d = 0; d < m_directionCount; ++d)
        f(m_owned[size_t(ownedIndex(d))]);
}

gfxAnimation2* gfxIsometryAnimation::getAnimation(int direction) const
{
    if (direction < 0 || direction >= m_directionCount)
        return nullptr;
    return const_cast<gfxAnimation2*>(&m_owned[size_t(ownedIndex(direction))]);
}

const cVector2* gfxIsometryAnimation::getPosition()
{
    return current() != nullptr ? current()->getPosition() : &m_noPosition;
}

void gfxIsometryAnimation::setPosition(const cVector2& position)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setPosition(position); });
}

const uint32_t* gfxIsometryAnimation::getColor()
{
    // Read from the first owned animation, not the shown one; setColor gives every owned animation
    // the same value.
    return m_owned.empty() ? &m_noColor : m_owned.front().getColor();
}

void gfxIsometryAnimation::setColor(uint32_t argb)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setColor(argb); });
}

void gfxIsometryAnimation::setAlpha(float alpha)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setAlpha(alpha); });
}

void gfxIsometryAnimation::reload()
{
    forEachDirection([](gfxAnimation2& animation) { animation.reload(); });
}

void gfxIsometryAnimation::setPlaying(bool playing)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setPlaying(playing); });
}

void gfxIsometryAnimation::setDuration(float seconds)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setDuration(seconds); });
}

void gfxIsometryAnimation::setSize(float width, float height)
{
    forEachDirection([&](gfxAnimation2& animation) { animation.setSize(width, height, true); });
}

void gfxIsometryAnimation::update(float dt)
{
    if (current() != nullptr)
        current()->update(dt);
}

int gfxIsometryAnimation::getWidth()
{
    return current() != nullptr ? current()->drawnWidth() : 0;
}

int gfxIsometryAnimation::getHeight()
{
    return current() != nullptr ? current()->drawnHeight() : 0;
}

bool gfxIsometryAnimation::isPlaying()
{
    return current() != nullptr && current()->isPlaying();
}

uint32_t gfxIsometryAnimation::getMode()
{
    return current() != nullptr ? current()->getMode() : 0;
}

int gfxIsometryAnimation::getFrameCount()
{
    return current() != nullptr ? current()->getFrameCount() : 0;
}

int gfxIsometryAnimation::getFrame()
{
    return current() != nullptr ? current()->getFrame() : 0;
}

float gfxIsometryAnimation::getTime()
{
    return current() != nullptr ? current()->getTime() : 0.0f;
}

void gfxIsometryAnimation::setFrame(int frame)
{
    if (current() != nullptr)
        current()->setFrame(frame);
}

void gfxIsometryAnimation::drawAt(float x, float y)
{
    // Reusing the last angle keeps the current direction. Before any draw, that angle is not a
    // number, so no direction is chosen.
    draw(x, y, m_lastAngle, 1.0f, 0.0f);
}

void gfxIsometryAnimation::drawSelf()
{
    if (current() != nullptr)
        drawAt(current()->getPosition()->x, current()->getPosition()->y);
}

void gfxIsometryAnimation::draw(float x, float y, float angle, float scaleX, float scaleY)
{
    if (current() == nullptr)
        return;
    // An angle that is not a number keeps the direction there is.
    if (angle != m_lastAngle && std::isfinite(angle))
        chooseDirection(angle);
    // The animation is turned by the rotation within the sector, not by the facing angle. Without
    // use_angle_diff that rotation stays 0.
    current()->draw(x, y, m_rotation, scaleX, scaleY);
}

void gfxIsometryAnimation::chooseDirection(float angle)
{
    // Stored even when the direction does not change, so the same angle next time skips this work.
    m_lastAngle = angle;
    // Up becomes 0; a faced direction is centred on its angle.
    float f = angle + kPi / 2.0f;
    // With 8 directions and faced ones the sector is pi/4. Angle 0 (right) gives f = pi/2 + pi/8 =
    // 5pi/8, and 5pi/8 divided by pi/4 is 2.5, which selects direction 2.
    if (m_withFaced)
        f += m_sector / 2.0f;
    // The remainder of a turn; an angle within one turn either side (every
    // angle a unit walks or aims with) is its own remainder, which fmod
    // would give exactly, at a fraction of its cost.
    float g = f;
    if (f >= 0.0f && f < 2.0f * kPi) {
        // g = f
    } else if (f < 0.0f && f > -2.0f * kPi) {
        g = f + 2.0f * kPi;
    } else {
        g = std::fmod(f, 2.0f * kPi);
        if (g < 0.0f)
            g += 2.0f * kPi;
    }
    if (m_useAngleDiff) {
        // The offset into the sector. With faced directions it is shifted by half a sector, so it
        // runs from minus half to plus half a sector around the picture's own angle.
        m_rotation = std::fmod(g, m_sector);
        if (m_withFaced)
            m_rotation -= m_sector / 2.0f;
    }
    // Rounding can give g = 2 pi, one past the last direction.
    const int32_t index = std::min(int32_t(g / m_sector), m_directionCount - 1);
    // The same direction needs no flip or frame change.
    if (index == m_current)
        return;
    gfxAnimation2* previous = current();
    // Frame and time are read before m_shown moves, so the next animation continues from them.
    const int frame = previous->getFrame();
    const float time = previous->getTime();
    m_current = index;
    m_shown = &m_owned[size_t(ownedIndex(index))];
    gfxAnimation2* next = current();
    // An owned animation serves both its own and its mirrored direction, so the horizontal flip is
    // set on every switch; this also clears any vertical flip.
    next->setFlip(false, index >= m_ownedCount);
    next->setFrame(frame);
    next->setTime(time);
}
