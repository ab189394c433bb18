// The developer overlay: a debugging aid the renderer owns. It keeps the
// battle code's formatted diagnostic messages and draws diagnostic shapes over
// the scene: a filled rectangle for the bounds of widgets and text boxes and a
// ring (the tower-range picture) for tower ranges. Each message or shape
// belongs to a channel; channels 0 to 5 have their own switch, channel 6 shows
// whenever the overlay is on, and higher channels never show. Nothing shows
// while the master switch is off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class gfxSprite;

class gfxDeveloperMode
{
  public:
    static constexpr uint32_t kChannelCount = 6;
    // Shown whenever the overlay is on.
    static constexpr uint32_t kChannelAll = 6;
    static constexpr size_t kMaxMessages = 101;
    // A formatted message with its terminating zero must fit, or it is dropped.
    static constexpr size_t kMessageBytes = 256;

    gfxDeveloperMode();
    virtual ~gfxDeveloperMode();
    gfxDeveloperMode(const gfxDeveloperMode&) = delete;
    gfxDeveloperMode& operator=(const gfxDeveloperMode&) = delete;

    void addMessage(uint32_t channel, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // The range picture centred at (x, y), 2 r kx wide and 2 r ky high (ky 0 takes kx).
    void drawRangeCircle(uint32_t channel, float x, float y, float radius, uint32_t argb, float kx,
                         float ky);
    // A filled rectangle in the colour, from (x, y) or centred on it.
    void drawFrame(uint32_t channel, float x, float y, int width, int height, uint32_t argb,
                   float angle, bool centred);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Switches one of the channels 0 to 5; others are ignored. A developer's
    // tool: the game keeps the default switches.
    void setChannelShown(uint32_t channel, bool shown)
    {
        if (channel < kChannelCount)
            m_channels[channel] = shown;
    }
    bool isEnabled() const { return m_enabled; }
    bool isShown(uint32_t channel) const;

    // Newest first.
    const std::deque<std::string>& messages() const { return m_messages; }

  private:
    std::deque<std::string> m_messages;
    bool m_channels[kChannelCount] = {false, false, true, true, false, false};
    bool m_enabled = false;
    std::unique_ptr<gfxSprite> m_rangeSprite;
    std::unique_ptr<gfxSprite> m_frameSprite;
};
