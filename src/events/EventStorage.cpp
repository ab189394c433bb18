// The event store: posting, applying, lookups, the file and the defaults.
#include "events/EventStorage.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/EventDocuments.h"
#include "events/EventInfo.h"
#include "events/MessageEvents.h"

#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <algorithm>
#include <array>

namespace
{

// Shared empty list that getEventsByGroup returns by reference for an empty or unknown group, so
// callers always get a reference that outlives the call.
const std::vector<cEventInfo*> noEvents;

// Offers this platform cannot carry out (no ad walls, social pages or store
// page to rate).
constexpr std::array<const char*, 7> refusedOffers = {
    "facebook", "facebookpost", "twitter", "tapjoy", "moreourgames", "watchpromo", "rateme"};
// Achievements whose actions this platform cannot perform.
constexpr std::array<int, 6> refusedAchievements = {6, 63, 73, 74, 75, 76};

} // namespace

cEventStorage::cEventStorage() = default;

cEventStorage::~cEventStorage()
{
    // A pending event that is also stored is deleted once, by the loop over m_events below. Only
    // events that exist in the change list alone are deleted here, which includes never-applied
    // additions whose id is still 0.
    for (const sChange& change : m_changes) {
        if (findById(change.event->getId()) != change.event)
            delete change.event;
    }
    for (auto& [id, event] : m_events)
        delete event;
}

void cEventStorage::postChange(cEventInfo* event, int kind)
{
    if (event == nullptr)
        return;
    // The platform filter comes first. A refused addition is deleted only when neither the change
    // list nor m_events points at it, because deleting it then would leave a dangling entry. A
    // refused change of any other kind is dropped and the event is left as it is.
    if (!isEventEnabled(event->getEventType(), event->getUniqueName())) {
        if (kind == kEventAdded) {
            Engine::debugPrint("event not enabled");
            if (m_changeIndex.count(event) == 0 && findById(event->getId()) != event)
                delete event;
        }
        return;
    }
    // During applyChanges, m_changes is the fresh vector left by the swap, so this post is queued
    // and applied on the next update, not in the current batch.
    if (m_applying)
        Engine::debugPrint("(EE) An event listener posted a change; it waits for the next frame");
    // Id 0 means the event has no id yet. nextFreeId also skips the ids of pending events, so two
    // events added in the same frame never get the same id.
    if (event->getId() == 0)
        event->setId(nextFreeId());
    // cFreeMoneyEventInfo::complete sets its done flag before it posts kEventDone, so when that
    // post arrives here the check is false and complete is not called a second time.
    if (kind == kEventDone && !event->isDone())
        event->complete(true);
    // Each event has one entry, which keeps its first position and the highest kind posted.
    // Posting Progress (1) and then Added (0) keeps 1. Posting Done (2) and then Removed (3) gives
    // 3.
    const auto pending = m_changeIndex.find(event);
    if (pending == m_changeIndex.end()) {
        m_changeIndex.emplace(event, m_changes.size());
        m_changes.push_back({event, kind});
    } else {
        int& current = m_changes[pending->second].kind;
        current = std::max(current, kind);
    }
}

void cEventStorage::update(float dt)
{
    // Changes are applied, and saved when any were accepted, before the events tick. Changes that
    // events post from update are therefore applied and saved in the next frame.
    applyChanges(true);
    for (auto& [id, event] : m_events)
        event->update(dt);
}

void cEventStorage::store(cEventInfo* event)
{
    // The name index holds an ordered set of ids, so findByUniqueName returns the lowest id for a
    // name. Events without a group are not put in the group index.
    m_events.emplace(event->getId(), event);
    m_byName[event->getUniqueName()].insert(event->getId());
    const std::string group = event->getGroup();
    if (group.empty())
        return;
    std::vector<cEventInfo*>& members = m_byGroup[group];
    // Insertion at the lower bound keeps each group's list sorted by id, which is the order
    // getEventsByGroup promises.
    const auto at = std::lower_bound(
        members.begin(), members.end(), event,
        [](const cEventInfo* a, const cEventInfo* b) { return a->getId() < b->getId(); });
    members.insert(at, event);
}

