// The wave number in the middle of the screen; see WaveInfoEffect.h.
#include "game/infobar/WaveInfoEffect.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{

// The growth angle stops here, where sin is 1, so the scale settles at m_scaleFactor.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// A time setting of 0 or below would divide by zero; such a step completes at once.
float rate(float dt, float seconds)
{
    // The share of a step done in dt: dt 0.02 with 0.5 seconds gives 0.04.
    return seconds > 0.0f ? dt / seconds : 1.0e9f;
}

} // namespace

cWaveInfoEffect::cWaveInfoEffect()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(kFileName) : nullptr;
    if (document == nullptr)
        Engine::debugPrint("(WW) %s not found: wave numbers are not shown", kFileName);
    load(document);
    // The document is released only when the manager gave one; the other constructor leaves its
    // document to the caller.
    if (document != nullptr)
        Engine::releaseXml(document);
}

cWaveInfoEffect::cWaveInfoEffect(const Engine::cXML* document)
{
    load(document);
}

cWaveInfoEffect::~cWaveInfoEffect() = default;

void cWaveInfoEffect::load(const Engine::cXML* document)
{
    // The screen size is taken at load; draw refreshes it whenever the screen size changes.
    m_screenWidth = g_screenWidth;
    m_screenHeight = g_screenHeight;
    if (document == nullptr)
        return;
    const Engine::cXML* prefs = nullptr;
    if (document->getChild("prefs", prefs) && prefs != nullptr) {
        fromWString(m_scaleFactor, prefs->getAttribute("scale_factor"));
        fromWString(m_scaleTime, prefs->getAttribute("scale_time"));
        fromWString(m_alphaTimeUp, prefs->getAttribute("alpha_time_up"));
        fromWString(m_alphaTimeDown, prefs->getAttribute("alpha_time_down"));
        fromWString(m_flatTime, prefs->getAttribute("flat_time"));
    }
    const Engine::cXML* digits = nullptr;
    // Without "digits" the effect still runs through its phases but draws nothing.
    if (!document->getChild("digits", digits) || digits == nullptr)
        return;
    // Each sprite goes to the slot of the digit its "name" gives; a digit
    // that is not 0 to 9 or comes twice is reported and skipped.
    unsigned index = 0;
    for (const auto& [name, child] : digits->children()) {
        // At most ten children are read, and that count includes children rejected below.
        if (index++ >= m_digits.size())
            break;
        // Starts out of range, so a sprite whose "name" does not set it to 0 to 9 is rejected.
        unsigned digit = m_digits.size();
        fromWString(digit, child->getAttribute("name"));
        if (digit >= m_digits.size()) {
            Engine::debugPrint("(WW) %s: a digit sprite without a digit 0 to 9", kFileName);
            continue;
        }
        if (m_digits[digit] != nullptr) {
            Engine::debugPrint("(WW) %s: digit %u given twice", kFileName, digit);
            continue;
        }
        m_digits[digit] = std::make_unique<gfxSprite>(child.get());
    }
    if (getDigitCount() < int(m_digits.size()))
        Engine::debugPrint("(WW) %s: only %d of the ten digits; numbers using the others are "
                           "not shown",
                           kFileName, getDigitCount());
}

int cWaveInfoEffect::getDigitCount() const
{
    return int(std::count_if(m_digits.begin(), m_digits.end(),
                             [](const auto& sprite) { return sprite != nullptr; }));
}

void cWaveInfoEffect::start(int number)
{
    // The number becomes decimal text; a negative number keeps its '-', which has no digit sprite,
    // so it is never drawn.
    const int length = std::snprintf(m_text.data(), m_text.size(), "%d", number);
    // snprintf returns a negative value on error and the untruncated length on overflow; the clamp
    // keeps the length within what was actually written.
    m_textLength = std::clamp(length, 0, int(m_text.size()) - 1);
    // Every field of the animation restarts, so a new number replaces one still on show.
    m_phase = kGrowing;
    m_alpha = 0.0f;
    m_scale = 0.0f;
    m_growthAngle = 0.0f;
    m_holdTime = 0.0f;
}

