// The store of timed events, offers and achievement rewards of the current
// profile (file "<profile ID>_event_storage.xml" in the profiles folder). The
// player state reaches it through cEventStorage::instance() and does nothing
// while none exists. This is the part of the store the player state uses; the
// events themselves and the file format come with the store's own code.
#pragma once

#include "Singleton.h"

#include <string>

class cEventInfo;

// The event file's name after the profile's ID text.
inline constexpr const char* eventStorageSuffix = "_event_storage.xml";

class cEventStorage : public Engine::cSingleton<cEventStorage>
{
  public:
    cEventStorage() = default;
    ~cEventStorage() override = default;

    // Reads the current profile's event file.
    virtual void load() {}
    // Drops every stored event; kind 1 drops them for a profile reset.
    virtual void removeAll(int) {}
    // Adds the default events the store does not hold.
    virtual void mergeDefaults() {}
    // The stored event with that unique name, or null.
    virtual cEventInfo* findByUniqueName(const std::string&) { return nullptr; }
    virtual void update(float) {}
};
