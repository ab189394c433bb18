// Speed of the event store as the message centre fills it: 110 achievement
// events (in groups of three) and 20 offers, ten of them done and waiting for
// their cool-down. Goals: a frame's update with nothing changed at most 20 us,
// lookups by unique name and by group independent of the store's size, and a
// save of the whole store (enciphered, replacing the old file) at most 5 ms.
#include "Profile.h"
#include "TextConversions.h"
#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/AchievementSettings.h"
#include "events/EventDocuments.h"
#include "events/EventStorage.h"
#include "events/MessageEvents.h"
#include "file/FileManager.h"
#include "file/FileServices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Engine;

namespace
{

constexpr int offerCount = 20;

void writeText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class cEventsBenchWorld
{
  public:
    cEventsBenchWorld()
    {
        std::string pattern = "/tmp/zd-events-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
        std::string offers = "<page><free_actions>";
        for (int i = 0; i < offerCount; ++i)
            offers += "<offer_" + std::to_string(i) +
                      " amount=\"5\" coldown=\"24\" reward_type=\"stars\"/>";
        writeText(m_folder + "/Game/data/bank/free_page.xml", offers + "</free_actions></page>");
        std::string achievements = "<achievements>";
        for (const auto& [id, name] : getAchievementNames())
            achievements += "<" + name + " key_value=\"10\" group_id=\"g" + std::to_string(id / 3) +
                            "\" priority=\"" + std::to_string(id % 3) + "\"/>";
        writeText(m_folder + "/Game/data/game/achievements.xml", achievements + "</achievements>");

        fileServices().debugPrint = [](const std::string&) {};
        fileServices().appDataFolder = [this] { return utf8ToWide(m_folder + "/User"); };
        fileServices().appFolderNames = [] { return sAppFolderNames{u"Bench", u""}; };
        m_manager = std::make_unique<cFileManager>(utf8ToWide(m_folder + "/Game"), "pack");
        m_profile = std::make_unique<cProfile>("Player");
        m_profile->save();
        clearEventDocuments();
        resetAchievementSettings();

        for (int id = 0; id < achievementCount; ++id)
            store.postChange(new cAchievementEventInfo(id), kEventAdded);
        for (int i = 0; i < offerCount; ++i) {
            auto* offer = new cFreeMoneyEventInfo("offer_" + std::to_string(i));
            store.postChange(offer, kEventAdded);
            if (i % 2 == 0)
                offer->complete(false);
        }
        store.applyChanges(false);
    }
    ~cEventsBenchWorld()
    {
        m_profile.reset();
        cProfile::clearValues();
        m_manager.reset();
        resetFileServices();
        clearEventDocuments();
        resetAchievementSettings();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    cEventsBenchWorld(const cEventsBenchWorld&) = delete;
    cEventsBenchWorld& operator=(const cEventsBenchWorld&) = delete;

    // Where the store's file lies on disk.
    std::string storePath() const { return m_folder + "/User/Bench/" + getEventStorageFileName(); }

  private:
    std::string m_folder;
    std::unique_ptr<cFileManager> m_manager;
    std::unique_ptr<cProfile> m_profile;

  public:
    cEventStorage store;
};

void EventStoreUpdateUnchanged(benchmark::State& state)
{
    cEventsBenchWorld world;
    for (auto _ : state)
        world.store.update(0.016f);
    state.counters["events"] = static_cast<double>(world.store.getEvents().size());
}
BENCHMARK(EventStoreUpdateUnchanged)->Unit(benchmark::kMicrosecond);

void EventStoreLookups(benchmark::State& state)
{
    cEventsBenchWorld world;
    const std::string name = getAchievementName(107);
    const std::string group = "g35";
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.store.findByUniqueName(name));
        benchmark::DoNotOptimize(world.store.getEventsByGroup(group).size());
    }
}
BENCHMARK(EventStoreLookups);

// The achievements views ask every event whether it is visible; each asks its
// group.
void EventStoreVisibilityOfAll(benchmark::State& state)
{
    cEventsBenchWorld world;
    for (auto _ : state) {
        int visible = 0;
        for (const auto& [id, event] : world.store.getEvents())
            visible += event->isVisible() ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(EventStoreVisibilityOfAll)->Unit(benchmark::kMicrosecond);

// Wall time, as a frame that changed something waits for it: the document
// composed and enciphered, written to a temporary file, synced, renamed over
// the old file, and the folder synced. The CPU column is the game's own share;
// the rest is the disk.
void EventStoreSave(benchmark::State& state)
{
    cEventsBenchWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.store.save());
    std::error_code error;
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(world.storePath(), error));
}
BENCHMARK(EventStoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