void cWaveInfoEffect::update(float dt)
{
    if (m_phase == kIdle)
        return;
    // The angle grows in every phase at 1/m_scaleTime radians per second, so full scale takes
    // m_scaleTime times π/2 seconds (about 1.57 s by default) and may still be growing during hold
    // and fade.
    m_growthAngle = std::min(m_growthAngle + rate(dt, m_scaleTime), kQuarterTurn);
    m_scale = std::sin(m_growthAngle) * m_scaleFactor;
    switch (m_phase) {
    case kGrowing:
        m_alpha += rate(dt, m_alphaTimeUp);
        // Growing ends at scale 1, not at full scale: with the default factor 2, sin reaches 0.5
        // at about 0.52 rad, after about 0.52 s, by which time alpha has risen to about 0.52 with
        // the default times.
        if (m_scale >= 1.0f) {
            m_alpha = std::min(m_alpha, 1.0f);
            m_phase = kHolding;
        }
        break;
    case kHolding:
        // holdTime counts seconds; after m_flatTime the fade starts from whatever alpha growing
        // left.
        m_holdTime += dt;
        if (m_holdTime >= m_flatTime)
            m_phase = kFading;
        break;
    case kFading:
        // Alpha falls at 1/m_alphaTimeDown per second; reaching 0 ends the effect.
        m_alpha -= rate(dt, m_alphaTimeDown);
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_phase = kIdle;
        }
        break;
    default:
        break;
    }
}

bool cWaveInfoEffect::allDigitsPresent() const
{
    for (int i = 0; i < m_textLength; ++i) {
        // Any character other than '0' to '9', such as '-', fails here.
        const int digit = m_text[size_t(i)] - '0';
        if (digit < 0 || digit > 9 || m_digits[size_t(digit)] == nullptr)
            return false;
    }
    // An empty text has nothing to draw.
    return m_textLength > 0;
}

void cWaveInfoEffect::draw()
{
    if (g_screenSizeChanged) {
        m_screenWidth = g_screenWidth;
        m_screenHeight = g_screenHeight;
    }
    if (m_phase == kIdle || !allDigitsPresent())
        return;
    // Sums the scaled width of all digits and takes the tallest one's scaled height, to centre the
    // number.
    float totalWidth = 0.0f;
    float height = 0.0f;
    for (int i = 0; i < m_textLength; ++i) {
        const gfxSprite& digit = *m_digits[size_t(m_text[size_t(i)] - '0')];
        totalWidth += float(digit.drawnWidth()) * m_scale;
        height = std::max(height, float(digit.drawnHeight()) * m_scale);
    }
    // For example, two digits 40 wide at scale 1.5 on an 800-wide screen give a total of 120, so
    // the first digit starts at x 340.
    float x = (float(m_screenWidth) - totalWidth) * 0.5f;
    const float y = (float(m_screenHeight) - height) * 0.5f;
    // Alpha can pass 1 while growing, until it is clamped at the switch to holding.
    const float alpha = std::clamp(m_alpha, 0.0f, 1.0f);
    for (int i = 0; i < m_textLength; ++i) {
        gfxSprite& digit = *m_digits[size_t(m_text[size_t(i)] - '0')];
        // The sprite is placed by its hot spot: shifting by the scaled hot
        // spot puts its top-left corner at (x, y), so the number is centred
        // whatever hot spot the digits carry.
        const Engine::cPoint& hotspot = *digit.getHotspot();
        digit.setAlpha(alpha);
        digit.draw(x + float(hotspot.x) * m_scale, y + float(hotspot.y) * m_scale, 0.0f, m_scale,
                   m_scale);
        // The next digit starts at this one's scaled right edge.
        x += float(digit.drawnWidth()) * m_scale;
    }
}
