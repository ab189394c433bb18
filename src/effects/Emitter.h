// One live particle effect of the game: a kit emitter plus the catalogue's
// repetition rules (runs, pause between runs, random pause), an emission
// point or a transform its owner moves it with, and its own cost counters.
// Only the effects manager makes emitters. It advances every emitter each
// frame; fire-and-forget ones it also draws and deletes, the others belong to
// their caller, who draws and deletes them.
#pragma once

#include "Math.h"
#include "effects/EffectMatrix.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace BlazeParticles
{
class IBlazeParticleEmitter;
}

class cExplodingManager;
struct sParticleEntry;

// What the emitters add up during a frame; the frame update resets them. The
// times are read from the clock once per pass of the effects manager over its
// emitters, or per emitter while timing is switched on (cEmitter::setTiming).
struct sEmitterCounters {
    int64_t updateMicroseconds = 0;
    int64_t drawMicroseconds = 0;
    int64_t particlesDrawn = 0;
};

class alignas(64) cEmitter
{
  public:
    // A step longer than this counts as this much: a long frame (loading,
    // a stall) must not fast-forward an effect through its whole life.
    static constexpr float kMaxStep = 0.3f;
    // Below this frame rate only kThinnedShare of the particles are drawn.
    static constexpr float kThinningFps = 20.0f;
    static constexpr float kThinnedShare = 0.3f;

    cEmitter(std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> emitter,
             const Engine::cVector2* position, bool callerOwned, const std::string& name,
             bool accelerate, bool ignoreGamePause);
    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;
    virtual ~cEmitter();

    // Advances by step seconds (already scaled by the game speed); false once
    // the effect has ended: no runs left and no particle alive.
    virtual bool update(float step);
    // Starts the effect again from its beginning; live particles vanish.
    virtual void restart();
    // Stages count particles for drawing (a negative count: as many as the
    // last update allows); returns the microseconds spent while timing is on,
    // else 0.
    virtual int64_t draw(int count);
    // draw(-1) stages the effect's layers in order; these stage one layer,
    // so that the same layer of many emitters goes before the next one.
    size_t layerCount() const;
    int64_t drawLayer(size_t index);
    virtual void reloadResources() {}

    // Where new particles are born; null lets the kit emitter keep its own.
    void setEmitPosition(const Engine::cVector2* point);
    // Moves the emitter together with the particles it already emitted.
    void setOrigin(const Engine::cVector2& origin);
    void setRotation(float angle);
    // Turns the emission direction by angle on top of its animation.
    void setAngle(float angle);
    // The last angle setAngle gave.
    float getAngle() const { return m_angle; }
    bool isAlive() const;

    // Switched by the particle widget when it is enabled or disabled; an
    // inactive emitter does not advance.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    const std::string& getName() const { return m_name; }
    // One address per effect name in the whole program: emitters of the
    // same effect are told apart from others without comparing names.
    const std::string* getNameKey() const { return m_nameKey; }
    static const std::string* nameKey(const std::string& name);
    bool isCallerOwned() const { return m_callerOwned; }
    bool accelerates() const { return m_accelerate; }
    bool ignoresGamePause() const { return m_ignoreGamePause; }
    int getState() const { return m_state; }
    float getTime() const { return m_time; }
    float getDelay() const { return m_delay; }
    int getLoopsLeft() const { return m_loopsLeft; }
    int getParticlesToDraw() const { return m_particlesToDraw; }
    int getParticleCount() const;
    const cMatrix& getTransform() const { return m_transform; }
    const std::optional<Engine::cVector2>& getEmitPosition() const { return m_emitPosition; }
    BlazeParticles::IBlazeParticleEmitter* getKitEmitter() const { return m_emitter.get(); }

    // The catalogue's repetition rules, set by the manager when it spawns.
    void setRepetition(int loops, int period, bool random, float randomMin, float randomMax);
    // Begins in the waiting state, starting after delay seconds.
    void startWaiting(float delay);

    // The frame rate the thinning reads (the renderer's measurement unless
    // replaced; tests and headless runs install their own). Null restores it.
    static void setFrameRateSource(std::function<float()> source);
    static sEmitterCounters& counters();
    // Timing every emitter's update and draw (for a diagnostics view that
    // shows them) instead of the manager's passes; off at start.
    static void setTiming(bool on);
    static bool isTiming();
    // The clock the counters read, in microseconds (a steady clock unless
    // replaced; tests install their own). Null restores it.
    static void setClockSource(std::function<int64_t()> source);
    static int64_t clockMicroseconds();

  private:
    friend class cExplodingManager;
    // Sets every value as the constructor does: the manager hands out
    // emitters that ended again instead of making new ones.
    void begin(std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> emitter,
               const Engine::cVector2* position, bool callerOwned, const std::string& name,
               bool accelerate, bool ignoreGamePause);
    // Moves the kit emitter by s seconds and counts its particles, unless
    // it is spent.
    void advance(float s);
    // The manager is going away before this emitter: its kit emitter (which
    // lives in the manager's effect files) goes now, and the emitter stays
    // inert until its owner deletes it.
    void detachFromManager();
    // While the manager's pass over its emitters runs, their thinning reads
    // the frame rate it read once at the start.
    static void holdFrameRate(bool hold);

    // What every frame's update and the manager's pass over the emitters
    // read come first, so that a waiting emitter costs one cache line.
    std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> m_emitter;
    float m_time = 0.0f;
    float m_delay = 1.0f;
    int m_state = 0;
    int m_loopsLeft = 1;
    // The particles alive after the last update.
    int m_particleCount = 0;
    int m_particlesToDraw = 0;
    bool m_active = true;
    bool m_accelerate;
    bool m_ignoreGamePause;
    // Whether the kit emitter is spent changes only when it moves or starts
    // again: it is asked after each move, and once after a (re)start.
    bool m_spentKnown = false;
    bool m_spent = false;
    bool m_random = false;
    bool m_callerOwned;
    // Made while the game was paused: the manager plays it in real time
    // until that pause ends.
    bool m_bornInPause = false;
    std::optional<Engine::cVector2> m_emitPosition;
    int m_period = 0;
    cExplodingManager* m_manager = nullptr;
    // The catalogue entry whose effect file made the kit emitter.
    sParticleEntry* m_entry = nullptr;
    float m_angle = 0.0f;
    float m_randomMin = 0.0f;
    float m_randomMax = 0.0f;
    cMatrix m_transform;
    std::string m_name;
    // The same for every emitter of one name (see nameKey).
    const std::string* m_nameKey = nullptr;
};

// Times one pass of the effects manager over its emitters into a counter,
// unless the emitters time themselves.
class cEmitterPassTimer
{
  public:
    explicit cEmitterPassTimer(int64_t& counter);
    ~cEmitterPassTimer();
    cEmitterPassTimer(const cEmitterPassTimer&) = delete;
    cEmitterPassTimer& operator=(const cEmitterPassTimer&) = delete;

  private:
    int64_t* m_counter;
    int64_t m_start = 0;
};
