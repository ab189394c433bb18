// The network plumbing's costs: the per-frame poll of the score client, the
// network registry and the socket transport when none has anything to do, and
// building the profile backup's blob (records, zlib at level 9, SHA-1) from a
// profile of 2,000 values and an event store of 300 events on the main thread.
#include "Profile.h"
#include "ProfileBenchWorld.h"
#include "friends/HttpNetworkService.h"
#include "friends/SavedProfile.h"
#include "friends/ServerScore.h"
#include "interfaces/IFile.h"
#include "interfaces/IFileManager.h"
#include "net/SockTransition.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Engine;

namespace
{

void BM_NetworkIdleFrame(benchmark::State& state)
{
    // No score server set: the client holds no transport, as shipped.
    cServerScore score;
    cHttpNetworkService registry("http://127.0.0.1:9");
    cSockTransition sockets;
    sockets.setServer("127.0.0.1", 9);
    sockets.setEnabled(true);
    for (auto _ : state) {
        score.update();
        registry.update();
        sockets.update(0.016f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NetworkIdleFrame);

void BM_ProfileBackupBlob(benchmark::State& state)
{
    cProfileBenchWorld world;
    cProfile profile("Player");
    for (int i = 0; i < 2000; ++i)
        profileValueMaps.ints["mission_" + std::to_string(i) + "_score"] = i * 37;
    profile.save();
    std::string events = "<events>\n";
    for (int i = 0; i < 300; ++i)
        events += "  <event id=\"" + std::to_string(i) + "\" name=\"tower_built_" +
                  std::to_string(i % 17) + "\" count=\"" + std::to_string(i * 3) + "\"/>\n";
    events += "</events>\n";
    const std::string eventFile = "player_event_storage.xml";
    if (auto file = iFileManager::instance()->openCryptFile(eventFile, true))
        file->write(events.data(), static_cast<int>(events.size()));
    size_t bytes = 0;
    for (auto _ : state) {
        const diz::cSavedProfile saved({profile.getFilePath(), eventFile});
        const sSavedProfileData data = saved.getData();
        bytes = data.data.size();
        benchmark::DoNotOptimize(data.hash.data());
    }
    state.counters["blob_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileBackupBlob)->Unit(benchmark::kMillisecond);

} // namespace
