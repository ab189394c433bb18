// The sound manager: plays short sounds through a fixed pool of audio sources,
// owns the music player, keeps the overall sound volume, and pauses and
// resumes everything when the window loses or regains activation.
//
// Sounds play through a handle the caller keeps (create, play, stop, then
// delete) or fire-and-forget, when the manager owns the handle and deletes it
// once the sound has ended. A handle is playing exactly while a pool slot
// holds it; deleting a handle frees its slot.
//
// While paused, nothing new becomes audible: a sound that does not loop is
// not started at all (its moment has passed by the time the window returns),
// a looping one takes its slot and starts with everything else when the pause
// ends, and new music starts paused.
//
// The audio library starts slowly, so the engine opens the device on a worker
// thread, and only once it is wanted: at the first sound or music asked for,
// or when the game calls startOpeningDevice (after its first scene is on
// screen). While it is still opening the manager does not wait for it. Sounds
// and music asked for meanwhile are kept (at most a pool's worth of sounds)
// and start at the first update that finds the device open; a sound stopped
// or deleted before then never starts.
#pragma once

#include "Singleton.h"

#include <string>
#include <vector>

namespace Engine
{

class cSoundResource;
class iAudioSource;
class cSoundManager;

struct sSoundHandle {
    sSoundHandle(cSoundResource* resource, bool loop) : m_resource(resource), m_loop(loop) {}
    // Stops the sound first, so no pool slot is left holding a deleted handle.
    ~sSoundHandle();
    sSoundHandle(const sSoundHandle&) = delete;
    sSoundHandle& operator=(const sSoundHandle&) = delete;

    bool play();
    void stop();
    bool isPlaying() const;

    // Not owned.
    cSoundResource* m_resource;
    bool m_loop;
    // The handle's own gain factor and pitch; they reach a playing sound at
    // the next update.
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
};

class cSoundManager : public cSingleton<cSoundManager>
{
  public:
    // The size of the source pool.
    static constexpr size_t kMaxSources = 24;

    // Opens the audio output, or waits for the one being opened; without one
    // the manager stays silent for life.
    cSoundManager();
    ~cSoundManager() override;

    bool init();
    void shutdown();
    // Starts opening the audio output on its worker thread when the engine
    // left it for later; nothing when it is open or on its way.
    void startOpeningDevice();

    // Null while silent, for an unknown name or for a sound without samples.
    sSoundHandle* createSound(const std::string& name, bool loop);
    sSoundHandle* createSound(cSoundResource* resource, bool loop);
    // Starts the handle's sound (again, when it already holds a slot); false
    // when no source is free: nothing playing is ever cut off for it.
    bool play(sSoundHandle* sound);
    // The handle even when no source was free.
    sSoundHandle* createAndPlay(cSoundResource* resource, bool loop, bool start);
    void playSound(const std::string& name);
    void playSound(cSoundResource* resource);
    void stopSound(sSoundHandle* sound);
    bool isPlaying(const sSoundHandle* sound) const;

    void setPaused(bool paused);
    void pauseSounds(bool paused);

    void playMusic(const std::string& fileName);
    void stopMusic();

    // Once per frame: takes over the device once it is open and starts what
    // was asked for meanwhile, frees the slots of ended sounds, deletes ended
    // fire-and-forget handles and applies volume and pitch changes.
    void update();
    void update(float /*frameTime*/) { update(); }

    // Volumes outside 0..1 are brought into it.
    void setSoundVolume(float volume);
    float getSoundVolume() const { return m_soundVolume; }
    bool isPaused() const { return m_paused; }
    bool isInitialized() const { return m_initialized; }
    // The device is still opening: requests are kept until it is there.
    bool isWaitingForDevice() const { return m_waitingForDevice; }
    const std::string& getMusicFile() const { return m_musicFile; }

  private:
    struct sSlot {
        iAudioSource* m_source = nullptr;
        sSoundHandle* m_handle = nullptr;
        // Paused by the manager's pause, or started during it: play at resume.
        bool m_resume = false;
    };

    sSlot* findSlot(const sSoundHandle* sound);
    void freeSlot(sSlot& slot);
    bool openDevice();
    void takeOverDevice();
    bool isQueued(const sSoundHandle* sound) const;
    void deleteOneShot(sSoundHandle* handle);

    bool m_paused = false;
    bool m_initialized = false;
    bool m_waitingForDevice = false;
    // Music asked for while waiting for the device, not stopped since.
    bool m_musicAsked = false;
    std::string m_musicFile;
    std::vector<sSlot> m_sources;
    // Sounds asked for while waiting for the device, in the order asked.
    std::vector<sSoundHandle*> m_queued;
    std::vector<sSoundHandle*> m_oneShots;
    float m_soundVolume = 1.0f;
};

} // namespace Engine