void cEventStorage::unstore(cEventInfo* event)
{
    m_events.erase(event->getId());
    // The name and group are read again here, so they must not change while the event is stored;
    // otherwise its old index entries are not found. Emptied buckets are erased so that a name
    // with no stored events falls through to the pending search in findByUniqueName.
    const auto named = m_byName.find(event->getUniqueName());
    if (named != m_byName.end()) {
        named->second.erase(event->getId());
        if (named->second.empty())
            m_byName.erase(named);
    }
    const auto grouped = m_byGroup.find(event->getGroup());
    if (grouped != m_byGroup.end()) {
        auto& members = grouped->second;
        members.erase(std::remove(members.begin(), members.end(), event), members.end());
        if (members.empty())
            m_byGroup.erase(grouped);
    }
}

// Applied in posting order, so that the listeners and the file see the
// changes in the order the game made them.
void cEventStorage::applyChanges(bool save)
{
    // With nothing pending, no listener is called and nothing is saved.
    if (m_changes.empty())
        return;
    std::vector<sChange> changes;
    // The batch is taken out of m_changes before the loop. Posts made while listeners run then go
    // into a new vector, instead of growing the vector being iterated and invalidating its
    // iterators.
    changes.swap(m_changes);
    m_changeIndex.clear();
    m_applying = true;
    // Refused changes alone leave the file as it is.
    bool changed = false;
    for (const sChange& change : changes) {
        cEventInfo* event = change.event;
        // The id lookup picks the case. If no event holds the id, this is a new event. If the same
        // pointer holds it, this is a change to a stored event. If another pointer holds it, this
        // is a duplicate.
        const auto held = m_events.find(event->getId());
        if (held == m_events.end()) {
            // An event added and removed in the same frame arrives as one Removed entry. It is
            // deleted here without any listener call, so listeners never hear of an event they
            // were never told was added.
            if (change.kind == kEventRemoved) {
                delete event;
                continue;
            }
            store(event);
        } else if (held->second != event) {
            // A second event under a taken id (a file edited by hand): it is
            // refused whole, and the event that holds the id is not touched.
            Engine::debugPrint("(WW) Event store: a second event with id %u is refused",
                               static_cast<unsigned>(event->getId()));
            delete event;
            continue;
        }
        changed = true;
        // The event is unstored before the listeners run, so their lookups no longer find it. It
        // is deleted only after they return, so the pointer they receive is still valid during
        // their calls.
        if (change.kind == kEventRemoved)
            unstore(event);
        // A listener may leave (a dialog closing on the change) while they run.
        m_listeners.forEach(
            [&](iEventHandler* listener) { listener->onEventChanged(event, change.kind); });
        if (change.kind == kEventRemoved)
            delete event;
    }
    m_applying = false;
    // Only accepted changes trigger the write. A batch in which every change was refused leaves
    // the file as it is.
    if (save && changed)
        this->save();
}

cEventInfo* cEventStorage::findById(uint32_t id) const
{
    const auto found = m_events.find(id);
    return found != m_events.end() ? found->second : nullptr;
}

cEventInfo* cEventStorage::findByUniqueName(const std::string& name) const
{
    const auto named = m_byName.find(name);
    // Stored events take precedence. The fallback scan finds events that were posted but not yet
    // applied. load relies on this: mergeDefaults runs before the file's events are applied and
    // must still see them, so that it does not add a second event with the same name.
    if (named != m_byName.end() && !named->second.empty())
        return findById(*named->second.begin());
    for (const sChange& change : m_changes) {
        if (change.event->getUniqueName() == name)
            return change.event;
    }
    return nullptr;
}

const std::vector<cEventInfo*>& cEventStorage::getEventsByGroup(const std::string& group) const
{
    // Events with an empty group are never indexed, so an empty group returns the shared empty
    // list without a lookup.
    if (group.empty())
        return noEvents;
    const auto found = m_byGroup.find(group);
    return found != m_byGroup.end() ? found->second : noEvents;
}

