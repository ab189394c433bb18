// Writing a tween's eased values into its targets.
#include "ui/tween/TweenParam.h"

#include "ui/tween/Easing.h"

namespace tween
{

// m_running starts false for any positive delay and also for a NaN delay, since NaN <= 0 is false.
TweenParam::TweenParam(float duration, int transition, int equation, float delay)
    : m_duration(duration), m_transition(transition), m_equation(equation), m_delay(delay),
      m_running(delay <= 0.0f)
{
}

void TweenParam::addProperty(float* target, float initialValue, float finalValue)
{
    // The brace order follows the struct's fields (target, final, initial), not the order of the
    // arguments.
    m_properties.push_back(TweenProperty{target, finalValue, initialValue});
}

void TweenParam::applyEasing()
{
    // The curve is looked up once per call; a null result leaves every written value at 0.
    const Easing* easing = getEasing(m_transition);
    for (const TweenProperty& property : m_properties) {
        if (property.m_target == nullptr)
            continue;
        const float b = property.m_initialValue;
        // c is the change, so a property going from 10 to 4 eases with b = 10 and c = -6.
        const float c = property.m_finalValue - property.m_initialValue;
        float value = 0.0f;
        if (easing != nullptr) {
            switch (m_equation) {
            case kEaseIn:
                value = easing->easeIn(m_elapsed, b, c, m_duration);
                break;
            case kEaseOut:
                value = easing->easeOut(m_elapsed, b, c, m_duration);
                break;
            case kEaseInOut:
                value = easing->easeInOut(m_elapsed, b, c, m_duration);
                break;
            default:
                break;
            }
        }
        *property.m_target = value;
    }
}

} // namespace tween
