// The single store of the message centre's events and the achievement
// events. The game posts changes during a frame; the store applies them once
// per frame in posting order, tells its listeners about each, and writes the
// whole store to the current profile's file ("<profile ID>_event_storage.xml"
// beside the profile's value file) in every frame that changed something.
//
// The file is replaced whole (temporary file, flushed, renamed over the old
// one, enciphered), so a crash mid-write keeps the previous store: a collected
// reward never becomes collectable again and a cool-down never resets.
//
// Listeners are called while changes are applied and must not post changes
// from onEventChanged.
#pragma once

#include "RegistrationList.h"
#include "Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class cXML;
}

class cEventInfo;

// The file name after the profile's ID text.
inline constexpr const char* eventStorageSuffix = "_event_storage.xml";
inline constexpr const char* defaultEventsFile = "game/default_events.xml";

// Ordered: a lower kind posted after a higher one for the same event changes
// nothing.
enum EventChangeKind : int {
    kEventAdded = 0,
    kEventProgress = 1,
    kEventDone = 2,
    kEventRemoved = 3,
};

class iEventHandler
{
  public:
    virtual ~iEventHandler() = default;
    virtual void onEventChanged(cEventInfo* event, int kind) = 0;
};

class cEventStorage : public Engine::cSingleton<cEventStorage>
{
  public:
    cEventStorage();
    ~cEventStorage() override;

    // The only way to add, change, complete or remove an event. The store owns
    // an event from its first post with kind 0; an event the platform refuses
    // is deleted at once (kind 0) or ignored (other kinds).
    void postChange(cEventInfo* event, int kind);
    // Per frame: applies the changes (saving when any), then updates every
    // stored event in id order.
    void update(float dt);
    void applyChanges(bool save);

    cEventInfo* findById(uint32_t id) const;
    // The first stored event in id order with that name, else a pending one.
    cEventInfo* findByUniqueName(const std::string& name) const;
    // Stored events of a group in id order; an empty group gives none. The
    // list is kept by the store and valid until the next application.
    const std::vector<cEventInfo*>& getEventsByGroup(const std::string& group) const;
    // The smallest id from 1 up that no stored or pending event holds.
    uint32_t nextFreeId() const;

    // Appends the listener and replays every stored event to it as added;
    // listeners hear changes in the order they were added, and one that is
    // added already is not added again.
    void addListener(iEventHandler* listener);
    void removeListener(iEventHandler* listener);

    // Removes every pending and stored event, telling the listeners.
    void removeAll(bool save);
    // The current profile's file plus the missing defaults.
    void load();
    void mergeDefaults();
    // Writes the file; false when it could not be written (the old file stays).
    bool save();

    const std::map<uint32_t, cEventInfo*>& getEvents() const { return m_events; }
    size_t getPendingCount() const { return m_changes.size(); }

  private:
    struct sChange {
        cEventInfo* event;
        int kind;
    };

    void store(cEventInfo* event);
    void unstore(cEventInfo* event);
    void addDefaultAchievement(const std::string& name);

    Engine::cRegistrationList<iEventHandler*> m_listeners;
    std::map<uint32_t, cEventInfo*> m_events;
    // Pending changes in posting order, one entry per event.
    std::vector<sChange> m_changes;
    std::unordered_map<const cEventInfo*, size_t> m_changeIndex;
    // Lookups that the views and the share challenge make every frame.
    std::unordered_map<std::string, std::set<uint32_t>> m_byName;
    std::unordered_map<std::string, std::vector<cEventInfo*>> m_byGroup;
    // Set while the listeners run, to catch a listener that posts.
    bool m_applying = false;
};

// The factory of the file's elements by "event_type"; null for an unknown type.
// fileName, when given, names the store file in the line of an amount that
// had to be held to its bound.
std::unique_ptr<cEventInfo> createEventFromXml(const Engine::cXML& element,
                                               const std::string& fileName = std::string());
// The store's file for the current profile; empty without a profile.
std::string getEventStorageFileName();
// The platform filter: which events may exist at all.
bool isEventEnabled(int type, const std::string& name);
