// What a tween runner tells the code that watches its tweens. A runner calls
// every listener it holds for every tween it runs, so a listener that cares for
// one tween compares the tween it is given with its own.
#pragma once

namespace tween
{

class TweenParam;

class TweenListener
{
  public:
    virtual ~TweenListener() = default;
    // Once, on the tween's first step, before anything is eased.
    virtual void onStart(TweenParam* tween) = 0;
    // After every step that wrote eased values.
    virtual void onStep(TweenParam* tween) = 0;
    // Once, when the tween reached its end and the runner has let go of it; the
    // listener may delete the tween here. The result tells whether the tween
    // was the listener's own; the runner does not use it.
    virtual bool onComplete(TweenParam* tween) = 0;
};

} // namespace tween
