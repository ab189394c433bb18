// The seam between the sound code and the audio library: a device that opens
// the output and makes sources and buffers, a buffer holding one block of PCM
// samples, and a source that plays a buffer. Nothing outside the OpenAL folder
// sees an OpenAL type; the sound manager, the music player and the sound
// resources talk only to these interfaces, so tests can put a fake device in.
#pragma once

#include <cstdint>
#include <memory>

namespace Engine
{

class iAudioBuffer
{
  public:
    virtual ~iAudioBuffer() = default;
    // Prepares a buffer of this format; the byte size is informative only.
    virtual bool create(uint32_t sampleRate, uint32_t bitsPerSample, uint32_t channels,
                        uint32_t byteSize) = 0;
    // Uploads interleaved samples in the format given to create.
    virtual bool setData(const void* data, uint32_t byteSize) = 0;
};

class iAudioSource
{
  public:
    virtual ~iAudioSource() = default;
    virtual void setBuffer(iAudioBuffer* buffer) = 0;
    virtual void detachBuffer() = 0;
    virtual bool hasBuffer() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() = 0;
    virtual void setGain(float gain) = 0;
    virtual float getGain() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
    // Streaming: queued buffers play one after the other (a source with a
    // queue must not loop; setBuffer and detachBuffer of a stopped source
    // drop the queue). False when the buffer cannot join the queue.
    virtual bool queueBuffer(iAudioBuffer* buffer) = 0;
    // Takes the buffers played to their end off the queue, oldest first, and
    // says how many they were.
    virtual int unqueuePlayed() = 0;
};

class iAudioDevice
{
  public:
    virtual ~iAudioDevice() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    // Null when the library has no source left. The caller owns the result.
    virtual iAudioSource* createSource() = 0;
    // The caller owns the result.
    virtual iAudioBuffer* createBuffer() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// Makes the one device (the OpenAL one unless a factory was installed) and
// opens it, or takes over the one startOpeningAudioDevice opened. False, with no device, when the
// output cannot be opened.
bool createAudioDevice();
// Starts making and opening the device on a worker thread (the library's
// start takes a good part of the program's); the next createAudioDevice takes
// it over, waiting for it if need be. Nothing when a device is open or on its
// way.
void startOpeningAudioDevice();
// Says the device will be wanted: it starts opening only at the next
// startOpeningAudioDevice (or opens at the next createAudioDevice), and until
// then counts as being opened. Nothing when a device is open or on its way.
void deferAudioDeviceOpening();
// True while the device startOpeningAudioDevice began is still being opened
// (a createAudioDevice now would wait for it), or while its opening is
// deferred; never waits itself.
bool audioDeviceOpening();
// Closes and deletes the device; nothing when there is none.
void destroyAudioDevice();
// The open device, or null.
iAudioDevice* getAudioDevice();

// The library's own device, not yet opened (defined beside the OpenAL classes).
std::unique_ptr<iAudioDevice> makeLibraryAudioDevice();

// Tests replace the OpenAL device with their own; null restores OpenAL.
using tAudioDeviceFactory = std::unique_ptr<iAudioDevice> (*)();
void setAudioDeviceFactory(tAudioDeviceFactory factory);

// Caller obligations of the audio code. A broken one is written to the trace
// as an assertion line and the operation is refused: it never ends the program.
bool audioCheck(bool condition, const char* text, const char* file, int line);

} // namespace Engine

#define ZD_AUDIO_CHECK(condition, text)                                                            \
    ::Engine::audioCheck((condition), (text), __FILE__, __LINE__)
