// The effects manager (see ExplodingManager.h).
#include "game/ExplodingManager.h"

#include "Conversions.h"
#include "GpuDevice.h"
#include "Platform.h"
#include "Trace.h"
#include "blazeparticles/BlazeGpuDevice.h"
#include "blazeparticles/BlazeParticles.h"
#include "common/gfxRenderer.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IResourceManager.h"
#include "math/Random.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <algorithm>

using Engine::cVector2;
using Engine::cXML;

namespace
{

constexpr const char* kCatalogue = "particles/particles.xml";
constexpr const char* kSimplifiedCatalogue = "particlesSimplified/particles.xml";
// Every entry loads: the effects detail level is always the highest.
constexpr int kEffectsDetailLevel = 2;

template <typename T> void read(const cXML* node, const char* name, T& value)
{
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        Engine::fromWString(value, text);
}

// Particles and sprites share the device: the renderer's queued sprites go
// out before every particle state change, and the renderer learns that
// particles may wait for its particle flush. The renderer compares its states
// with the device's before each batch, so the particles' vertex format needs
// no telling.
class cRendererLink final : public BlazeParticles::IRendererLink
{
  public:
    void FlushSprites() override
    {
        gfxRenderer::flushQueued();
        gfxRenderer::particlesMayWait();
    }
    void VertexFormatChanged(uint32_t) override {}
};

// The shared bitmaps files are read through the same file layer as the
// effect files (packs and enciphered files included).
bool readWholeFile(const cExplodingManager::tFileOpener& opener, const char* name,
                   std::vector<uint8_t>& bytes)
{
    std::unique_ptr<BlazeParticles::IBlazeFileIO> stream = opener(name);
    if (!stream || !stream->IsOpen() || stream->Seek(0, 2) != 0)
        return false;
    const int size = stream->GetPosition();
    if (size < 0 || stream->Seek(0, 0) != 0)
        return false;
    bytes.resize(size_t(size));
    return stream->Read(bytes.data(), size) == size;
}

// While the manager loads an effect file, the kit's lines wait here: a file
// refused as a whole gets the manager's one line naming it, and the lines of
// a file that loads (a refused shared bitmaps file) reach the log after it.
std::vector<std::string>* g_heldKitLines = nullptr;

void forwardKitLine(const std::string& line)
{
    if (g_heldKitLines != nullptr)
        g_heldKitLines->push_back(line);
    else
        Engine::debugPrint("[particles] %s", line.c_str());
}

class cHeldKitLines
{
  public:
    cHeldKitLines() : m_previous(g_heldKitLines) { g_heldKitLines = &m_lines; }
    cHeldKitLines(const cHeldKitLines&) = delete;
    cHeldKitLines& operator=(const cHeldKitLines&) = delete;
    ~cHeldKitLines()
    {
        g_heldKitLines = m_previous;
        if (!m_dropped) {
            for (const std::string& line : m_lines)
                forwardKitLine(line);
        }
    }
    void drop() { m_dropped = true; }

  private:
    std::vector<std::string> m_lines;
    std::vector<std::string>* m_previous;
    bool m_dropped = false;
};

} // namespace

sParticleEntry::sParticleEntry() = default;
sParticleEntry::~sParticleEntry() = default;

bool sParticleEntry::ensureLoaded(cExplodingManager& manager)
{
    if (file) {
        Engine::debugPrint("blaze file already loaded");
        return true;
    }
    if (canBeIgnored && kEffectsDetailLevel < 2)
        return false;
    file = manager.loadBlazeFile(filename);
    return file != nullptr;
}

cExplodingManager* g_explodingManager = nullptr;

cExplodingManager* getExplodingManager()
{
    return g_explodingManager;
}

void setExplodingManager(cExplodingManager* manager)
{
    g_explodingManager = manager;
}

