// The number of the wave that has just started, in large digits in the middle
// of the screen: it grows in while it fades in, holds, and fades out. The
// battle makes one when it prepares a mission, starts it at every wave start,
// and updates and draws it over the field.
#pragma once

#include <array>
#include <memory>

namespace Engine
{
class cXML;
}
class gfxSprite;

class cWaveInfoEffect
{
  public:
    static constexpr const char* kFileName = "game/digits.xml";
    enum ePhase { kIdle = 0, kGrowing = 1, kHolding = 2, kFading = 3 };

    // Reads game/digits.xml through the resource manager.
    cWaveInfoEffect();
    // Reads the given document; null keeps the defaults and has no digits.
    explicit cWaveInfoEffect(const Engine::cXML* document);
    ~cWaveInfoEffect();
    cWaveInfoEffect(const cWaveInfoEffect&) = delete;
    cWaveInfoEffect& operator=(const cWaveInfoEffect&) = delete;

    // Shows the number from the start, also while another one is showing.
    void start(int number);
    void update(float dt);
    // Centred on the screen; nothing when a character of the number has no
    // digit sprite.
    void draw();

    int getPhase() const { return m_phase; }
    float getAlpha() const { return m_alpha; }
    float getScale() const { return m_scale; }
    const char* getText() const { return m_text.data(); }
    // How many of the ten digits have a sprite.
    int getDigitCount() const;

  private:
    void load(const Engine::cXML* document);
    // The sprite of every character, or null when one is missing.
    bool allDigitsPresent() const;

    int m_phase = kIdle;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    float m_alpha = 0.0f;
    float m_scale = 0.0f;
    float m_growthAngle = 0.0f;
    float m_holdTime = 0.0f;
    float m_scaleFactor = 2.0f;
    float m_scaleTime = 1.0f;
    float m_alphaTimeUp = 1.0f;
    float m_alphaTimeDown = 1.0f;
    float m_flatTime = 1.0f;
    int m_textLength = 0;
    std::array<char, 20> m_text{};
    // Slot d holds the sprite of digit d.
    std::array<std::unique_ptr<gfxSprite>, 10> m_digits;
};
