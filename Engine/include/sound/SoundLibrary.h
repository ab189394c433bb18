// Resolves sound file names to shared sound resources. The engine points this
// at its resource manager; until it does, a cache of its own stands in, keyed
// by the lower-cased name like every engine resource.
#pragma once

#include "sound/SoundResource.h"

#include <map>
#include <string>

namespace Engine
{

class iSoundLibrary
{
  public:
    virtual ~iSoundLibrary() = default;
    // The resource of that file, holding one reference for the caller; null
    // when it cannot be had at all (a file that fails to decode still gives a
    // silent resource).
    virtual cSoundResource* getSound(const std::string& name) = 0;
    // Gives one reference back.
    virtual void releaseSound(cSoundResource* resource) = 0;
};

// A resource lives while it has references, and at the latest as long as the
// cache; deleting the cache deletes whatever it still holds.
class cSoundCache final : public iSoundLibrary
{
  public:
    cSoundCache() = default;
    ~cSoundCache() override;
    cSoundCache(const cSoundCache&) = delete;
    cSoundCache& operator=(const cSoundCache&) = delete;

    cSoundResource* getSound(const std::string& name) override;
    void releaseSound(cSoundResource* resource) override;
    size_t size() const { return m_resources.size(); }

  private:
    std::map<std::string, cSoundResource*> m_resources;
};

// Never null: without an installed library the built-in cache answers.
iSoundLibrary& soundLibrary();
// Installs a library (not owned); null restores the built-in cache.
void setSoundLibrary(iSoundLibrary* library);

} // namespace Engine
