// A live particle effect (see Emitter.h).
#include "effects/Emitter.h"

#include "Platform.h"
#include "blazeparticles/BlazeParticles.h"
#include "common/gfxRenderer.h"
#include "game/ExplodingManager.h"
#include "math/Random.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace
{

// Empty until setFrameRateSource installs one; currentFrameRate calls it instead of the renderer.
std::function<float()>& frameRateSource()
{
    static std::function<float()> source;
    return source;
}

// The rate read at the start of the manager's pass, while it runs; negative
// outside a pass.
float& heldFrameRate()
{
    static float rate = -1.0f;
    return rate;
}

// Checked in order: the rate held for the manager's pass, an installed source, the renderer's
// measurement, and 60 when no renderer exists, which keeps thinning off.
float currentFrameRate()
{
    if (heldFrameRate() >= 0.0f)
        return heldFrameRate();
    if (frameRateSource())
        return frameRateSource()();
    // Creating the renderer only to ask it would give its start value anyway.
    return gfxRenderer::exists() ? gfxRenderer::getInstance()->getFps() : 60.0f;
}

// Empty until setClockSource installs one; clockMicroseconds falls back to the steady clock.
std::function<int64_t()>& clockSource()
{
    static std::function<int64_t()> source;
    return source;
}

bool& timingSwitch()
{
    static bool on = false;
    return on;
}

} // namespace

cEmitter::cEmitter(std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> emitter,
                   const Engine::cVector2* position, bool callerOwned, const std::string& name,
                   bool accelerate, bool ignoreGamePause)
    : m_accelerate(accelerate), m_ignoreGamePause(ignoreGamePause), m_callerOwned(callerOwned)
{
    begin(std::move(emitter), position, callerOwned, name, accelerate, ignoreGamePause);
}

void cEmitter::begin(std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> emitter,
                     const Engine::cVector2* position, bool callerOwned, const std::string& name,
                     bool accelerate, bool ignoreGamePause)
{
    // A reused emitter arrives with values from its last life, and each one is reset here. That
    // includes the transform, whose axis becomes (0, 0, 1) instead of the matrix default (0, 0,
    // -1).
    m_emitter = std::move(emitter);
    m_manager = nullptr;
    m_entry = nullptr;
    m_callerOwned = callerOwned;
    m_state = 0;
    m_time = 0.0f;
    m_angle = 0.0f;
    // A run ends only once this delay has counted down and no particle is left, so every run lasts
    // at least one second.
    m_delay = 1.0f;
    m_random = false;
    m_loopsLeft = 1;
    m_period = 0;
    m_transform = cMatrix();
    m_transform.setAxis(0.0f, 0.0f, 1.0f);
    if (position != nullptr)
        m_emitPosition = *position;
    else
        m_emitPosition.reset();
    m_name = name;
    m_nameKey = nameKey(name);
    m_active = true;
    m_particlesToDraw = 0;
    m_particleCount = 0;
    m_accelerate = accelerate;
    m_ignoreGamePause = ignoreGamePause;
    m_bornInPause = false;
    m_randomMin = 0.0f;
    m_randomMax = 0.0f;
    m_spentKnown = false;
    m_spent = false;
}

const std::string* cEmitter::nameKey(const std::string& name)
{
    // The names are the catalogue's effects: few, and kept for good.
    static std::unordered_set<std::string> names;
    // insert returns the existing element for a name already present, and unordered_set elements
    // keep their address across rehashing. The set is never erased, so the pointer stays valid for
    // the program's life.
    return &*names.insert(name).first;
}

cEmitter::~cEmitter()
{
    // The manager takes the kit emitter back for the effect's next spawn.
    if (m_manager != nullptr)
        m_manager->removeEmitter(this);
    else if (m_callerOwned)
        Engine::debugPrint("exploding manager not exist!");
    m_emitter.reset();
}

void cEmitter::detachFromManager()
{
    // With no kit emitter, no runs and no delay, update returns false and isAlive is false from
    // now on.
    m_emitter.reset();
    m_manager = nullptr;
    m_active = false;
    m_loopsLeft = 0;
    m_delay = 0.0f;
}

