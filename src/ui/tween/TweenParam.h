// One tween: a set of floats eased together from their initial to their final
// values over a duration, after an optional delay, along one transition curve
// and equation kind (see Easing.h). The fields are public because the runner
// and the tween kinds built on it drive them directly.
//
// Whoever creates a tween owns it; a runner only refers to it, so a tween must
// stay alive while a runner holds it.
#pragma once

#include <vector>

namespace tween
{

struct TweenProperty {
    float* m_target = nullptr; // null: the property is skipped
    float m_finalValue = 0.0f;
    float m_initialValue = 0.0f;
};

class TweenParam
{
  public:
    // Running at once when there is no delay to wait for.
    explicit TweenParam(float duration = 0.0f, int transition = 0, int equation = 0,
                        float delay = 0.0f);
    virtual ~TweenParam() = default;

    void addProperty(float* target, float initialValue, float finalValue);

    // Writes every target's value at m_elapsed. An unknown transition or
    // equation kind has no curve to follow and writes 0.
    void applyEasing();

    std::vector<TweenProperty> m_properties;
    float m_duration;
    int m_transition;
    int m_equation;
    float m_delay;
    bool m_started = false;
    float m_elapsed = 0.0f;
    bool m_running;
};

} // namespace tween
