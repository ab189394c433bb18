// A sound file decoded whole and uploaded into one audio buffer when the
// resource is made. A file that is missing or cannot be decoded still gives a
// resource: one without a buffer, which every player treats as silence.
#pragma once

#include "resource/Resource.h"

#include <string>

namespace Engine
{

class iAudioBuffer;

class cSoundResource : public cResource
{
  public:
    // Decodes the file at once; never fails, see above.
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

    // Null while the sound is silent (no device, or decoding failed).
    iAudioBuffer* getAudioBuffer() const { return m_audioBuffer; }

  private:
    void deleteBuffer();

    iAudioBuffer* m_audioBuffer = nullptr;
};

} // namespace Engine
