// The dialog appear effects (see AppearEffect.h).
#include "common/AppearEffect.h"

#include "Conversions.h"
#include "Platform.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "ui/guiAnchoring.h"
#include "ui/guiObject.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{

// Below this zoom the dialog is a dot: it is not drawn, which also keeps an
// infinite projection out of the renderer at the effect's first instant.
constexpr float kSmallestDrawnZoom = 1e-4f;

// The zoom curve rises linearly to the maximum at the peak time and falls to 1
// at the appear time: peak = (T + c) / 2 with c = T / ((Z - 1) * 2 + 1). A
// maximum of 0.5 (or anything that puts the peak at or before 0, among them a
// missing key) would divide by zero; such a value counts as absent, and an
// absent maximum is a plain linear zoom from 0 to 1.
float peakTimeFor(sDialogAppearTiming& timing)
{
    // Example: T = 0.4 and Z = 1.2 give a denominator of 1.4 and a peak of about 0.343; at T the
    // mirrored time is about 0.286, and 1.2 × 0.286 / 0.343 is 1. A missing maximum (0) gives a
    // denominator of -1 and a peak of 0, so it takes the linear case.
    const float T = timing.appearTime;
    // A zero or negative appear time gives a peak of 0, which currentZoom treats as no zoom at
    // all.
    if (T <= 0.0f)
        return 0.0f;
    const float denominator = (timing.maxZoom - 1.0f) * 2.0f + 1.0f;
    const float peak = denominator != 0.0f ? (T + T / denominator) * 0.5f : 0.0f;
    if (!(peak > 0.0f)) {
        Engine::debugPrint("(WW) dialog_appear_max_zoom %g is unusable; dialogs zoom without "
                           "overshoot",
                           double(timing.maxZoom));
        // With the maximum set to 1 and the peak at T, currentZoom becomes a straight rise of time
        // / T.
        timing.maxZoom = 1.0f;
        return T;
    }
    return peak;
}

void saveView(float offset[2], float& scale)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->getViewOffset(offset[0], offset[1]);
    scale = renderer->getViewScale();
}

void restoreView(const float offset[2], float scale)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->setViewScale(scale);
    renderer->setViewOffset(offset[0], offset[1]);
    renderer->applyView();
}

} // namespace

const sDialogAppearTiming& sDialogAppearTiming::fromAppSettings()
{
    // Read once, so every effect built with the default constructor shares these values; each key
    // missing from the settings gives 0 and one warning.
    static const sDialogAppearTiming timing = [] {
        sDialogAppearTiming read;
        read.appearTime = getAppSettingFloat("dialog_appear_time", 0.0f);
        read.maxZoom = getAppSettingFloat("dialog_appear_max_zoom", 0.0f);
        read.shadowAlpha = getAppSettingFloat("dialog_shadow_alpha", 0.0f);
        return read;
    }();
    return timing;
}

sDialogAppearEffect::sDialogAppearEffect()
    : sDialogAppearEffect(sDialogAppearTiming::fromAppSettings())
{
}

sDialogAppearEffect::sDialogAppearEffect(const sDialogAppearTiming& timing)
    : m_shadow(std::make_unique<gfxSprite>()), m_timing(timing)
{
    m_shadow->setAnchor(gfxObject::kAnchorCenter);
    m_shadow->setPosition(Engine::cVector2(0.0f, 0.0f));
    // peakTimeFor may replace an unusable maxZoom with 1, and it edits this effect's own copy, not
    // the shared timing.
    m_peak = peakTimeFor(m_timing);
}

sDialogAppearEffect::~sDialogAppearEffect() = default;

void sDialogAppearEffect::start(bool appearing)
{
    m_appearing = appearing;
    // Appearing counts time up from 0 to the appear time; disappearing counts down from the appear
    // time to 0.
    m_time = appearing ? 0.0f : m_timing.appearTime;
}

bool sDialogAppearEffect::isActive() const
{
    return m_appearing ? m_time < m_timing.appearTime : m_time > 0.0f;
}

void sDialogAppearEffect::update(float dt)
{
    if (!isActive())
        return;
    m_time += m_appearing ? dt : -dt;
}

void sDialogAppearEffect::setAppeared()
{
    m_appearing = true;
    m_time = m_timing.appearTime;
}

float sDialogAppearEffect::currentZoom() const
{
    if (!isActive() || m_peak <= 0.0f)
        return 1.0f;
    float a = m_time;
    // After the peak the time is mirrored around it, so the zoom falls back along the slope it
    // rose by.
    if (a > m_peak)
        a = 2.0f * m_peak - a;
    return m_timing.maxZoom * a / m_peak;
}