cExplodingManager::cExplodingManager()
    : m_opener(
          [](const std::string& path) { return BlazeParticles::OpenEngineFileIO(path.c_str()); })
{
    Engine::iGraphics* graphics = Engine::iGraphics::instance();
    Engine::platform::gpu::iDevice* device = graphics != nullptr ? graphics->getDevice() : nullptr;
    if (device == nullptr) {
        Engine::platform::gpu::sPresentParameters params;
        params.width = uint32_t(g_screenWidth);
        params.height = uint32_t(g_screenHeight);
        m_ownDevice = Engine::platform::gpu::createNullDevice(params);
        device = m_ownDevice.get();
    }
    // The main menu sets the performance level after the manager exists, so
    // it is still the normal level here.
    const Engine::iFileManager* files = Engine::iFileManager::instance();
    const std::string path =
        cataloguePath(1, files != nullptr && files->exists(kSimplifiedCatalogue));
    cXML* document = nullptr;
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        document = resources->getXML(path);
    init(*device, document);
    if (document != nullptr)
        Engine::releaseXml(document);
}

cExplodingManager::cExplodingManager(Engine::platform::gpu::iDevice& device, const cXML* catalogue,
                                     tFileOpener opener)
    : m_opener(std::move(opener))
{
    init(device, catalogue);
}

void cExplodingManager::init(Engine::platform::gpu::iDevice& device, const cXML* catalogue)
{
    BlazeParticles::SetMessageSink(forwardKitLine);
    m_rendererLink = std::make_unique<cRendererLink>();
    m_library = BlazeParticles::CreateParticleLibrary(BlazeParticles::kBlazeSdkVersion,
                                                      BlazeParticles::kLibraryShortVertices);
    m_device = BlazeParticles::CreateGraphicsDevice(device, m_rendererLink.get(),
                                                    m_library->GetMaxParticles());
    m_bitmapsLoader = BlazeParticles::CreateBitmapsFileLoader(
        m_device.get(), [this](const char* name, std::vector<uint8_t>& bytes) {
            return readWholeFile(m_opener, name, bytes);
        });
    m_library->InitGraphics(m_device.get(), m_bitmapsLoader.get());
    loadCatalogue(catalogue);
}

cExplodingManager::~cExplodingManager()
{
    clearEmitters();
    // Caller-owned emitters may outlive the manager; their kit emitters live
    // in the files and the particle pool deleted below, so they go first.
    for (cEmitter* emitter : m_callerEmitters)
        emitter->detachFromManager();
    m_callerEmitters.clear();
    for (cEmitter* emitter : m_idleEmitters)
        delete emitter;
    m_idleEmitters.clear();
    Engine::debugPrint("~cExplodingManager() %d", int(m_catalogue.size()));
    for (auto& [id, entry] : m_catalogue) {
        Engine::debugPrint("Deleting %s", entry->name.c_str());
        if (entry->file)
            entry->file->ReleaseTextures();
        entry->file.reset();
    }
    m_catalogue.clear();
    m_names.clear();
    m_library->DoneGraphics();
    m_library.reset();
    m_bitmapsLoader.reset();
    if (g_explodingManager == this)
        g_explodingManager = nullptr;
}

std::string cExplodingManager::cataloguePath(int performanceLevel, bool simplifiedExists)
{
    return performanceLevel <= 0 && simplifiedExists ? kSimplifiedCatalogue : kCatalogue;
}

