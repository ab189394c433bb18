// A sound file decoded whole and uploaded into one audio buffer when the
// resource is made. A file that is missing or cannot be decoded still gives a
// resource: one without a buffer, which every player treats as silence.
#pragma once

#include <string>

namespace Engine {

class iAudioBuffer;

// The resource kind of sounds in the engine's resource list.
inline constexpr int kSoundResourceType = 4;

class cSoundResource {
public:
    // Decodes the file at once; never fails, see above.
    explicit cSoundResource(const std::string& name);
    virtual ~cSoundResource();
    cSoundResource(const cSoundResource&) = delete;
    cSoundResource& operator=(const cSoundResource&) = delete;

    int getType() const { return kSoundResourceType; }
    const std::string& getName() const { return m_name; }

    // Decodes the named file into a fresh buffer; false leaves no buffer.
    bool load(const std::string& name);
    void unload();

    // Null while the sound is silent (no device, or decoding failed).
    iAudioBuffer* getAudioBuffer() const { return m_audioBuffer; }

    // Shared ownership as the engine's resources count it: the creator holds
    // the first reference; release answers true when none is left.
    cSoundResource* addRef();
    bool release();
    bool isUsed() const { return m_refCount > 0; }

private:
    int m_refCount = 1;
    std::string m_name;
    iAudioBuffer* m_audioBuffer = nullptr;
};

} // namespace Engine