void sDialogAppearEffect::drawShadow(bool full)
{
    const float width = float(g_screenWidth), height = float(g_screenHeight);
    sSpriteRect rect;
    rect.width = width;
    rect.height = height;
    m_shadow->setRect(rect);
    m_shadow->setHotspot(int32_t(width / 2.0f), int32_t(height / 2.0f));
    float alpha = m_timing.shadowAlpha;
    if (!full)
        alpha *= m_timing.appearTime > 0.0f ? std::max(m_time / m_timing.appearTime, 0.0f) : 1.0f;
    const auto byte = uint32_t(std::clamp(alpha, 0.0f, 255.0f));
    if (byte == 0)
        return;
    // The alpha sits in the top byte with the low 24 bits zero, which gives black.
    m_shadow->setColor(byte << 24);
    m_shadow->drawSelf();
}

void sDialogAppearEffect::draw(guiObject* dialog)
{
    if (dialog == nullptr)
        return;
    if (!isActive()) {
        dialog->draw();
        return;
    }
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    const float f = currentZoom();
    if (f < kSmallestDrawnZoom)
        return;
    const float w = float(g_screenWidth), h = float(g_screenHeight);
    const float g = 1.0f / (f + 1e-11f);
    // The dialog's pictures are traced where its layout puts them; the zoom
    // around the screen's middle tells where they show.
    if (Engine::traceDescribesFrame())
        Engine::traceEvent("drawn", "zoom " + std::to_string(std::lround(w / 2.0f)) + " " +
                                        std::to_string(std::lround(h / 2.0f)) + " " +
                                        std::to_string(std::lround(f * 100.0f)));
    saveView(m_savedOffset, m_savedScale);
    renderer->setViewScale(f);
    // On each axis the offset is (w/2)(f - 1)/f, with g standing for 1/f: w = 800 and f = 0.5 give
    // (200 - 400) × 2 = -400.
    renderer->setViewOffset(((w / 2.0f) * f - w / 2.0f) * g, ((h / 2.0f) * f - h / 2.0f) * g);
    renderer->applyView();
    dialog->draw();
    restoreView(m_savedOffset, m_savedScale);
}

void sAppearEffect::load(const Engine::cXML* node, const char* childName)
{
    // getChild writes the child into node; when childName is given and no such child exists, load
    // returns and every field keeps its earlier value.
    if (node != nullptr && childName != nullptr && !node->getChild(childName, node))
        node = nullptr;
    if (node == nullptr)
        return;
    fromWString(m_pos, node->getAttribute("apear_pos"));
    fromWString(m_anchor, node->getAttribute("apear_anchor"));
    fromWString(m_time, node->getAttribute("apear_time"));
    fromWString(m_useZoom, node->getAttribute("apear_use_zoom"));
    // With zoom on, the start scale is tiny but not 0, because apply divides by the scale.
    m_startScale = m_useZoom ? 1e-7f : 1.0f;
}

void sAppearEffect::start(bool appearing)
{
    m_appearing = appearing;
    m_elapsed = 0.0f;
    float x = m_pos.x, y = m_pos.y;
    anchorToScreen(m_anchor, x, y);
    m_startOffset[0] = x - float(g_screenWidth) / 2.0f;
    m_startOffset[1] = y - float(g_screenHeight) / 2.0f;
}

void sAppearEffect::apply(bool begin)
{
    // Returning on a zero time also keeps a / m_time from dividing by zero.
    if (!isActive() || !(m_time > 0.0f))
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    const float a = m_appearing ? m_elapsed : m_time - m_elapsed;
    // r is 0 at full size and 1 at the start position: appearing moves it from 1 to 0, and
    // disappearing from 0 to 1.
    const float r = 1.0f - a / m_time;
    if (begin) {
        const float f = 1.0f - (1.0f - m_startScale) * r;
        const float w = float(g_screenWidth), h = float(g_screenHeight);
        saveView(m_savedOffset, m_savedScale);
        renderer->setViewScale(f);
        // At r = 0 the scale is 1 and the offset 0, the normal view; at r = 1 the view shrinks to
        // m_startScale and shifts by the start offset.
        renderer->setViewOffset(-(1.0f - f) * (w / 2.0f) / f - (m_startOffset[0] * r) / f,
                                -(1.0f - f) * (h / 2.0f) / f - (m_startOffset[1] * r) / f);
        renderer->applyView();
    } else {
        restoreView(m_savedOffset, m_savedScale);
    }
}
