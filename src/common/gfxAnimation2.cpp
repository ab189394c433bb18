// Frame animations (see gfxAnimation2.h).
#include "common/gfxAnimation2.h"

#include "Conversions.h"
#include "graphics/Texture.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{

template <typename T> void read(const cXML* node, const char* name, T& value)
{
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}

bool isUsableFrameTime(float seconds)
{
    return seconds > 0.0f && std::isfinite(seconds);
}

const cXML* elementOf(const cXML* node, const char* childName)
{
    if (node == nullptr || childName == nullptr)
        return node;
    const cXML* child = nullptr;
    node->getChild(childName, child);
    return child;
}

// Floor division and its non-negative remainder, for a positive divisor.
int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

int64_t floorMod(int64_t a, int64_t b)
{
    return a - floorDiv(a, b) * b;
}

// The integer part of a size or place read from data; what no integer can
// hold (not finite, beyond 32 bits) counts as 0.
int64_t wholePixels(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0)
        return 0;
    return int64_t(value);
}

} // namespace

gfxAnimation2::gfxAnimation2(const cXML* node) : gfxAnimation2(node, nullptr) {}

gfxAnimation2::gfxAnimation2(const cXML* node, const char* childName) : gfxSprite(node, childName)
{
    loadAnimation(elementOf(node, childName));
}

void gfxAnimation2::load(const cXML* node)
{
    gfxSprite::load(node);
    loadAnimation(node);
}

void gfxAnimation2::loadAnimation(const cXML* node)
{
    if (node == nullptr)
        return;
    float fps = 30.0f;
    read(node, "fps", fps);
    m_frameTime = fps > 0.0f ? 1.0f / fps : 0.0f;
    uint32_t mode = kModeLoop;
    read(node, "mode", mode);
    setMode(mode);
    int frames = 1;
    read(node, "frames", frames);
    m_frameCount = frames;
    // The sprite's keys put frame 0 in place.
    m_frame = 0;
    m_elapsed = 0.0f;
    m_baseRect = m_rect;
}

void gfxAnimation2::setPlaying(bool playing)
{
    if (m_frameCount > 1)
        m_playing = playing;
}

void gfxAnimation2::setMode(uint32_t mode)
{
    m_mode = mode;
    m_step = (mode & kModeBackward) != 0 ? -1 : 1;
}

void gfxAnimation2::setDuration(float seconds)
{
    m_frameTime = m_frameCount >= 1 && seconds > 0.0f ? seconds / float(m_frameCount) : 0.0f;
}

void gfxAnimation2::update(float dt)
{
    if (!m_playing || m_frameCount <= 1 || !isUsableFrameTime(m_frameTime) || !std::isfinite(dt))
        return;
    m_elapsed += dt;
    int steps = 0;
    while (m_elapsed >= m_frameTime) {
        if (++steps > kMaxStepsPerUpdate) {
            // Subtracting a tiny frame time from a large sum may change nothing at all.
            m_elapsed = std::fmod(m_elapsed, m_frameTime);
            return;
        }
        m_elapsed -= m_frameTime;
        if (!advance())
            return;
    }
}

bool gfxAnimation2::advance()
{
    const int32_t next = m_frame + m_step;
    if (next == m_frameCount || next < 0) {
        if ((m_mode & kModeOnce) != 0) {
            m_playing = false;
            return false;
        }
        if ((m_mode & kModePingPong) != 0)
            m_step = -m_step;
        else
            m_frame = (m_mode & kModeBackward) != 0 ? m_frameCount : -1;
    }
    setFrame(m_frame + m_step);
    return true;
}

void gfxAnimation2::setFrame(int frame)
{
    if (m_frameCount < 1)
        return;
    const int64_t index = floorMod(frame, m_frameCount);
    m_frame = int32_t(index);

    // A negative size is no frame either: it cannot be laid out.
    const int64_t fw = wholePixels(m_rect.width), fh = wholePixels(m_rect.height);
    if (fw <= 0 || fh <= 0)
        return;
    const int64_t imageWidth = m_texture != nullptr ? int64_t(m_texture->imageWidth()) : 0;
    const int64_t perRow = imageWidth / fw;

    sSpriteRect rect = m_baseRect;
    rect.x = m_baseRect.x + float(fw * index);
    if (perRow > 0 && rect.x > float(imageWidth - fw)) {
        // The first row holds the frames from the base rectangle to the right edge.
        const int64_t onFirstRow = wholePixels(double(imageWidth) - double(m_baseRect.x)) / fw;
        const int64_t k = std::max<int64_t>(index - onFirstRow, 0);
        rect.x = float(fw * (k % perRow));
        rect.y = m_baseRect.y + float(fh * (k / perRow + 1));
    }
    setRect(rect);
}