bool cEmitter::update(float step)
{
    if (!m_active || !m_emitter)
        return false;
    // A 0.5 s step counts as 0.3 s; m_time and the delay both advance by the clamped step.
    const float s = std::min(step, kMaxStep);
    m_time += s;

    // A spent effect (its bursts fired, its particles gone) waits for its
    // next run or its end without moving: moving it would change nothing.
    m_particleCount = 0;
    if (!m_spentKnown || !m_spent)
        advance(s);

    // At 15 fps, 100 live particles allow int(100 * 0.3) = 30 to be drawn, and that number is
    // added to the frame's particlesDrawn.
    m_particlesToDraw = m_particleCount;
    if (currentFrameRate() < kThinningFps)
        m_particlesToDraw = int(float(m_particlesToDraw) * kThinnedShare);
    counters().particlesDrawn += m_particlesToDraw;

    // Particles live exactly while the count is above zero: a sub-emitter's
    // particles belong to a particle of the emitter's own.
    if (m_state == 0) {
        // State 0 is a run: the delay set by begin or restart counts down first.
        if (m_delay > 0.0f)
            m_delay -= s;
        if (m_delay <= 0.0f && m_particleCount == 0) {
            // A run has ended. m_loopsLeft counts the runs left, with -1 meaning endless. With 3,
            // runs end at 2, 1 and 0; after the last one the emitter stays in state 0, and the
            // result below turns false.
            if (m_loopsLeft > 0)
                --m_loopsLeft;
            if (m_loopsLeft == -1 || m_loopsLeft > 0) {
                // This is the pause before the next run: a random one between randomMin and
                // randomMax, or the whole seconds of m_period.
                m_delay =
                    m_random ? Engine::randomFloat(m_randomMin, m_randomMax) : float(m_period);
                m_state = 1;
            }
        }
    } else {
        // State 1 waits out the pause, then restart begins the next run.
        m_delay -= s;
        if (m_delay <= 0.0f)
            restart();
    }
    // The emitter stays alive while runs remain, the delay is still counting, or this step left
    // particles.
    return m_loopsLeft > 0 || m_loopsLeft == -1 || m_delay > 0.0f || m_particleCount > 0;
}

void cEmitter::advance(float s)
{
    // This is asked only once after a (re)start. A kit emitter that is spent from the start is
    // never moved, and m_particleCount stays at the 0 that update set.
    if (!m_spentKnown) {
        m_spentKnown = true;
        m_spent = m_emitter->IsSpent();
        if (m_spent)
            return;
    }
    // With timing on, the kit emitter's preparation and move are added to updateMicroseconds.
    const bool timed = isTiming();
    const int64_t start = timed ? clockMicroseconds() : 0;
    m_emitter->Prepare(m_time, s);
    // With an emission point, the kit emitter is moved to it and told whether this emitter is in
    // its running state; without one it updates in place.
    if (m_emitPosition)
        m_emitter->Move(m_time, s, m_emitPosition->x, m_emitPosition->y, 0.0f, m_state == 0);
    else
        m_emitter->Update(m_time, s);
    if (timed)
        counters().updateMicroseconds += clockMicroseconds() - start;
    m_particleCount = m_emitter->GetNumParticles();
    // Stored so that the next update skips advancing while the kit emitter stays spent.
    m_spent = m_emitter->IsSpent();
}

void cEmitter::restart()
{
    if (!m_emitter)
        return;
    // Returns to the state begin leaves: running, at time 0, with the one-second minimum.
    m_state = 0;
    m_time = 0.0f;
    m_delay = 1.0f;
    m_particleCount = 0;
    // The kit emitter is asked again whether it is spent, after Reset has run.
    m_spentKnown = false;
    m_emitter->Reset();
}

int64_t cEmitter::draw(int count)
{
    if (!m_emitter)
        return 0;
    const bool timed = isTiming();
    const int64_t start = timed ? clockMicroseconds() : 0;
    // A negative count draws the budget update computed, thinning included. Otherwise exactly
    // count is drawn, with true instead of false as Render's second argument.
    if (count < 0)
        m_emitter->Render(m_particlesToDraw, false);
    else
        m_emitter->Render(count, true);
    if (!timed)
        return 0;
    const int64_t spent = clockMicroseconds() - start;
    counters().drawMicroseconds += spent;
    return spent;
}

