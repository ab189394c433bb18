// Fuzz target: a profile's event store file "<ID>_event_storage.xml" (plain or
// enciphered) found on disk beside the profile. The store loads it together
// with the default events and writes itself back; a second store loading what
// the first wrote must hold the same events and write the same bytes again.
// So a store that went through one start survives every later start
// unchanged: no reward comes back, no event multiplies, none is lost.
// Every stored event sits under its own id.
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "Profile.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventInfo.h"
#include "events/EventStorage.h"
#include "file/CryptFile.h"
#include "file/RealFile.h"

#include <memory>
#include <sstream>
#include <string>

using namespace Engine;

namespace
{

const char* const index = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<Profiles NextID=\"2\" CurrentUser=\"Player\" NowPlaying=\"0\">\n"
                          "  <Profile Name=\"Player\" ID=\"1\"/>\n"
                          "</Profiles>\n";

// A few achievements, offers and defaults, so that the file's events meet
// settings, cool-downs and the merge of missing defaults.
const char* const achievements =
    "<achievements><MoneyCant key_value='100' amount='50' reward_type='coins'/>"
    "<Sniper_1 key_value='2' group_id='sniper' priority='1'/>"
    "<Sniper_2 key_value='4' group_id='sniper' priority='2'/>"
    "<first_blood key_value='1' amount='10' reward_type='stars'/></achievements>";
const char* const defaults =
    "<events><free_money><o name='tellafriend'/><o name='subscribe'/><o name='rateme'/>"
    "</free_money><achievements><a name='MoneyCant'/><a name='Sniper_1'/><a name='Sniper_2'/>"
    "<a name='first_blood'/><a name='NoSuchAchievement'/></achievements>"
    "<share_with_friends hours='2' reward='7'><o name='subscribe' reward='10'/>"
    "</share_with_friends></events>";
const char* const offers = "<page><free_actions>"
                           "<tellafriend amount='5' coldown='24' reward_type='stars'/>"
                           "<subscribe amount='20' coldown='0' reward_type='coins'/>"
                           "</free_actions></page>";

std::string decipheredFile(const std::string& path)
{
    cCryptFile file(std::make_unique<cRealFile>(path, fileAccessRead, fileOpenExisting));
    std::string content(static_cast<size_t>(file.getSize()), '\0');
    const int got = file.read(content.data(), static_cast<int>(content.size()));
    content.resize(static_cast<size_t>(got > 0 ? got : 0));
    return content;
}

// One line per stored event: what a later start must find again.
std::string describe(const cEventStorage& store)
{
    std::ostringstream out;
    for (const auto& [id, event] : store.getEvents()) {
        if (event->getId() != id)
            fuzz::fail("event " + event->getUniqueName() + " is stored under another id");
        out << id << ' ' << event->getEventType() << ' ' << event->getUniqueName() << ' '
            << event->isDone() << ' ' << event->isOld() << '\n';
    }
    return out.str();
}

// Loads the store of the profile on disk and writes it back; false when the
// write failed.
bool loadAndSave(cEventStorage& store)
{
    clearEventDocuments();
    resetAchievementSettings();
    store.load();
    store.applyChanges(false);
    return store.save();
}

int fuzzEventStore(const uint8_t* data, size_t size)
{
    fuzz::cWorld world;
    if (!world.ready())
        return 0;
    fuzz::cWorld::writeFile(world.dataFolder() + "game/achievements.xml", achievements);
    fuzz::cWorld::writeFile(world.dataFolder() + "game/default_events.xml", defaults);
    fuzz::cWorld::writeFile(world.dataFolder() + "bank/free_page.xml", offers);
    const std::string folder = world.userFolder() + "profiles/";
    fuzz::cWorld::writeFile(folder + "profiles.xml", index);
    const std::string storePath = folder + "00000001" + eventStorageSuffix;
    fuzz::cWorld::writeFile(storePath, std::string(reinterpret_cast<const char*>(data), size));
    world.startFileManager();

    cProfile profile("Player");
    profile.setSaveDisabled(true);
    std::string first;
    std::string written;
    {
        cEventStorage store;
        if (!loadAndSave(store))
            fuzz::fail("the store cannot be written");
        first = describe(store);
        written = decipheredFile(storePath);
    }
    {
        cEventStorage store;
        if (!loadAndSave(store))
            fuzz::fail("the store cannot be written a second time");
        const std::string second = describe(store);
        if (second != first)
            fuzz::fail("the events change on their way through the file:\n" + first + "---\n" +
                       second);
        const std::string again = decipheredFile(storePath);
        if (again != written)
            fuzz::fail("the file changes when written again:\n" + written + "\n---\n" + again);
    }
    clearEventDocuments();
    resetAchievementSettings();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("event_store", fuzzEventStore)
