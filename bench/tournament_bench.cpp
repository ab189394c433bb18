// The tournament manager's per-frame cost while nothing is due: the two poll
// timers, the components' readiness and login, and the running tournament's
// countdown read from the clock; in a battle only the timers. Both allocate
// nothing. And the world rating tab filled anew with 100 rows of the shipped
// row layout (fonts and atlas textures of the build's data folder) with their
// awards, as each answer of the service does (goal: at most 2 ms).
#include "BenchHeap.h"
#include "BenchSupport.h"
#include "FileWorldBenchSupport.h"
#include "support/BuildPaths.h"

#include "common/GameModes.h"
#include "common/gfxSpriteResources.h"
#include "logic/EngineResources.h"
#include "tournament/GeneralTournamentTab.h"
#include "tournament/ResultTournamentDialog.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentService.h"
#include "ui/guiList.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

namespace
{

class cIdleRequests : public iTournamentRequests
{
  public:
    bool isReady() override { return true; }
    void requestFriendsScores(const std::string&, int32_t) override {}
    void sendScore(const std::string&, int32_t) override {}
    void requestTournamentInfo() override {}
    void requestGeneralRatingPage(int32_t, int32_t, int32_t) override {}
    void requestPlayerNeighbours(const std::string&, int32_t, int32_t, int32_t) override {}
};

class cUsableLogin : public iTournamentLogin
{
  public:
    bool isReady() override { return true; }
    int32_t getState() override { return 1; }
};

void runIdleUpdates(benchmark::State& state, int mode)
{
    cIdleRequests requests;
    cUsableLogin login;
    cTournamentManager manager(&requests, &login);
    sTournamentInfo info;
    info.tournamentId = 7;
    info.running = true;
    info.secondsLeft = 86400.0f;
    info.pollSeconds = 86400.0f;
    info.runningPollSeconds = 86400.0f;
    manager.applyTournamentInfo(info);
    // While the tournament runs, timer A holds the poll off for a day.
    manager.update(0.0f);
    const int savedMode = g_gameMode;
    g_gameMode = mode;
    const uint64_t heapBefore = benchheap::heapCalls();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.update(1.0e-6f));
    state.counters["allocations"] = static_cast<double>(benchheap::heapCalls() - heapBefore);
    state.counters["requests"] = static_cast<double>(manager.getRequestCount());
    g_gameMode = savedMode;
}

void BM_TournamentManagerIdleUpdate(benchmark::State& state)
{
    runIdleUpdates(state, kGameModeMissionSelection);
}
BENCHMARK(BM_TournamentManagerIdleUpdate);

void BM_TournamentManagerIdleUpdateInBattle(benchmark::State& state)
{
    runIdleUpdates(state, kGameModeBattle);
}
BENCHMARK(BM_TournamentManagerIdleUpdateInBattle);

// The world tab's own element: its list, as the result dialog has it.
const char* const kRatingTab = R"(<global_rating_tab position="0 0" size="440 400" hotspot="0 0">
    <list tag="friend_list" position="20 94" extents="400 298" item_offset="60" vertical="1">
    <slider><button vertical="1" length="280" position="404 10" min="0" max="1">
    <out texture="ui/slider_knob.png" rect="0 0 36 36" hotspot="18 18"/></button></slider>
    </list></global_rating_tab>)";

// One answer's work: the old rows go, the new ones come.
[[gnu::noinline]] void refillRatingRows(cGeneralTournamentTab& tab, guiList& list,
                                        const std::deque<sRatingEntry>& entries,
                                        const std::vector<sSocialUser>& users)
{
    list.clearItems();
    tab.fillRatingRows(entries, users, 1000, false, false);
}

void BM_FillHundredRatingRows(benchmark::State& state)
{
    cHeadlessRenderer screen;
    cBenchFileWorld files("zd-rating-rows-bench");
    files.open(zdtest::binaryDir());
    Engine::connectEngineResources();
    connectSpriteTextures();
    registerGuiWidgets();
    cTournamentManager manager(nullptr, nullptr);
    sTournamentInfo info;
    info.tournamentId = 7;
    info.running = true;
    info.secondsLeft = 600.0f;
    info.awards.generalPlaces = {{0, {500, 10}}, {1, {250, 5}}, {2, {100, 3}}};
    info.awards.percents = {{0.0f, 10.0f, 50, 2}, {10.0f, 50.0f, 20, 1}};
    manager.applyTournamentInfo(info);
    {
        const Engine::cXML layout(kRatingTab, std::char_traits<char>::length(kRatingTab));
        cGeneralTournamentTab tab(1, cResultTournamentDialog::kGlobalTabPath);
        tab.load(&layout);
        auto* list = dynamic_cast<guiList*>(tab.getChild("friend_list"));
        std::deque<sRatingEntry> entries;
        std::vector<sSocialUser> users;
        for (int i = 0; i < 100; ++i) {
            const std::string uid = "user" + std::to_string(i);
            entries.push_back({100000 - 37 * i, uid, i});
            users.emplace_back(kSocialUserNetwork, uid, "Player " + std::to_string(i), "", "");
        }
        // The dialog's other widgets hold the atlas pages and fonts meanwhile.
        tab.fillRatingRows(entries, users, 1000, false, false);
        std::vector<guiObject*> held(list->getItems());
        for (guiObject* row : held)
            list->removeItem(row);
        for (auto _ : state)
            refillRatingRows(tab, *list, entries, users);
        state.counters["rows"] = static_cast<double>(list->getItems().size());
        for (guiObject* row : held)
            delete row;
    }
    disconnectSpriteTextures();
    Engine::disconnectEngineResources();
}
BENCHMARK(BM_FillHundredRatingRows)->Unit(benchmark::kMicrosecond);

} // namespace
