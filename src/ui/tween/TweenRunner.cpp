// The tween runner's walk. Callbacks may delete the tween they are told about
// (a tween that deletes itself on completion is the usual kind), remove others,
// or delete the runner, so after every callback the walk checks that the runner
// still exists and still holds the tween before it reads the tween again.
#include "ui/tween/TweenRunner.h"

#include "Platform.h"
#include "interfaces/ITime.h"
#include "ui/tween/Easing.h"
#include "ui/tween/TweenListener.h"
#include "ui/tween/TweenParam.h"

#include <algorithm>

namespace tween
{

// Marks a walk over the runner's lists. While any walk is open, removals leave
// null entries behind; the outermost walk closes the gaps when it ends. The
// runner's destructor flags every open walk, which then returns at once
// without touching the runner.
struct TweenRunner::Scope {
    Scope(TweenRunner& runner, bool stepping)
        : m_runner(runner), m_outer(runner.m_scopes), m_stepping(stepping)
    {
        runner.m_scopes = this;
    }
    ~Scope()
    {
        if (m_destroyed)
            return;
        m_runner.m_scopes = m_outer;
        if (m_outer == nullptr)
            m_runner.closeGaps();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    TweenRunner& m_runner;
    Scope* const m_outer;
    const bool m_stepping;
    bool m_destroyed = false;
};

namespace
{

// The creator's settings that the curves cannot follow are reported once, when
// the tween starts; the tween still runs, as the curves and the walk define.
void warnAboutSettings(const TweenParam& tween)
{
    if (!isUsableDuration(tween.m_duration))
        Engine::debugPrint("(WW) Tween duration %g s is not a usable time: the tween completes "
                           "at its first eased step.",
                           static_cast<double>(tween.m_duration));
    if (getEasing(tween.m_transition) == nullptr)
        Engine::debugPrint("(WW) Tween transition %d is unknown: its targets get 0.",
                           tween.m_transition);
    if (tween.m_equation < kEaseIn || tween.m_equation > kEaseInOut)
        Engine::debugPrint("(WW) Tween equation kind %d is unknown: its targets get 0.",
                           tween.m_equation);
    if (tween.m_delay != tween.m_delay)
        Engine::debugPrint("(WW) Tween delay is not a number: it ends at the first step.");
}

// Blanks every entry of the item; the list closes up once no walk is open.
template <typename T> void blank(std::vector<T*>& list, T* item, bool& hasGaps)
{
    std::replace(list.begin(), list.end(), item, static_cast<T*>(nullptr));
    hasGaps = true;
}

} // namespace

TweenRunner::~TweenRunner()
{
    for (Scope* scope = m_scopes; scope != nullptr; scope = scope->m_outer)
        scope->m_destroyed = true;
}

void TweenRunner::update()
{
    const Engine::iTime* timer = Engine::iTime::instance();
    step(timer != nullptr ? timer->getDeltaTime() : 0.0f);
}

void TweenRunner::step(float dt)
{
    if (isStepping()) {
        Engine::debugPrint("(WW) Tween runner stepped from inside its own step: ignored.");
        return;
    }
    if (!(dt >= 0.0f)) {
        Engine::debugPrint("(WW) Tween runner step of %g s is not a frame time: stepped by 0.",
                           static_cast<double>(dt));
        dt = 0.0f;
    }
    Scope scope(*this, true);
    // Entries appended during the walk lie beyond this count and wait for the
    // next step; the list cannot shrink while the scope is open.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count && !scope.m_destroyed; ++i) {
        if (TweenParam* tween = m_tweens[i])
            advance(i, *tween, dt, scope);
    }
}

void TweenRunner::advance(size_t index, TweenParam& tween, float dt, const Scope& scope)
{
    const auto stillHeld = [&] { return !scope.m_destroyed && m_tweens[index] == &tween; };

    if (!tween.m_started) {
        warnAboutSettings(tween);
        notifyListeners(&tween, kStartEvent);
        if (!stillHeld())
            return;
        tween.m_started = true;
    }
    tween.m_elapsed += dt;
    if (!tween.m_running) {
        // What is left of dt past the delay is dropped: easing starts at the
        // next step, from 0.
        if (!(tween.m_elapsed <= tween.m_delay)) {
            tween.m_running = true;
            tween.m_elapsed = 0.0f;
        }
        return;
    }
    const float duration = isUsableDuration(tween.m_duration) ? tween.m_duration : 0.0f;
    if (!(tween.m_elapsed <= duration))
        tween.m_elapsed = duration;
    tween.applyEasing();
    notifyListeners(&tween, kStepEvent);
    if (!stillHeld() || tween.m_elapsed < duration)
        return;
    // Let go before the completion event: a listener may delete the tween, or
    // add it again to run once more, and either must stand.
    blank(m_tweens, &tween, m_hasGaps);
    notifyListeners(&tween, kCompleteEvent);
}

void TweenRunner::notifyListeners(TweenParam* tween, int kind)
{
    if (kind < kStartEvent || kind > kCompleteEvent)
        return;
    Scope scope(*this, false);
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count && !scope.m_destroyed; ++i) {
        TweenListener* listener = m_listeners[i];
        if (listener == nullptr)
            continue;
        if (kind == kStartEvent)
            listener->onStart(tween);
        else if (kind == kStepEvent)
            listener->onStep(tween);
        else
            listener->onComplete(tween);
    }
}

void TweenRunner::addTween(TweenParam* tween)
{
    if (tween != nullptr)
        m_tweens.push_back(tween);
}

void TweenRunner::removeTween(TweenParam* tween)
{
    blank(m_tweens, tween, m_hasGaps);
    if (m_scopes == nullptr)
        closeGaps();
}

void TweenRunner::addListener(TweenListener* listener)
{
    if (listener != nullptr)
        m_listeners.push_back(listener);
}

void TweenRunner::removeListener(TweenListener* listener)
{
    blank(m_listeners, listener, m_hasGaps);
    if (m_scopes == nullptr)
        closeGaps();
}

void TweenRunner::clear()
{
    std::fill(m_tweens.begin(), m_tweens.end(), nullptr);
    std::fill(m_listeners.begin(), m_listeners.end(), nullptr);
    m_hasGaps = true;
    if (m_scopes == nullptr)
        closeGaps();
}

size_t TweenRunner::getTweenCount() const
{
    return m_tweens.size() - static_cast<size_t>(std::count(m_tweens.begin(), m_tweens.end(),
                                                            static_cast<TweenParam*>(nullptr)));
}

bool TweenRunner::hasTween(const TweenParam* tween) const
{
    return tween != nullptr && std::find(m_tweens.begin(), m_tweens.end(), tween) != m_tweens.end();
}

bool TweenRunner::isStepping() const
{
    for (const Scope* scope = m_scopes; scope != nullptr; scope = scope->m_outer)
        if (scope->m_stepping)
            return true;
    return false;
}

void TweenRunner::closeGaps()
{
    if (!m_hasGaps)
        return;
    std::erase(m_tweens, nullptr);
    std::erase(m_listeners, nullptr);
    m_hasGaps = false;
}

} // namespace tween