uint32_t cEventStorage::nextFreeId() const
{
    std::set<uint32_t> pending;
    for (const sChange& change : m_changes)
        pending.insert(change.event->getId());
    // The scan runs upward from 1 over stored and pending ids. Example: with ids 1, 2 and 4 stored
    // and 3 pending, it returns 5.
    uint32_t id = 1;
    while (m_events.count(id) != 0 || pending.count(id) != 0)
        ++id;
    return id;
}

void cEventStorage::addListener(iEventHandler* listener)
{
    // When the list refuses the listener (for example, it is already registered), nothing is
    // replayed. Only stored events are replayed; pending ones reach the listener when they are
    // applied.
    if (listener == nullptr || !m_listeners.add(listener))
        return;
    for (auto& [id, event] : m_events)
        listener->onEventChanged(event, kEventAdded);
}

void cEventStorage::removeListener(iEventHandler* listener)
{
    m_listeners.remove(listener);
}

// Removal bypasses the platform filter's refusal of non-added kinds: an
// event that is held must be removable whatever the filter says now.
void cEventStorage::removeAll(bool save)
{
    // Pending additions become removals too. applyChanges then deletes them without telling
    // listeners, and tells listeners about the removal of each stored event.
    for (sChange& change : m_changes)
        change.kind = kEventRemoved;
    for (auto& [id, event] : m_events) {
        // Stored events that already have a pending entry were set to Removed by the loop above,
        // so each event ends up with one entry.
        if (m_changeIndex.count(event) == 0) {
            m_changeIndex.emplace(event, m_changes.size());
            m_changes.push_back({event, kEventRemoved});
        }
    }
    applyChanges(save);
}

void cEventStorage::load()
{
    // The emptied store is not saved, so the file about to be read is not first overwritten with
    // an empty store.
    removeAll(false);
    const std::string name = getEventStorageFileName();
    Engine::iFileManager* files = Engine::iFileManager::instance();
    if (!name.empty() && files != nullptr && files->exists(name)) {
        if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
            resources->detach(name);
        const Engine::cXML document(name);
        // An event without an id (a file edited by hand) takes a free one only
        // after every id of the file is known, so that it never takes the id
        // of a later event, which would then be refused and lost. A second
        // event under a taken id is refused here already, so that it cannot
        // stand in for a missing default either.
        std::vector<std::unique_ptr<cEventInfo>> withoutId;
        std::set<uint32_t> ids;
        for (const auto& [elementName, element] : document.children()) {
            std::unique_ptr<cEventInfo> event = createEventFromXml(*element, name);
            // The factory returns null for an unknown event_type, and that element is skipped.
            if (!event)
                continue;
            if (event->getId() == 0) {
                withoutId.push_back(std::move(event));
            } else if (!ids.insert(event->getId()).second) {
                Engine::debugPrint("(WW) %s: a second event with id %u is refused", name.c_str(),
                                   static_cast<unsigned>(event->getId()));
            } else {
                // postChange can still refuse an id-bearing event through the platform filter, in
                // which case the event is deleted there.
                postChange(event.release(), kEventAdded);
            }
        }
        for (std::unique_ptr<cEventInfo>& event : withoutId)
            postChange(event.release(), kEventAdded);
    }
    // Defaults are merged after every event in the file has been posted. A default is added only
    // for a name that no stored or pending event already uses.
    mergeDefaults();
}

void cEventStorage::addDefaultAchievement(const std::string& name)
{
    const int id = getAchievementId(name);
    // The check is made before the event is built, because an unknown name would otherwise create
    // an achievement event for the wrong id.
    if (id == noAchievement) {
        // It would take the name of achievement 0 and shadow its event.
        Engine::debugPrint("(WW) %s: \"%s\" is no achievement", defaultEventsFile, name.c_str());
        return;
    }
    postChange(new cAchievementEventInfo(id), kEventAdded);
}

