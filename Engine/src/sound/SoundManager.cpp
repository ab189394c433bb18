/*
 * Plays sounds through a fixed pool of device sources and runs music alongside them. Each slot
 * pairs a source with the handle using it, and a handle sounds only while it holds a slot.
 * One-shot handles made by playSound are owned here, and update deletes them once their slot is
 * freed. While the audio device is still opening, play and playMusic only record the request and
 * start the opening; update hands the queue to takeOverDevice once opening ends. A pause is kept
 * per slot in m_resume, so ending it restarts only the sounds the pause itself stopped.
 */
#include "sound/SoundManager.h"

#include "AudioSystem/AudioDevice.h"
#include "sound/Music.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundResource.h"
#include "sound/SoundSettings.h"

#include <algorithm>

namespace Engine
{

namespace
{
constexpr const char* kSection = "Sound";
constexpr const char* kSoundKey = "Sound";
constexpr const char* kMusicKey = "Music";

bool hasSamples(cSoundResource* resource)
{
    return resource != nullptr && resource->getAudioBuffer() != nullptr;
}
} // namespace

sSoundHandle::~sSoundHandle()
{
    if (cSoundManager* manager = cSoundManager::instance())
        manager->stopSound(this);
}

bool sSoundHandle::play()
{
    cSoundManager* manager = cSoundManager::instance();
    return manager != nullptr && manager->play(this);
}

void sSoundHandle::stop()
{
    if (cSoundManager* manager = cSoundManager::instance())
        manager->stopSound(this);
}

bool sSoundHandle::isPlaying() const
{
    cSoundManager* manager = cSoundManager::instance();
    return manager != nullptr && manager->isPlaying(this);
}

cSoundManager::cSoundManager()
{
    init();
}

cSoundManager::~cSoundManager()
{
    // One-shots are owned here; each is stopped first so no slot still refers to it after the
    // delete.
    for (sSoundHandle* handle : m_oneShots) {
        stopSound(handle);
        delete handle;
    }
    m_oneShots.clear();
    shutdown();
}

bool cSoundManager::init()
{
    // A second init is refused while the manager is open or still waiting for the device.
    if (!ZD_AUDIO_CHECK(!m_initialized && !m_waitingForDevice, "m_initialized == false"))
        return false;
    // While the device is still opening no sources exist yet, so the manager waits, and update
    // later calls takeOverDevice.
    if (audioDeviceOpening()) {
        m_waitingForDevice = true;
        awaitMusicSource();
    } else if (!openDevice()) {
        return false;
    }

    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    if (iSoundSettings* settings = getSoundSettings()) {
        settings->getFloat(kSection, kSoundKey, soundVolume);
        settings->getFloat(kSection, kMusicKey, musicVolume);
    }
    // The settings file is the player's to edit: whatever it holds is brought
    // into range rather than trusted.
    m_soundVolume = clampVolume(soundVolume);
    // Music volume goes through setMusicVolume so the music side receives it; the sound volume
    // reaches sources only through play and update.
    setMusicVolume(clampVolume(musicVolume));
    return true;
}

bool cSoundManager::openDevice()
{
    if (!createAudioDevice())
        return false;
    createMusicSource();
    iAudioDevice* device = getAudioDevice();
    m_sources.reserve(kMaxSources);
    // Creates up to kMaxSources sources. A device that gives fewer leaves a smaller pool, and play
    // fails once all of them are in use.
    while (m_sources.size() < kMaxSources) {
        iAudioSource* source = device->createSource();
        if (source == nullptr)
            break;
        m_sources.push_back(sSlot{source, nullptr, false});
    }
    m_initialized = true;
    return true;
}

void cSoundManager::takeOverDevice()
{
    m_waitingForDevice = false;
    std::vector<sSoundHandle*> queued;
    // Moved out of m_queued before the loop, because deleteOneShot calls stopSound, which erases
    // from m_queued and would break iteration over it.
    queued.swap(m_queued);
    const bool musicAsked = m_musicAsked;
    m_musicAsked = false;
    // When opening fails, the queued one-shots are deleted, while handles owned elsewhere simply
    // stay unplayed.
    if (!openDevice()) {
        destroyMusicSource();
        for (sSoundHandle* handle : queued)
            deleteOneShot(handle);
        return;
    }
    // What was asked for before a pause started and is held by it, as if it
    // had been playing when the pause came.
    const bool paused = m_paused;
    // Cleared so that play starts the queued non-looping sounds instead of refusing them;
    // pauseSounds(true) then pauses them and marks them to resume.
    m_paused = false;
    for (sSoundHandle* handle : queued) {
        if (!play(handle))
            deleteOneShot(handle);
    }
    if (paused)
        pauseSounds(true);
    if (musicAsked) {
        playMusicFile(m_musicFile);
        if (paused)
            pauseMusic(true);
    }
}

bool cSoundManager::isQueued(const sSoundHandle* sound) const
{
    return std::find(m_queued.begin(), m_queued.end(), sound) != m_queued.end();
}

// A fire-and-forget handle that will not play goes at once; others are their
// owner's.
void cSoundManager::deleteOneShot(sSoundHandle* handle)
{
    auto found = std::find(m_oneShots.begin(), m_oneShots.end(), handle);
    if (found == m_oneShots.end())
        return;
    m_oneShots.erase(found);
    stopSound(handle);
    delete handle;
}

void cSoundManager::shutdown()
{
    if (!m_initialized && !m_waitingForDevice)
        return;
    m_queued.clear();
    m_musicAsked = false;
    if (iSoundSettings* settings = getSoundSettings()) {
        // Volumes are written back under the same section and keys that init read.
        settings->setFloat(kSection, kMusicKey, getMusicVolume());
        settings->setFloat(kSection, kSoundKey, m_soundVolume);
    }
    destroyMusicSource();
    for (sSlot& slot : m_sources)
        delete slot.m_source;
    m_sources.clear();
    destroyAudioDevice();
    m_initialized = false;
    m_waitingForDevice = false;
}

sSoundHandle* cSoundManager::createSound(const std::string& name, bool loop)
{
    if (!m_initialized && !m_waitingForDevice)
        return nullptr;
    cSoundResource* resource = soundLibrary().getSound(name);
    if (resource == nullptr)
        return nullptr;
    return createSound(resource, loop);
}

sSoundHandle* cSoundManager::createSound(cSoundResource* resource, bool loop)
{
    if ((!m_initialized && !m_waitingForDevice) ||
        !ZD_AUDIO_CHECK(resource != nullptr, "resource != NULL"))
        return nullptr;
    // The samples need the device: until it is there every sound may have them.
    if (m_initialized && !hasSamples(resource))
        return nullptr;
    return new sSoundHandle(resource, loop);
}

cSoundManager::sSlot* cSoundManager::findSlot(const sSoundHandle* sound)
{
    if (sound == nullptr)
        return nullptr;
    for (sSlot& slot : m_sources) {
        if (slot.m_handle == sound)
            return &slot;
    }
    return nullptr;
}

bool cSoundManager::play(sSoundHandle* sound)
{
    if ((!m_initialized && !m_waitingForDevice) ||
        !ZD_AUDIO_CHECK(sound != nullptr, "sound != NULL"))
        return false;
    // During a pause only looping handles are accepted, and they take a slot that is marked to
    // resume.
    if (m_paused && !sound->m_loop)
        return false;
    if (m_waitingForDevice) {
        // Asking twice while waiting keeps a single queue entry and still reports success.
        if (isQueued(sound))
            return true;
        // The queue is capped at the pool size, since no more handles than that could get a slot
        // once the device opens.
        if (m_queued.size() >= kMaxSources)
            return false;
        m_queued.push_back(sound);
        startOpeningAudioDevice();
        return true;
    }
    if (!hasSamples(sound->m_resource))
        return false;
    // A handle already in a slot is restarted on its own source instead of taking a second slot.
    if (sSlot* held = findSlot(sound)) {
        if (m_paused)
            held->m_resume = true;
        else
            held->m_source->play();
        return true;
    }
    // Takes the first empty slot. When every slot is busy the new sound is refused; no playing
    // sound is taken over.
    auto free = std::find_if(m_sources.begin(), m_sources.end(),
                             [](const sSlot& slot) { return slot.m_handle == nullptr; });
    if (free == m_sources.end())
        return false;
    free->m_handle = sound;
    free->m_source->setBuffer(sound->m_resource->getAudioBuffer());
    free->m_source->setLooping(sound->m_loop);
    // Gain is the handle's volume times the global sound volume, so 0.5 and 0.8 give 0.4. update
    // reapplies it every frame.
    free->m_source->setGain(sound->m_volume * m_soundVolume);
    free->m_source->setPitch(sound->m_pitch);
    if (m_paused)
        free->m_resume = true;
    else
        free->m_source->play();
    return true;
}

sSoundHandle* cSoundManager::createAndPlay(cSoundResource* resource, bool loop, bool start)
{
    sSoundHandle* handle = createSound(resource, loop);
    if (handle != nullptr && start)
        handle->play();
    return handle;
}

void cSoundManager::playSound(const std::string& name)
{
    if (!m_initialized && !m_waitingForDevice)
        return;
    if (cSoundResource* resource = soundLibrary().getSound(name))
        playSound(resource);
}

void cSoundManager::playSound(cSoundResource* resource)
{
    // While waiting, only a null resource is refused, because the samples cannot be loaded yet;
    // once the device is open, the resource must have samples.
    if (m_waitingForDevice ? resource == nullptr : !m_initialized || !hasSamples(resource))
        return;
    auto* handle = new sSoundHandle(resource, false);
    // The handle is kept only when play accepted it. Otherwise it is stopped, which also drops any
    // queue entry, and deleted at once.
    if (play(handle)) {
        m_oneShots.push_back(handle);
    } else {
        stopSound(handle);
        delete handle;
    }
}

void cSoundManager::freeSlot(sSlot& slot)
{
    // The buffer is detached so the source no longer refers to the resource's samples, and then
    // the slot is marked free.
    slot.m_source->stop();
    slot.m_source->detachBuffer();
    slot.m_handle = nullptr;
    slot.m_resume = false;
}

void cSoundManager::stopSound(sSoundHandle* sound)
{
    auto queued = std::find(m_queued.begin(), m_queued.end(), sound);
    if (queued != m_queued.end())
        m_queued.erase(queued);
    if (sSlot* slot = findSlot(sound))
        freeSlot(*slot);
}

bool cSoundManager::isPlaying(const sSoundHandle* sound) const
{
    // A handle counts as playing while it is queued for the device or holds any slot, even a
    // paused one or one that has ended but is not yet freed.
    return sound != nullptr && (isQueued(sound) || std::any_of(m_sources.begin(), m_sources.end(),
                                                               [sound](const sSlot& slot) {
                                                                   return slot.m_handle == sound;
                                                               }));
}

void cSoundManager::setPaused(bool paused)
{
    pauseSounds(paused);
    pauseMusic(paused);
}

void cSoundManager::pauseSounds(bool paused)
{
    // While waiting there are no sources, so only the flag is recorded; takeOverDevice applies it
    // later.
    if (m_waitingForDevice) {
        m_paused = paused;
        return;
    }
    // Repeating the current state does nothing, so the resume marks set by the first pause are not
    // overwritten.
    if (!m_initialized || paused == m_paused)
        return;
    for (sSlot& slot : m_sources) {
        if (slot.m_handle == nullptr)
            continue;
        if (paused) {
            if (slot.m_source->isPlaying()) {
                slot.m_source->pause();
                slot.m_resume = true;
            }
        } else {
            // Only what the pause held back: a sound that had ended before
            // the pause stays ended and is freed by the next update.
            if (slot.m_resume)
                slot.m_source->play();
            slot.m_resume = false;
        }
    }
    m_paused = paused;
}

void cSoundManager::playMusic(const std::string& fileName)
{
    // While waiting, only the last requested file is remembered; takeOverDevice plays it once the
    // sources exist.
    if (m_waitingForDevice) {
        m_musicFile = fileName;
        m_musicAsked = true;
        startOpeningAudioDevice();
        return;
    }
    if (!m_initialized)
        return;
    m_musicFile = fileName;
    playMusicFile(fileName);
    if (m_paused)
        pauseMusic(true);
}

void cSoundManager::stopMusic()
{
    // Clears a pending request, so music asked for before the device opened does not start
    // afterwards.
    m_musicAsked = false;
    ::Engine::stopMusic();
}

void cSoundManager::startOpeningDevice()
{
    if (m_waitingForDevice)
        startOpeningAudioDevice();
}

void cSoundManager::update()
{
    // Once opening is no longer in progress, takeOverDevice builds the pool and plays what was
    // queued.
    if (m_waitingForDevice && !audioDeviceOpening())
        takeOverDevice();
    if (!m_initialized)
        return;
    updateMusic();
    if (m_paused)
        return;
    for (sSlot& slot : m_sources) {
        if (slot.m_handle == nullptr)
            continue;
        // A source that is neither playing nor paused has ended, so its slot is freed for reuse.
        if (!slot.m_source->isPlaying() && !slot.m_source->isPaused()) {
            freeSlot(slot);
            continue;
        }
        // Reapplied every frame so that changes to a handle's volume or pitch, or to the global
        // volume, take effect while the sound plays.
        slot.m_source->setGain(slot.m_handle->m_volume * m_soundVolume);
        slot.m_source->setPitch(slot.m_handle->m_pitch);
    }
    for (size_t i = 0; i < m_oneShots.size();) {
        sSoundHandle* handle = m_oneShots[i];
        // A one-shot that still holds a slot stays; one whose slot was freed above is deleted.
        if (handle == nullptr || isPlaying(handle)) {
            ++i;
            continue;
        }
        // Swap-with-last removal: order does not matter here, and i is not advanced so the moved
        // entry is still checked.
        m_oneShots[i] = m_oneShots.back();
        m_oneShots.pop_back();
        stopSound(handle);
        delete handle;
    }
}

void cSoundManager::setSoundVolume(float volume)
{
    // Out-of-range values trip the check but are still clamped, and NaN keeps the current volume.
    ZD_AUDIO_CHECK((0.0f <= volume) && (volume <= 1.0f), "(0.0f<=volume) && (volume<=1.0f)");
    m_soundVolume = clampVolume(volume, m_soundVolume);
}

} // namespace Engine
