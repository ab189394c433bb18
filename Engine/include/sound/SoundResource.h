// A sound file decoded whole and uploaded into one audio buffer the first time
// its samples are asked for: the game names every sound while it starts, and
// most are first heard much later, so starting up decodes none of them. A file
// that is missing or cannot be decoded still gives a resource: one without a
// buffer, which every player treats as silence.
#pragma once

#include "resource/Resource.h"

#include <string>

namespace Engine
{

class iAudioBuffer;

class cSoundResource : public cResource
{
  public:
    // Only names the file; never fails, see above.
    explicit cSoundResource(const std::string& name);
    ~cSoundResource() override;
    cSoundResource(const cSoundResource&) = delete;
    cSoundResource& operator=(const cSoundResource&) = delete;

    eResourceType getType() const override { return RESOURCE_SOUND; }

    // Decodes the named file into a fresh buffer; false leaves no buffer.
    // The resource's own unload and load are the base's: the samples live in
    // the audio library and survive a loss of the graphics device.
    using cResource::load;
    bool load(const std::string& name);

    // Decodes the file on the first call (once, also when it fails). Null while
    // the sound is silent (no device, or decoding failed).
    iAudioBuffer* getAudioBuffer();

  private:
    void deleteBuffer();

    iAudioBuffer* m_audioBuffer = nullptr;
    bool m_loadTried = false;
};

} // namespace Engine
