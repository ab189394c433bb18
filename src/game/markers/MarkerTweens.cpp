// Marker tweens and their owning runner.
#include "game/markers/MarkerTweens.h"

#include <algorithm>
#include <utility>

TweenAutoParam::TweenAutoParam(float duration, int transition, int equation, float delay,
                               bool autoDelete)
    : tween::TweenParam(duration, transition, equation, delay), m_autoDelete(autoDelete)
{
}

void TweenAutoParam::onStart(tween::TweenParam* tween)
{
    // The tween hears every event of its runner, so it writes its value to the drawable only for
    // its own start and steps.
    if (tween == this)
        apply();
}

void TweenAutoParam::onStep(tween::TweenParam* tween)
{
    if (tween == this)
        apply();
}

bool TweenAutoParam::onComplete(tween::TweenParam* tween)
{
    // Another tween's completion is answered with false and leaves this one untouched.
    if (tween != this)
        return false;
    if (m_owner != nullptr) {
        // Unhooked before any delete, so the runner holds no listener that is about to be freed.
        m_owner->removeListener(this);
        // Only a cMarkerTweenRunner keeps an owned list; forgetting the tween there keeps the
        // runner's destructor from deleting it a second time.
        if (auto* markers = dynamic_cast<cMarkerTweenRunner*>(m_owner))
            markers->forget(this);
    }
    // No member is read after this, so the return is all that follows the delete.
    if (m_autoDelete)
        delete this;
    return true;
}

TweenPicture<Engine::cVector2>::TweenPicture(std::shared_ptr<gfxObject> drawable,
                                             const Engine::cVector2& start,
                                             const Engine::cVector2& target, float duration,
                                             int transition, int equation, float delay,
                                             bool autoDelete)
    : TweenAutoParam(duration, transition, equation, delay, autoDelete), m_current(start),
      m_start(start), m_target(target), m_drawable(std::move(drawable))
{
}

// Both axes ease from the value held when the runner prepares the tween, which is the start value
// for a fresh tween.
void TweenPicture<Engine::cVector2>::prepare()
{
    addProperty(&m_current.x, m_current.x, m_target.x);
    addProperty(&m_current.y, m_current.y, m_target.y);
}

void TweenPosition::reverse()
{
    // Eases from wherever the current value stands back to the start; a tween stopped halfway
    // returns from its midpoint.
    m_target = m_start;
    addProperty(&m_current.x, m_current.x, m_target.x);
    addProperty(&m_current.y, m_current.y, m_target.y);
}

void TweenPosition::apply()
{
    if (m_drawable)
        m_drawable->setPosition(m_current);
}

// The base keeps its own copy of the shared pointer, which keeps the sprite alive for the raw
// pointer apply uses.
TweenSize::TweenSize(std::shared_ptr<cTypeMarkerSprite> sprite, const Engine::cVector2& start,
                     const Engine::cVector2& target, float duration, int transition, int equation,
                     float delay, bool /*autoDelete*/)
    : TweenPicture<Engine::cVector2>(sprite, start, target, duration, transition, equation, delay,
                                     true),
      m_sprite(sprite.get())
{
}

void TweenSize::reverse()
{
    m_target = m_start;
    addProperty(&m_current.x, m_current.x, m_target.x);
    addProperty(&m_current.y, m_current.y, m_target.y);
}

void TweenSize::apply()
{
    // The eased value is a scale factor against the marker's big size, not a size in pixels.
    if (m_sprite != nullptr)
        m_sprite->m_scale = m_current;
}

cMarkerTweenRunner::~cMarkerTweenRunner()
{
    // Taken out first: nothing below may reach this list again.
    std::vector<TweenAutoParam*> owned = std::move(m_owned);
    m_owned.clear();
    clear();
    // Only tweens that never completed are still here; those that completed have already been
    // forgotten, so each is deleted once.
    for (TweenAutoParam* tween : owned)
        delete tween;
}

void cMarkerTweenRunner::run(TweenAutoParam* tween)
{
    // Prepared and given its owner before it is added, so its properties exist at the first step
    // and its completion can find this runner.
    tween->prepare();
    tween->setOwner(this);
    addTween(tween);
    addListener(tween);
    m_owned.push_back(tween);
}

void cMarkerTweenRunner::forget(const TweenAutoParam* tween)
{
    // A tween that is not in the list is ignored.
    const auto found = std::find(m_owned.begin(), m_owned.end(), tween);
    if (found != m_owned.end())
        m_owned.erase(found);
}
