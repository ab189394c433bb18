// A frame animation: a strip of equally sized frames cut from one texture,
// played at a fixed frame rate, looping, once, backward or back and forth.
// Frame 0 is the source rectangle the sprite was loaded with; the strip runs
// to the right edge of the image and continues on the following rows from the
// left edge. The texture must be a whole image, not an atlas page.
//
// Bad data never stalls a frame: a frame rate or duration that gives no usable
// frame time (zero, negative, not finite) holds the current frame, one update
// steps at most kMaxStepsPerUpdate frames, and a strip that cannot be laid out
// in rows (no texture, or frames wider than the image) stays on one row.
#pragma once

#include "common/gfxSprite.h"

#include <cstdint>

class gfxAnimation2 : public gfxSprite
{
  public:
    // The mode is a set of these flags; none loops forward. At an end of the
    // strip once wins over ping-pong, and ping-pong over backward.
    enum eModeFlag : uint32_t {
        kModeLoop = 0,
        kModeOnce = 1,
        kModeBackward = 2,
        kModePingPong = 4,
    };
    // More steps in one update are not shown to anyone: the rest of the time is dropped.
    static constexpr int kMaxStepsPerUpdate = 1024;

    // Without an element the animation has one frame and never plays.
    explicit gfxAnimation2(const Engine::cXML* node = nullptr);
    gfxAnimation2(const Engine::cXML* node, const char* childName);

    void update(float dt) override;
    void load(const Engine::cXML* node) override;

    // Only an animation of more than one frame plays.
    virtual void setPlaying(bool playing);
    virtual bool isPlaying() { return m_playing; }
    virtual uint32_t getMode() { return m_mode; }
    virtual void setMode(uint32_t mode);
    virtual int getFrameCount() { return m_frameCount; }
    virtual int getFrame() { return m_frame; }
    // The time since the last frame change, in seconds.
    virtual float getTime() { return m_elapsed; }
    virtual void setTime(float time) { m_elapsed = time; }
    // The duration of the whole strip in seconds.
    virtual void setDuration(float seconds);
    // Any index: it is taken modulo the frame count, negative ones wrapping upward.
    virtual void setFrame(int frame);

    float getFrameTime() const { return m_frameTime; }

  protected:
    int tracedFrame() const override { return m_frameCount > 1 ? m_frame : -1; }

  private:
    void loadAnimation(const Engine::cXML* node);
    // One frame step; false when a strip played once has ended.
    bool advance();

    bool m_playing = false;
    uint32_t m_mode = kModeLoop;
    int32_t m_frameCount = 1;
    int32_t m_frame = 0;
    int32_t m_step = 1;
    float m_frameTime = 1.0f / 30.0f;
    float m_elapsed = 0.0f;
    sSpriteRect m_baseRect;
};
