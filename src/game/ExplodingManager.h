// The game's one entry to the particle kit. It reads the catalogue of named
// effects (particles/particles.xml), loads each effect file on its first
// spawn, makes emitters by effect name or id, advances every emitter once a
// frame with the game's pause and speed (an effect made during a pause plays
// in real time until the game runs again, so nothing the player does in a
// pause stands frozen on screen), draws the fire-and-forget ones, and
// unloads effect files no emitter uses when the game mode changes.
//
// Two kinds of emitter: addEmitter makes a fire-and-forget one (the manager
// updates, draws and deletes it; the caller may keep the pointer to move it
// while it lives), createEmitter one the caller owns (the manager updates it;
// the caller draws and deletes it). An unknown name or a broken effect file
// gives null, never an exception: callers test the result.
#pragma once

#include "Math.h"
#include "effects/Emitter.h"
#include "effects/EmitterGroups.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace BlazeParticles
{
class IBlazeFile;
class IBlazeFileIO;
class IBlazeParticleLibrary;
class IBlazeBitmapsFileLoader;
class IRendererLink;
namespace BlazeGraphics
{
class IDevice;
}
} // namespace BlazeParticles

namespace Engine
{
class cXML;
namespace platform::gpu
{
class iDevice;
class iRecordingDevice;
} // namespace platform::gpu
} // namespace Engine

class cExplodingManager;

// One effect of the catalogue (one child of its "particles" element).
struct sParticleEntry {
    // Null until the first spawn, and again after freeUnusedParticles.
    std::unique_ptr<BlazeParticles::IBlazeFile> file;
    Engine::cVector2 position;
    Engine::cVector2 offset;
    // Runs of the effect; -1 endless.
    int loop = 1;
    // Seconds between runs (whole seconds count).
    float period = 0.0f;
    // The pause is drawn from minRandomValue .. maxRandomValue instead.
    bool random = false;
    std::string name;
    std::string filename;
    bool withoutAcceleration = false;
    bool ignoreGamePause = false;
    bool canBeIgnored = false;
    float minRandomValue = 0.0f;
    float maxRandomValue = 0.0f;

    sParticleEntry();
    ~sParticleEntry();
    // Loads the effect file unless it is loaded; false when it cannot be.
    bool ensureLoaded(cExplodingManager& manager);
};

// The game's speed as the effects see it.
struct sEffectsSpeed {
    bool paused = false;
    bool fastSpeed = false;
    float factor = 1.0f;
};

class cExplodingManager
{
  public:
    // Opens an effect file by its catalogue path.
    using tFileOpener =
        std::function<std::unique_ptr<BlazeParticles::IBlazeFileIO>(const std::string& path)>;

    // Over the engine's graphics device (a null device when there is none),
    // with the catalogue and effect files of the data folder.
    cExplodingManager();
    // Over a given device, with a catalogue document (null: an empty one) and
    // effect files reached through opener. Tests and small programs use it.
    cExplodingManager(Engine::platform::gpu::iDevice& device, const Engine::cXML* catalogue,
                      tFileOpener opener);
    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;
    virtual ~cExplodingManager();

    // The catalogue path for a device performance level (0 low, 1 normal,
    // 2 high): the simplified catalogue on low-end devices when it exists.
    static std::string cataloguePath(int performanceLevel, bool simplifiedExists);
    // FNV-1a, 32 bits, over the bytes of the name.
    static uint32_t hashName(const std::string& name);

    // The id of the world's variant of the effect when the catalogue has one,
    // else of the effect itself; 0 when the catalogue has neither.
    uint32_t getParticleId(const std::string& name) const;
    // The same for a name the data gives: a name the catalogue lacks is
    // reported once, as the spawns by name report it.
    uint32_t findParticleId(const std::string& name);
    // One of the entries with this id, chosen at random; null for 0 or an
    // unknown id.
    sParticleEntry* findParticle(uint32_t id);

    // A fire-and-forget emitter (the entry's position for a null one).
    cEmitter* addEmitter(const std::string& name, const Engine::cVector2* position);
    cEmitter* addEmitterById(uint32_t id, const Engine::cVector2* position);
    // An emitter the caller draws and deletes.
    cEmitter* createEmitter(const std::string& name, const Engine::cVector2* position);
    cEmitter* createEmitterById(uint32_t id, const Engine::cVector2* position);