size_t cEmitter::layerCount() const
{
    return m_emitter ? m_emitter->GetLayerCount() : 0;
}

int64_t cEmitter::drawLayer(size_t index)
{
    if (!m_emitter)
        return 0;
    const bool timed = isTiming();
    const int64_t start = timed ? clockMicroseconds() : 0;
    // Uses the same budget as draw(-1), and is timed into drawMicroseconds like draw.
    m_emitter->RenderLayer(index, m_particlesToDraw, false);
    if (!timed)
        return 0;
    const int64_t spent = clockMicroseconds() - start;
    counters().drawMicroseconds += spent;
    return spent;
}

void cEmitter::setEmitPosition(const Engine::cVector2* point)
{
    if (point != nullptr)
        m_emitPosition = *point;
    else
        m_emitPosition.reset();
}

void cEmitter::setOrigin(const Engine::cVector2& origin)
{
    // The current z translation and the rotation are kept, and the whole matrix is sent to the kit
    // emitter again.
    m_transform.setTranslation(origin.x, origin.y, m_transform.at(2, 3));
    if (m_emitter)
        m_emitter->SetTransform(m_transform.rows());
}

void cEmitter::setRotation(float angle)
{
    // The translation from setOrigin stays, and the turn is about the axis begin set, (0, 0, 1).
    m_transform.setRotation(angle);
    if (m_emitter)
        m_emitter->SetTransform(m_transform.rows());
}

void cEmitter::setAngle(float angle)
{
    m_angle = angle;
    if (m_emitter)
        m_emitter->SetAngle(angle);
}

bool cEmitter::isAlive() const
{
    // Unlike update's result, this asks the kit emitter for live particles instead of using the
    // count from the last update.
    if (m_loopsLeft > 0 || m_loopsLeft == -1 || m_delay > 0.0f)
        return true;
    return m_emitter && m_emitter->HasParticles();
}

int cEmitter::getParticleCount() const
{
    return m_emitter ? m_emitter->GetNumParticles() : 0;
}

void cEmitter::setRepetition(int loops, int period, bool random, float randomMin, float randomMax)
{
    // A loops value of -1 repeats forever. period is in whole seconds and is used only when random
    // is false.
    m_loopsLeft = loops;
    m_period = period;
    m_random = random;
    m_randomMin = randomMin;
    m_randomMax = randomMax;
}

void cEmitter::startWaiting(float delay)
{
    // In state 1, update counts this delay down and calls restart when it reaches 0.
    m_state = 1;
    m_delay = delay;
}

void cEmitter::holdFrameRate(bool hold)
{
    // Cleared first so that currentFrameRate reads the live rate and not the one held before;
    // passing false leaves it cleared.
    heldFrameRate() = -1.0f;
    if (hold)
        heldFrameRate() = currentFrameRate();
}

void cEmitter::setFrameRateSource(std::function<float()> source)
{
    frameRateSource() = std::move(source);
}

sEmitterCounters& cEmitter::counters()
{
    static sEmitterCounters counters;
    return counters;
}

void cEmitter::setTiming(bool on)
{
    timingSwitch() = on;
}

bool cEmitter::isTiming()
{
    return timingSwitch();
}

void cEmitter::setClockSource(std::function<int64_t()> source)
{
    clockSource() = std::move(source);
}

int64_t cEmitter::clockMicroseconds()
{
    if (clockSource())
        return clockSource()();
    // The counters are diagnostics only, so they may read the processor's
    // clock directly instead of the game's frame clock.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

cEmitterPassTimer::cEmitterPassTimer(int64_t& counter)
    : m_counter(cEmitter::isTiming() ? nullptr : &counter)
{
    if (m_counter != nullptr)
        m_start = cEmitter::clockMicroseconds();
}

cEmitterPassTimer::~cEmitterPassTimer()
{
    if (m_counter != nullptr)
        *m_counter += cEmitter::clockMicroseconds() - m_start;
}