uint32_t cExplodingManager::hashName(const std::string& name)
{
    uint32_t hash = 0x811C9DC5u;
    for (const char c : name) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

void cExplodingManager::loadCatalogue(const cXML* document)
{
    const cXML* particles = nullptr;
    if (document == nullptr || !document->getChild("particles", particles) ||
        particles == nullptr) {
        Engine::debugPrint("can't find particless xml");
        return;
    }
    read(particles, "max_particles", m_maxParticles);
    if (m_maxParticles > 0)
        m_library->SetParticleLimit(m_maxParticles);
    for (unsigned i = 0; i < particles->getChildCount(); ++i) {
        cXML* child = nullptr;
        if (!particles->getChildAt(i, child) || child == nullptr)
            continue;
        auto entry = std::make_unique<sParticleEntry>();
        read(child, "name", entry->name);
        read(child, "filename", entry->filename);
        read(child, "position", entry->position);
        read(child, "offset", entry->offset);
        read(child, "loop", entry->loop);
        read(child, "period", entry->period);
        read(child, "random", entry->random);
        read(child, "without_acceleration", entry->withoutAcceleration);
        read(child, "ignore_game_pause", entry->ignoreGamePause);
        read(child, "can_be_ignored", entry->canBeIgnored);
        read(child, "min_random_value", entry->minRandomValue);
        read(child, "max_random_value", entry->maxRandomValue);
        if (entry->maxRandomValue == 0.0f)
            entry->maxRandomValue = entry->period;
        m_names.insert(entry->name);
        m_catalogue.emplace(hashName(entry->name), std::move(entry));
    }
}

uint32_t cExplodingManager::getParticleId(const std::string& name) const
{
    if (m_postfixSource) {
        const std::string postfix = m_postfixSource();
        if (!postfix.empty()) {
            // Built in a kept buffer: effects spawn every frame.
            std::string& variant = m_variantName;
            variant.assign(name).append("_").append(postfix);
            if (m_names.count(variant) != 0)
                return hashName(variant);
        }
    }
    return m_names.count(name) != 0 ? hashName(name) : 0;
}

sParticleEntry* cExplodingManager::findParticle(uint32_t id)
{
    if (id == 0)
        return nullptr;
    const auto [first, last] = m_catalogue.equal_range(id);
    const auto count = std::distance(first, last);
    if (count == 0) {
        Engine::debugPrint("can't find particle");
        return nullptr;
    }
    auto chosen = first;
    std::advance(chosen, Engine::randomInt(0, int(count)));
    return chosen->second.get();
}

uint32_t cExplodingManager::findParticleId(const std::string& name)
{
    const uint32_t id = getParticleId(name);
    if (id == 0 && m_reportedNames.insert(name).second)
        Engine::debugPrint("(WW) can't find particle '%s' in the catalogue", name.c_str());
    return id;
}

sParticleEntry* cExplodingManager::entryByName(const std::string& name)
{
    const uint32_t id = findParticleId(name);
    return id != 0 ? findParticle(id) : nullptr;
}

cEmitter* cExplodingManager::addEmitter(const std::string& name, const cVector2* position)
{
    return spawn(entryByName(name), position, false);
}

cEmitter* cExplodingManager::addEmitterById(uint32_t id, const cVector2* position)
{
    return spawn(findParticle(id), position, false);
}

cEmitter* cExplodingManager::createEmitter(const std::string& name, const cVector2* position)
{
    return spawn(entryByName(name), position, true);
}

cEmitter* cExplodingManager::createEmitterById(uint32_t id, const cVector2* position)
{
    return spawn(findParticle(id), position, true);
}

cEmitter* cExplodingManager::spawn(sParticleEntry* entry, const cVector2* position,
                                   bool callerOwned)
{
    if (entry == nullptr)
        return nullptr;
    if (!entry->file && !entry->ensureLoaded(*this))
        return nullptr;
    BlazeParticles::IBlazeParticleEmitterPrototype* prototype = entry->file->GetEmitter(0);
    if (prototype == nullptr)
        return nullptr;
    std::unique_ptr<BlazeParticles::IBlazeParticleEmitter> kitEmitter;
    try {
        kitEmitter = entry->file->CreateEmitter(prototype->GetName());
    } catch (const BlazeParticles::CBlazeException& error) {
        Engine::debugPrint("** Particle '%s' can't be created: %s.", entry->name.c_str(),
                           error.what());
        return nullptr;
    }
    kitEmitter->SetOffset(entry->offset.x, entry->offset.y, 0.0f);
    const cVector2* at = position != nullptr ? position : &entry->position;
    cEmitter* emitter = nullptr;
    if (m_idleEmitters.empty()) {
        emitter = new cEmitter(std::move(kitEmitter), at, callerOwned, entry->name,
                               !entry->withoutAcceleration, entry->ignoreGamePause);
    } else {
        emitter = m_idleEmitters.back();
        m_idleEmitters.pop_back();
        emitter->begin(std::move(kitEmitter), at, callerOwned, entry->name,
                       !entry->withoutAcceleration, entry->ignoreGamePause);
    }
    emitter->m_manager = this;
    emitter->m_entry = entry;
    // Made in a pause (a tower built or upgraded in a lesson), the effect
    // would stand still at its first frame for as long as the pause lasts.
    emitter->m_bornInPause = currentSpeed().paused;
    emitter->setRepetition(entry->loop, int(entry->period), entry->random, entry->minRandomValue,
                           entry->maxRandomValue);
    if (entry->random)
        emitter->startWaiting(Engine::randomFloat(entry->minRandomValue, entry->maxRandomValue));
    (callerOwned ? m_callerEmitters : m_ownedEmitters).push_back(emitter);
    if (Engine::traceEnabled())
        Engine::traceEvent("effect", entry->name);
    return emitter;
}

std::unique_ptr<BlazeParticles::IBlazeFile>
cExplodingManager::loadBlazeFile(const std::string& path)
{
    // A refused file stays refused: every later spawn of it costs nothing.
    if (m_refusedFiles.count(path) != 0)
        return nullptr;
    std::unique_ptr<BlazeParticles::IBlazeFileIO> stream = m_opener(path);
    if (!stream || !stream->IsOpen()) {
        Engine::debugPrint("** Particle '%s' can't be opened.", path.c_str());
        m_refusedFiles.insert(path);
        return nullptr;
    }
    Engine::debugPrint("[ExplodingManager] Load blaze: %s", path.c_str());
    cHeldKitLines held;
    std::string reason;
    try {
        std::unique_ptr<BlazeParticles::IBlazeFile> file = m_library->LoadBlazeFile(*stream);
        file->CreateTextures();
        if (file->GetNumEmitters() < 1)
            throw BlazeParticles::CBlazeException("the file holds no emitter");
        return file;
    } catch (const BlazeParticles::CBlazeException& error) {
        reason = error.what();
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    held.drop();
    Engine::debugPrint("** Particle '%s' can't be loaded: %s.", path.c_str(), reason.c_str());
    m_refusedFiles.insert(path);
    return nullptr;
}

sEffectsSpeed cExplodingManager::currentSpeed() const
{
    if (m_speedSource)
        return m_speedSource();
    sEffectsSpeed speed;
    if (g_gameState != nullptr) {
        speed.paused = g_gameState->isPaused();
        speed.fastSpeed = g_gameState->isFastSpeed();
        speed.factor = g_gameState->getFastSpeedFactor();
    }
    return speed;
}

void cExplodingManager::update(float dt)
{
    // The update opens the frame's effect work, so the emitters' cost
    // counters start again here.
    cEmitter::counters() = {};
    if (dt == 0.0f)
        return;
    const cEmitterPassTimer timer(cEmitter::counters().updateMicroseconds);
    const sEffectsSpeed speed = currentSpeed();
    // The frame rate the emitters' thinning reads, once for the whole pass.
    struct sHeldFrameRate {
        sHeldFrameRate() { cEmitter::holdFrameRate(true); }
        ~sHeldFrameRate() { cEmitter::holdFrameRate(false); }
    } heldFrameRate;
    // An effect made in this pause plays in real time until the game runs;
    // from then on a pause holds it as any other.
    auto stepOf = [&](cEmitter& emitter) {
        if (speed.paused)
            return emitter.ignoresGamePause() || emitter.m_bornInPause ? dt : 0.0f;
        emitter.m_bornInPause = false;
        return speed.fastSpeed && emitter.accelerates() ? speed.factor * dt : dt;
    };
    m_liveParticles = 0;
    for (size_t i = 0; i < m_ownedEmitters.size();) {
        // The emitters lie apart in memory and most of them only wait: each
        // is asked for a few steps ahead, and its particle emitter (read from
        // the emitter asked for before) a little later.
        const size_t count = m_ownedEmitters.size();
        if (i + 8 < count)
            __builtin_prefetch(m_ownedEmitters[i + 8]);
        if (i + 4 < count)
            __builtin_prefetch(m_ownedEmitters[i + 4]->getKitEmitter());
        cEmitter* emitter = m_ownedEmitters[i];
        if (emitter->update(stepOf(*emitter))) {
            m_liveParticles += emitter->m_particleCount;
            ++i;
            continue;
        }
        // The last emitter takes the finished one's place and is updated next.
        m_ownedEmitters[i] = m_ownedEmitters.back();
        m_ownedEmitters.pop_back();
        retire(emitter);
    }
    // An owner may delete its emitter while another one updates (a widget
    // closing its screen): iterate by index over the live list.
    for (size_t i = 0; i < m_callerEmitters.size(); ++i)
        m_callerEmitters[i]->update(stepOf(*m_callerEmitters[i]));
}

void cExplodingManager::draw()
{
    // By effect and layer: the emitters of one effect share their pictures,
    // so a frame's draw calls follow the kinds of effect on screen, not how
    // many of each there are.
    const cEmitterPassTimer timer(cEmitter::counters().drawMicroseconds);
    for (cEmitter* emitter : m_ownedEmitters)
        m_drawGroups.add(emitter);
    m_drawGroups.draw();
}

void cExplodingManager::flushParticles()
{
    m_library->Flush();
}

void cExplodingManager::retire(cEmitter* emitter)
{
    recycleKitEmitter(*emitter);
    emitter->m_manager = nullptr;
    m_idleEmitters.push_back(emitter);
}

void cExplodingManager::recycleKitEmitter(cEmitter& emitter)
{
    if (emitter.m_emitter && emitter.m_entry != nullptr && emitter.m_entry->file)
        emitter.m_entry->file->RecycleEmitter(std::move(emitter.m_emitter));
    emitter.m_emitter.reset();
    emitter.m_entry = nullptr;
}

void cExplodingManager::clearEmitters()
{
    // Taken off the list first: an emitter may be retired only once.
    while (!m_ownedEmitters.empty()) {
        cEmitter* emitter = m_ownedEmitters.back();
        m_ownedEmitters.pop_back();
        retire(emitter);
    }
}

void cExplodingManager::freeUnusedParticles()
{
    Engine::debugPrint("freeUnusedParticles");
    std::unordered_set<std::string> used;
    for (const cEmitter* emitter : m_ownedEmitters)
        used.insert(emitter->getName());
    for (const cEmitter* emitter : m_callerEmitters)
        used.insert(emitter->getName());
    int unloaded = 0;
    for (auto& [id, entry] : m_catalogue) {
        if (!entry->file || used.count(entry->name) != 0)
            continue;
        entry->file->ReleaseTextures();
        entry->file.reset();
        ++unloaded;
    }
    Engine::debugPrint("%d particles unloaded", unloaded);
}

void cExplodingManager::restoreTextures()
{
    for (auto& [id, entry] : m_catalogue) {
        if (!entry->file)
            continue;
        try {
            entry->file->ReleaseTextures();
            entry->file->CreateTextures();
        } catch (const BlazeParticles::CBlazeException& error) {
            Engine::debugPrint("** Particle '%s' textures can't be restored: %s.",
                               entry->name.c_str(), error.what());
        }
    }
}

void cExplodingManager::removeEmitter(cEmitter* emitter)
{
    recycleKitEmitter(*emitter);
    auto at = std::find(m_callerEmitters.begin(), m_callerEmitters.end(), emitter);
    if (at != m_callerEmitters.end()) {
        m_callerEmitters.erase(at);
        return;
    }
    // A caller deleted a fire-and-forget emitter it was only lent: forget it
    // rather than delete it a second time.
    at = std::find(m_ownedEmitters.begin(), m_ownedEmitters.end(), emitter);
    if (at != m_ownedEmitters.end())
        m_ownedEmitters.erase(at);
}

void cExplodingManager::setPostfixSource(std::function<std::string()> source)
{
    m_postfixSource = std::move(source);
}

void cExplodingManager::setSpeedSource(std::function<sEffectsSpeed()> source)
{
    m_speedSource = std::move(source);
}
