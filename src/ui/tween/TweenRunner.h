// Advances tweens by the frame time and reports their start, steps and end to
// listeners. The runner neither owns its tweens nor its listeners.
//
// Listeners may change the runner from inside a callback: add or remove tweens
// and listeners, clear it, even delete it. Removals during a walk only blank the
// entry and the lists close up once the outermost walk is over, so nothing a
// callback let go of is touched again; tweens and listeners added during a walk
// take part from the next step and the next event on.
#pragma once

#include <cstddef>
#include <vector>

namespace tween
{

class TweenParam;
class TweenListener;

class TweenRunner
{
  public:
    enum Event : int {
        kStartEvent = 0,
        kStepEvent = 1,
        kCompleteEvent = 2,
    };

    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    virtual ~TweenRunner();

    // One step by the engine timer's frame time.
    virtual void update();
    // One step by dt seconds. A step asked for from inside a callback of this
    // runner is refused, and a negative or NaN dt counts as 0; both are logged.
    void step(float dt);

    // A tween added twice is stepped twice per step until it completes.
    void addTween(TweenParam* tween);
    // Forgets every entry of the tween without completing it.
    void removeTween(TweenParam* tween);
    void addListener(TweenListener* listener);
    // Forgets every entry of the listener.
    void removeListener(TweenListener* listener);
    // Forgets every tween and every listener.
    void clear();

    // Calls onStart, onStep or onComplete of every listener in list order; an
    // unknown kind calls nothing.
    void notifyListeners(TweenParam* tween, int kind);

    size_t getTweenCount() const;
    bool hasTween(const TweenParam* tween) const;

  private:
    struct Scope;

    void advance(size_t index, TweenParam& tween, float dt, const Scope& scope);
    bool isStepping() const;
    void closeGaps();

    std::vector<TweenParam*> m_tweens;
    std::vector<TweenListener*> m_listeners;
    // The walks in progress, innermost first; null when none is.
    Scope* m_scopes = nullptr;
    bool m_hasGaps = false;
};

} // namespace tween
