// The tweens that move and scale the entry-point markers' icons. Each eases one
// 2D value of a shared drawable and writes it on start and on every step:
// TweenPosition the drawable's position, TweenSize the draw scale of a type
// marker's sprite. A tween listens to its own runner's events, ignores those of
// other tweens and, when made self-deleting, deletes itself on completion
// (the runner tolerates that inside its walk).
//
// Markers hand their tweens to a cMarkerTweenRunner, which frees the tweens it
// still holds when it goes: rows replace their runner at every relayout
// (every frame while the player scrolls or zooms), and a plain runner would
// leave those tweens, and the sprites they hold, behind.
#pragma once

#include "common/gfxSprite.h"
#include "math/Vector2.h"
#include "ui/tween/TweenListener.h"
#include "ui/tween/TweenParam.h"
#include "ui/tween/TweenRunner.h"

#include <memory>
#include <vector>

class cMarkerTweenRunner;

// The exponential curve of the easing table, and the equation kinds used.
constexpr int kExpoTransition = 5;
constexpr int kEaseOut = 1;
constexpr int kEaseInOut = 2;

// A marker sprite with the draw scale its size tweens animate.
class cTypeMarkerSprite : public gfxSprite
{
  public:
    explicit cTypeMarkerSprite(const Engine::cXML* node = nullptr) : gfxSprite(node) {}
    ~cTypeMarkerSprite() override = default;

    Engine::cVector2 m_scale{1.0f, 1.0f};
};

class TweenAutoParam : public tween::TweenParam, public tween::TweenListener
{
  public:
    TweenAutoParam(float duration, int transition, int equation, float delay, bool autoDelete);
    ~TweenAutoParam() override = default;

    virtual void prepare() = 0;
    virtual void reverse() = 0;
    virtual void apply() = 0;

    void onStart(tween::TweenParam* tween) override;
    void onStep(tween::TweenParam* tween) override;
    // Unregisters from the owner and, when self-deleting, deletes this tween.
    bool onComplete(tween::TweenParam* tween) override;

    void setOwner(tween::TweenRunner* owner) { m_owner = owner; }

  protected:
    tween::TweenRunner* m_owner = nullptr;
    bool m_autoDelete;
};

template <typename T> class TweenPicture;

template <> class TweenPicture<Engine::cVector2> : public TweenAutoParam
{
  public:
    TweenPicture(std::shared_ptr<gfxObject> drawable, const Engine::cVector2& start,
                 const Engine::cVector2& target, float duration, int transition, int equation,
                 float delay, bool autoDelete);

    // Eases the current value towards the target.
    void prepare() override;
    const Engine::cVector2& getCurrent() const { return m_current; }
    const Engine::cVector2& getTarget() const { return m_target; }

  protected:
    Engine::cVector2 m_current;
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    std::shared_ptr<gfxObject> m_drawable;
};

class TweenPosition : public TweenPicture<Engine::cVector2>
{
  public:
    using TweenPicture<Engine::cVector2>::TweenPicture;
    // Eases back to the start value.
    void reverse() override;
    void apply() override;
};

class TweenSize : public TweenPicture<Engine::cVector2>
{
  public:
    // Always self-deleting, whatever the last argument says.
    TweenSize(std::shared_ptr<cTypeMarkerSprite> sprite, const Engine::cVector2& start,
              const Engine::cVector2& target, float duration, int transition, int equation,
              float delay, bool autoDelete);
    // Eases back to the start value.
    void reverse() override;
    void apply() override;

  private:
    cTypeMarkerSprite* m_sprite;
};

// A tween runner that owns the marker tweens given to it: those still running
// when it is destroyed are deleted with it.
class cMarkerTweenRunner : public tween::TweenRunner
{
  public:
    cMarkerTweenRunner() = default;
    ~cMarkerTweenRunner() override;

    // Prepares the tween, makes this runner its owner and runs it.
    void run(TweenAutoParam* tween);
    // A completing tween lets go of itself.
    void forget(const TweenAutoParam* tween);
    size_t getOwnedCount() const { return m_owned.size(); }

  private:
    std::vector<TweenAutoParam*> m_owned;
};