    void update(float dt);
    // Stages the fire-and-forget emitters' particles: every emitter of one
    // effect together, layer by layer, each effect's in the order they were made.
    void draw();
    // Draws the particle quads staged so far; the renderer calls it before
    // each sprite and view change, so particles keep their drawing order.
    void flushParticles();
    void clearEmitters();
    void freeUnusedParticles();
    void restoreTextures();
    // Called only by an emitter's destructor; takes its kit emitter back.
    void removeEmitter(cEmitter* emitter);

    // The world's effect-name suffix (the world type's "effects_postfix");
    // without a source there is none.
    void setPostfixSource(std::function<std::string()> source);
    // The game's pause and speed (the player state's unless replaced).
    void setSpeedSource(std::function<sEffectsSpeed()> source);

    // Loads one effect file and makes its textures; null when it cannot be
    // opened or is refused. A refusal logs one line naming the file and is
    // remembered: the file is not read again.
    std::unique_ptr<BlazeParticles::IBlazeFile> loadBlazeFile(const std::string& path);

    int getMaxParticles() const { return m_maxParticles; }
    int getLiveParticles() const { return m_liveParticles; }
    size_t getCatalogueSize() const { return m_catalogue.size(); }
    // Fire-and-forget emitters that ended, kept to serve the next spawns.
    size_t getIdleEmitters() const { return m_idleEmitters.size(); }
    const std::vector<cEmitter*>& getOwnedEmitters() const { return m_ownedEmitters; }
    const std::vector<cEmitter*>& getCallerEmitters() const { return m_callerEmitters; }
    // Every catalogue name (the world variants included).
    const std::unordered_set<std::string>& getNames() const { return m_names; }

  private:
    void init(Engine::platform::gpu::iDevice& device, const Engine::cXML* catalogue);
    void loadCatalogue(const Engine::cXML* document);
    cEmitter* spawn(sParticleEntry* entry, const Engine::cVector2* position, bool callerOwned);
    // The entry for a name, reporting a name the catalogue lacks once.
    sParticleEntry* entryByName(const std::string& name);
    sEffectsSpeed currentSpeed() const;
    // Gives the kit emitter back to the effect file that made it.
    void recycleKitEmitter(cEmitter& emitter);
    // A fire-and-forget emitter ended: it waits among the idle ones.
    void retire(cEmitter* emitter);

    std::unique_ptr<Engine::platform::gpu::iRecordingDevice> m_ownDevice;
    std::unique_ptr<BlazeParticles::IRendererLink> m_rendererLink;
    std::unique_ptr<BlazeParticles::BlazeGraphics::IDevice> m_device;
    std::unique_ptr<BlazeParticles::IBlazeParticleLibrary> m_library;
    std::unique_ptr<BlazeParticles::IBlazeBitmapsFileLoader> m_bitmapsLoader;
    std::vector<cEmitter*> m_ownedEmitters;
    std::vector<cEmitter*> m_callerEmitters;
    std::vector<cEmitter*> m_idleEmitters;
    // The draw's grouping; it keeps its capacity from frame to frame.
    cEmitterGroups m_drawGroups;
    int m_maxParticles = -1;
    int m_liveParticles = 0;
    std::unordered_multimap<uint32_t, std::unique_ptr<sParticleEntry>> m_catalogue;
    std::unordered_set<std::string> m_names;
    std::unordered_set<std::string> m_reportedNames;
    std::unordered_set<std::string> m_refusedFiles;
    mutable std::string m_variantName;
    tFileOpener m_opener;
    std::function<std::string()> m_postfixSource;
    std::function<sEffectsSpeed()> m_speedSource;
};

// The program's manager: null until the staged creation makes it, and after
// the shutdown hook.
extern cExplodingManager* g_explodingManager;
cExplodingManager* getExplodingManager();
// Installs the program's manager (not owned; null uninstalls).
void setExplodingManager(cExplodingManager* manager);
