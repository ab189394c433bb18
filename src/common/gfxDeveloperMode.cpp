// The developer overlay (see gfxDeveloperMode.h).
#include "common/gfxDeveloperMode.h"

#include "common/gfxSprite.h"
#include "xml/XML.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// The tower-range picture: 512 x 512 with its hot spot in the middle.
constexpr char kRangeDescription[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main><range hotspot=\"256 256\" "
    "rect=\"0 0 512 512\" texture=\"game/infobar/tower_range_0.png\"/></main>\n";

} // namespace

// The frame sprite is made here because drawFrame uses it on every shown call; the range sprite
// waits for the first shown drawRangeCircle.
gfxDeveloperMode::gfxDeveloperMode() : m_frameSprite(std::make_unique<gfxSprite>()) {}

gfxDeveloperMode::~gfxDeveloperMode() = default;

bool gfxDeveloperMode::isShown(uint32_t channel) const
{
    if (!m_enabled)
        return false;
    // kChannelAll (6) is tested before the bounds check, which keeps every other index from 6 up
    // from reading past m_channels.
    return channel == kChannelAll || (channel < kChannelCount && m_channels[channel]);
}

void gfxDeveloperMode::addMessage(uint32_t channel, const char* format, ...)
{
    if (!isShown(channel) || format == nullptr)
        return;
    char text[kMessageBytes];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // vsnprintf gives the length the whole text would need, so 255 characters fit and 256 or more
    // (or a format error) drop the message rather than show it cut.
    if (length < 0 || size_t(length) >= sizeof text)
        return;
    // The oldest message sits at the back; dropping it first keeps the deque at 101 at most.
    if (m_messages.size() >= kMaxMessages)
        m_messages.pop_back();
    m_messages.emplace_front(text, size_t(length));
}

void gfxDeveloperMode::drawRangeCircle(uint32_t channel, float x, float y, float radius,
                                       uint32_t argb, float kx, float ky)
{
    if (!isShown(channel))
        return;
    if (!m_rangeSprite) {
        // The description lives only in this block, so the sprite is built from its "range" child
        // right here, once.
        Engine::cXML description(kRangeDescription, std::strlen(kRangeDescription));
        m_rangeSprite = std::make_unique<gfxSprite>(&description, "range");
    }
    m_rangeSprite->setColor(argb);
    // A picture the texture list shrank to nothing cannot be scaled to the range.
    const int width = m_rangeSprite->drawnWidth();
    if (width == 0)
        return;
    if (ky == 0.0f)
        ky = kx;
    // The scale that makes the picture 2 r wide: radius 100 on a 512-pixel picture gives 200 /
    // 512, about 0.39.
    const float d = 2.0f * radius / float(width);
    m_rangeSprite->draw(x, y, 0.0f, d * kx, d * ky);
}

void gfxDeveloperMode::drawFrame(uint32_t channel, float x, float y, int width, int height,
                                 uint32_t argb, float angle, bool centred)
{
    if (!isShown(channel))
        return;
    m_frameSprite->setColor(argb);
    // One sprite serves every frame, so its rectangle and hot spot are set anew on each call.
    m_frameSprite->setRect(sSpriteRect{0.0f, 0.0f, float(width), float(height), 0});
    if (centred)
        m_frameSprite->setHotspot(width / 2, height / 2);
    else
        m_frameSprite->setHotspot(0, 0);
    m_frameSprite->draw(x, y, angle, 1.0f, 1.0f);
}
