/*
 * Loads a table of named sound groups from XML, each group holding one or more sound resources and
 * its own rules: random or round-robin choice, a timeout between starts, and a cap on handles
 * playing at once. play picks a resource and either fires it untracked (a cap of 0) or creates a
 * handle kept in the group. update counts the timeouts down, drops handles that have finished, and
 * reads one file's samples ahead each frame. stop and the destructor stop and delete the kept
 * handles, and the destructor also returns every resource to the sound library.
 */
#include "system/GameSoundManager.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "math/Random.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundManager.h"
#include "sound/SoundResource.h"
#include "xml/XML.h"

#include <algorithm>

using namespace Engine;

cGameSoundManager::cGameSoundManager(const std::string& path) : m_source(path)
{
    // The path is kept in m_source only so that warnings can name the table a missing sound was
    // looked up in.
    const cXML document(path);
    load(document);
}

// A table given as a parsed document has no path, so its warnings name it with this fixed text
// instead.
cGameSoundManager::cGameSoundManager(const cXML& document) : m_source("the sound table")
{
    load(document);
}

cGameSoundManager::~cGameSoundManager()
{
    cSoundManager* sound = cSoundManager::instance();
    for (auto& [name, group] : m_sounds) {
        // The manager owns the kept handles: each one is stopped, when a sound manager still
        // exists, and then deleted.
        for (sSoundHandle* handle : group->m_playing) {
            if (sound != nullptr)
                sound->stopSound(handle);
            delete handle;
        }
        // m_files holds the same resource pointers as the groups, so releasing them through the
        // groups alone releases each one once.
        for (cSoundResource* resource : group->m_resources)
            soundLibrary().releaseSound(resource);
    }
}

void cGameSoundManager::addFile(sSoundGroup& group, const std::u16string& file)
{
    // An empty "soundfile" attribute adds nothing, so an entry that lists its files only in child
    // elements does not log a warning.
    if (file.empty())
        return;
    const std::string name = wideToUtf8(file);
    cSoundResource* resource = soundLibrary().getSound(name);
    if (resource == nullptr) {
        debugPrint("(WW) Sound '%s' can't be loaded.", name.c_str());
        return;
    }
    // The resource also goes into m_files, the list update reads ahead one file at a time.
    group.m_resources.push_back(resource);
    m_files.push_back(resource);
}

void cGameSoundManager::load(const cXML& document)
{
    cXML* sounds = nullptr;
    // Without a "sounds" element the table stays empty, and every play logs the name as not found.
    if (!document.getChild("sounds", sounds))
        return;
    cXML* entry = nullptr;
    for (unsigned i = 0; sounds->getChildAt(i, entry); ++i) {
        const std::string name = wideToUtf8(entry->getAttribute("name"));
        // With a duplicate name the first group is kept and the later entry is skipped whole.
        if (m_sounds.count(name) != 0) {
            debugPrint("(WW) Sound name '%s' already loaded.", name.c_str());
            continue;
        }
        auto group = std::make_unique<sSoundGroup>();
        fromWString(group->m_random, entry->getAttribute("random"));
        fromWString(group->m_timeout, entry->getAttribute("timeout"));
        fromWString(group->m_maxCount, entry->getAttribute("max_count"));
        // A negative limit would refuse every start; it reads as no limit.
        group->m_maxCount = std::max(group->m_maxCount, 0);
        // A group takes the entry's own file first, then one file from each child element, in
        // order.
        addFile(*group, entry->getAttribute("soundfile"));
        cXML* file = nullptr;
        for (unsigned j = 0; entry->getChildAt(j, file); ++j)
            addFile(*group, file->getAttribute("soundfile"));
        m_sounds.emplace(name, std::move(group));
    }
}

bool cGameSoundManager::isDefined(const std::string& name) const
{
    return m_sounds.count(name) != 0;
}

sSoundHandle* cGameSoundManager::play(const std::string& name, bool loop)
{
    auto found = m_sounds.find(name);
    if (found == m_sounds.end()) {
        // Each unknown name is logged only once, because insert reports whether the name is new.
        if (m_reportedNames.insert(name).second)
            debugPrint("(WW) Sound name '%s' not found in %s.", name.c_str(), m_source.c_str());
        return nullptr;
    }
    sSoundGroup& group = *found->second;
    // A group whose files all failed to load has nothing to choose from.
    if (group.m_resources.empty())
        return nullptr;

    // The choice is made, and the turn advances, even when the group then refuses.
    const auto count = static_cast<unsigned>(group.m_resources.size());
    unsigned index;
    if (group.m_random) {
        index = static_cast<unsigned>(randNext()) % count;
    } else {
        // Round robin: with 3 files and m_nextIndex 2, index is 2 and the next turn is 0.
        index = group.m_nextIndex % count;
        group.m_nextIndex = (index + 1) % count;
    }
    // While the group's timeout runs, every start is refused.
    if (group.m_timeLeft > 0.0f)
        return nullptr;
    // A cap above 0 counts only the kept handles, so a group that is full refuses until update
    // drops a handle that has finished.
    if (group.m_maxCount != 0 && group.m_playing.size() >= size_t(group.m_maxCount))
        return nullptr;
    // The timer is reset only once the start has passed both checks.
    group.m_timeLeft = group.m_timeout;

    cSoundManager* sound = cSoundManager::instance();
    if (sound == nullptr)
        return nullptr;
    cSoundResource* resource = group.m_resources[index];
    // A group with no cap plays untracked and returns null, so loop is ignored and the caller
    // cannot stop this sound.
    if (group.m_maxCount == 0) {
        sound->playSound(resource);
        traceEvent("sound", name);
        return nullptr;
    }
    // Only these handles are kept in the group, to be counted against the cap and dropped by
    // update or stop.
    sSoundHandle* handle = sound->createAndPlay(resource, loop, true);
    if (handle == nullptr)
        return nullptr;
    group.m_playing.push_back(handle);
    traceEvent("sound", name);
    return handle;
}

void cGameSoundManager::stop(sSoundHandle* handle)
{
    for (auto& [name, group] : m_sounds) {
        // The handle's group is unknown, so every group is searched.
        auto found = std::find(group->m_playing.begin(), group->m_playing.end(), handle);
        if (found == group->m_playing.end())
            continue;
        if (cSoundManager* sound = cSoundManager::instance())
            sound->stopSound(handle);
        delete handle;
        group->m_playing.erase(found);
        return;
    }
    // A handle found in no group is left alone and is not deleted.
    debugPrint("(WW) Kill sound failed: sound not found.");
}

void cGameSoundManager::update(float dt)
{
    cSoundManager* sound = cSoundManager::instance();
    // A file's samples are decoded when it is first played, which would stall
    // that frame (a battle's first shot of a kind); one file a frame is read
    // ahead instead, while the menus show.
    if (m_filesRead < m_files.size() && sound != nullptr && sound->isInitialized())
        m_files[m_filesRead++]->getAudioBuffer();
    // A timer stops being lowered once it reaches 0 or less, so it cannot fall without end.
    for (auto& [name, group] : m_sounds) {
        if (group->m_timeLeft > 0.0f)
            group->m_timeLeft -= dt;
        auto& playing = group->m_playing;
        for (auto it = playing.begin(); it != playing.end();) {
            // A handle that has finished, or every handle when there is no sound manager, is
            // stopped, deleted and erased; erase returns the next element, so the loop goes on
            // from there.
            if (sound != nullptr && sound->isPlaying(*it)) {
                ++it;
                continue;
            }
            if (sound != nullptr)
                sound->stopSound(*it);
            delete *it;
            it = playing.erase(it);
        }
    }
}