void cEventStorage::mergeDefaults()
{
    const Engine::cXML& defaults = getEventDocument(defaultEventsFile);
    const Engine::cXML* section = nullptr;
    if (defaults.getChild("free_money", section)) {
        for (const auto& [elementName, element] : section->children()) {
            const std::string name = wideToUtf8(element->getAttribute("name"));
            // Checking the filter here avoids building an offer that postChange would delete at
            // once. The rate-me name gets its own subclass so that completing it opens the rate
            // page.
            if (!isEventEnabled(kEventFreeMoney, name) || findByUniqueName(name) != nullptr)
                continue;
            if (name == kRateMeName)
                postChange(new cRatemeEventInfo(), kEventAdded);
            else
                postChange(new cFreeMoneyEventInfo(name), kEventAdded);
        }
    }
    // Achievements follow the same rule: a default is added only when the filter allows it and no
    // event with that name exists.
    if (defaults.getChild("achievements", section)) {
        for (const auto& [elementName, element] : section->children()) {
            const std::string name = wideToUtf8(element->getAttribute("name"));
            if (isEventEnabled(kEventAchievement, name) && findByUniqueName(name) == nullptr)
                addDefaultAchievement(name);
        }
    }
}

bool cEventStorage::save()
{
    const std::string name = getEventStorageFileName();
    // Without a profile there is no file. This counts as success, so callers do not report a
    // failure.
    if (name.empty())
        return true;
    static const char* const emptyStore =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main></main>\n";
    // Each save starts from an empty root and adds one "event" element per stored event in id
    // order. Pending changes are not written.
    Engine::cXML document(emptyStore, std::char_traits<char>::length(emptyStore));
    for (const auto& [id, event] : m_events)
        event->save(*document.addChild("event"));
    if (!document.save(name)) {
        Engine::debugPrint("(EE) The event store could not be written to %s", name.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<cEventInfo> createEventFromXml(const Engine::cXML& element,
                                               const std::string& fileName)
{
    switch (readIntAttribute(element, "event_type", 0)) {
    case kEventFreeMoney:
        // Within the free-money type, the unique name picks the subclass, so a saved rate-me offer
        // is loaded back as a cRatemeEventInfo.
        if (readWordAttribute(element, "unique_name") == kRateMeName)
            return std::make_unique<cRatemeEventInfo>(element);
        return std::make_unique<cFreeMoneyEventInfo>(element);
    case kEventAchievement:
        return std::make_unique<cAchievementEventInfo>(element);
    case kEventReceiveStars:
        return std::make_unique<cRecieveStarsEventInfo>(element, fileName);
    case kEventSimpleMessage:
        return std::make_unique<cSimpleMessageEventInfo>(element);
    case kEventShareWithFriends:
        return std::make_unique<cShareWithFriendsEvent>(element);
    default:
        return nullptr;
    }
}

std::string getEventStorageFileName()
{
    const Engine::cProfile* profile = Engine::cProfile::instance();
    // No profile or no profile index means no file, which disables both loading and saving.
    if (profile == nullptr || !Engine::cProfile::indexExists())
        return {};
    // Any exception while building the path is treated the same as having no profile.
    try {
        return Engine::cProfile::getProfilesFolder() + profile->getCurrentProfileId() +
               eventStorageSuffix;
    } catch (...) {
        return {};
    }
}

bool isEventEnabled(int type, const std::string& name)
{
    // An unnamed event passes the filter. Free-money names are refused by exact match,
    // achievements by comparing the name with the name of each refused achievement id, and every
    // other type passes.
    if (name.empty())
        return true;
    if (type == kEventFreeMoney)
        return std::none_of(refusedOffers.begin(), refusedOffers.end(),
                            [&name](const char* refused) { return name == refused; });
    if (type == kEventAchievement)
        return std::none_of(refusedAchievements.begin(), refusedAchievements.end(),
                            [&name](int id) { return name == getAchievementName(id); });
    return true;
}
