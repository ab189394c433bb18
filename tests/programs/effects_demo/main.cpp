// A small program on the engine that fills the screen with the game's
// effects: every effect of the particle catalogue of the data folder, spawned
// once through the effects manager in a grid (in name order), advanced by the
// engine's frames and drawn through the game's renderer. Scripted runs check
// that every shipped effect loads and plays, and take a screenshot on
// offscreen OpenGL. The trace gets:
//   "effects\tspawned <n> of <m>"   after start: emitters made, catalogue names
//   "effects\tparticles <n>"        on the last frame: particles alive
//
// Usage: effects_demo --frames N --fixed-dt S [--headless] [--data DIR]
//        [--user-dir DIR] [--trace FILE] [--screenshot FRAME:FILE] [--seed N]
#include "Platform.h"
#include "Trace.h"
#include "blazeparticles/BlazeParticles.h"
#include "common/gfxRenderer.h"
#include "game/ExplodingManager.h"
#include "interfaces/IEngine.h"
#include "interfaces/ILogic.h"
#include "math/Random.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr int kColumns = 8;
constexpr int kRows = 8;
// The particles' seed of a run without --seed.
constexpr uint32_t kDefaultSeed = 7;

std::unique_ptr<cExplodingManager> g_effects;
uint64_t g_frame = 0;

void spawnAll()
{
    std::vector<std::string> names(g_effects->getNames().begin(), g_effects->getNames().end());
    std::sort(names.begin(), names.end());
    const float cellW = float(g_screenWidth) / kColumns;
    const float cellH = float(g_screenHeight) / kRows;
    int spawned = 0;
    for (size_t i = 0; i < names.size() && i < size_t(kColumns * kRows); ++i) {
        const Engine::cVector2 at(cellW * (float(i % kColumns) + 0.5f),
                                  cellH * (float(i / kColumns) + 0.5f));
        spawned += g_effects->addEmitter(names[i], &at) != nullptr;
    }
    Engine::traceEvent("effects", "spawned " + std::to_string(spawned) + " of " +
                                      std::to_string(names.size()));
}

void onUpdate(float dt)
{
    cEmitter::counters() = {};
    g_effects->update(dt);
    if (++g_frame == Engine::platform::runOptions().frames) {
        int particles = 0;
        for (const cEmitter* emitter : g_effects->getOwnedEmitters())
            particles += emitter->getParticleCount();
        Engine::traceEvent("effects", "particles " + std::to_string(particles));
    }
}

void onRender()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginFrame();
    renderer->clear(0.09f, 0.11f, 0.16f, 1.0f);
    g_effects->draw();
    renderer->endFrame();
}

bool onStart(void*)
{
    gfxRenderer::getInstance()->init(4096, -1, -1);
    // Repeatable pictures: the kit and the game draw from fixed sequences,
    // those of --seed when given (as the game's own seeded runs do).
    const std::optional<uint32_t> seed = Engine::platform::runOptions().seed;
    if (seed)
        Engine::randSeed(*seed);
    BlazeParticles::SeedRandom(seed.value_or(kDefaultSeed));
    g_effects = std::make_unique<cExplodingManager>();
    setExplodingManager(g_effects.get());
    gfxRenderer::setParticleFlush([] { g_effects->flushParticles(); });
    // Every emitter runs at the measured rate's full count: the first
    // second's measurement must not thin the picture.
    cEmitter::setFrameRateSource([] { return 60.0f; });
    spawnAll();
    if (Engine::iLogic* logic = Engine::iLogic::instance()) {
        logic->setUpdateCallback(onUpdate);
        logic->setRenderCallback(onRender);
    }
    return true;
}

bool onShutdown(void*)
{
    gfxRenderer::setParticleFlush(nullptr);
    cEmitter::setFrameRateSource(nullptr);
    setExplodingManager(nullptr);
    g_effects.reset();
    gfxRenderer::destroyInstance();
    return true;
}

bool parseArguments(int argc, char** argv)
{
    Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    std::string error;
    if (Engine::platform::parseRunSwitches(argc, argv, options, error) !=
        Engine::platform::eSwitches::run)
        return false;
    return options.frames > 0 && options.fixedDt > 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!parseArguments(argc, argv)) {
        std::fputs("usage: effects_demo --frames N --fixed-dt S [--headless] [--data DIR] "
                   "[--user-dir DIR] [--trace FILE] [--screenshot FRAME:FILE] [--seed N]\n",
                   stderr);
        return 2;
    }
    const Engine::platform::sRunOptions& options = Engine::platform::runOptions();
    Engine::platform::prepareRunEnvironment(options);
    if (!options.traceFile.empty() && !Engine::traceOpen(options.traceFile)) {
        std::fprintf(stderr, "effects_demo: cannot write %s\n", options.traceFile.c_str());
        return 2;
    }
    Engine::sEngineParams params;
    params.m_startHook = onStart;
    params.m_shutdownHook = onShutdown;
    params.m_singleInstance = false;
    const int code = Engine::runEngine(params, [](const std::string& message) {
        std::fprintf(stderr, "effects_demo: %s\n", message.c_str());
    });
    Engine::traceClose();
    return code;
}
