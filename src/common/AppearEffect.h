// The two animations that bring dialogs onto the screen and take them off.
// Both change the renderer's 2D view (zoom and offset) around the drawing of
// one dialog, so the dialog itself knows nothing of them.
//
// sDialogAppearEffect is the dialogs manager's one shared effect: the top
// dialog zooms in from nothing, overshoots to a maximum zoom and settles at
// normal size over a screen-wide dark shadow; disappearing plays it backwards.
// Its timing comes from the app settings "dialog_appear_time",
// "dialog_appear_max_zoom" and "dialog_shadow_alpha" (0..255).
//
// sAppearEffect is the stand-alone dialog's own effect, configured in its
// layout ("apear_pos", "apear_anchor", "apear_time", "apear_use_zoom"): the
// dialog flies in from an anchored screen position while growing.
#pragma once

#include "Math.h"

#include <memory>

namespace Engine
{
class cXML;
}

class gfxSprite;
class guiObject;

struct sDialogAppearTiming {
    float appearTime = 0.0f;
    float maxZoom = 0.0f;
    float shadowAlpha = 0.0f;

    // From the app settings, read once and kept for the life of the program.
    static const sDialogAppearTiming& fromAppSettings();
};

struct sDialogAppearEffect {
    sDialogAppearEffect();
    explicit sDialogAppearEffect(const sDialogAppearTiming& timing);
    ~sDialogAppearEffect();
    sDialogAppearEffect(const sDialogAppearEffect&) = delete;
    sDialogAppearEffect& operator=(const sDialogAppearEffect&) = delete;

    void start(bool appearing);
    bool isActive() const;
    void update(float dt);
    // The fully appeared state, without animation.
    void setAppeared();
    // A black screen-wide rectangle: full strength, or following the effect.
    void drawShadow(bool full);
    void draw(guiObject* dialog);

    // The zoom at the current time while active; 1 otherwise.
    float currentZoom() const;
    float peakTime() const { return m_peak; }
    float appearTime() const { return m_timing.appearTime; }

    float m_savedOffset[2] = {0.0f, 0.0f};
    float m_savedScale = 1.0f;
    std::unique_ptr<gfxSprite> m_shadow;
    float m_time = 0.0f;
    bool m_appearing = true;

  private:
    sDialogAppearTiming m_timing;
    float m_peak = 0.0f;
};

struct sAppearEffect {
    // Reads the keys from node, or from its child of that name when given.
    void load(const Engine::cXML* node, const char* childName);
    void start(bool appearing);
    // begin = true before the dialog is drawn, false after it.
    void apply(bool begin);
    bool isActive() const { return m_elapsed < m_time; }

    float m_startOffset[2] = {0.0f, 0.0f};
    Engine::cVector2 m_pos;
    float m_savedOffset[2] = {0.0f, 0.0f};
    float m_savedScale = 1.0f;
    float m_startScale = 1e-6f;
    float m_time = 1e-6f;
    float m_elapsed = 1e-6f;
    int m_anchor = 0;
    bool m_appearing = true;
    bool m_useZoom = true;
};
