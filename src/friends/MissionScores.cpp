// The friends' mission scores; see MissionScores.h.
#include "friends/MissionScores.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "friends/NetworkService.h"
#include "friends/PlayerUser.h"
#include "friends/ScoreOperations.h"
#include "friends/SocialComponent.h"
#include "friends/SocialEvents.h"
#include "game/EndMission.h"
#include "game/Game.h"
#include "interfaces/IEngine.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace
{

// The profile's best score of the mission from the game state; 0 without a game state or a stored
// value.
int storedBestScore(const std::string& mission)
{
    if (g_gameState == nullptr)
        return 0;
    return g_gameState->getInt(formatStateKeyString(kMissionScore, mission).c_str(), 0);
}

bool scoreRowBefore(const sUserScore& a, const sUserScore& b)
{
    // Example: (A,50), (B,70), (C,50) sorts as B, A, C. Only the uid breaks ties, not the kind.
    if (a.score != b.score)
        return a.score > b.score;
    return a.user.uid < b.user.uid;
}

// A table holding the player alone, with the profile's best score.
tUserScoreRows& createMissionScores(const std::string& mission)
{
    auto& tables = friendsMissionScores();
    const auto found = tables.find(mission);
    // An existing table is returned untouched, its request state left as it is.
    if (found != tables.end()) {
        Engine::debugPrint("scores already exist");
        return found->second;
    }
    Engine::debugPrint("SCORES:creating scores for mission %s", mission.c_str());
    tUserScoreRows& rows = tables[mission];
    rows.push_back({getPlayerUser(), storedBestScore(mission)});
    // A new table always starts unrequested, so the next getMissionScores may start its refresh.
    missionScoreRequestState(mission) = kScoresNotRequested;
    return rows;
}

// The users a reply may name: the player and the component's friends. Unknown
// uids are skipped rather than added, so a reply cannot grow the friends list.
tUserScoreRows rowsOfPairs(const tFuidToScorePairs& pairs)
{
    tUserScoreRows rows;
    FacebookComponent* component = getFacebookComponent();
    // Without the social component no pair is kept and the merge adds nothing.
    if (component == nullptr)
        return rows;
    // Keys view the uid strings of the component's own records, so the friends list must not
    // change while this runs.
    std::unordered_map<std::string_view, const sSocialUser*> known;
    known.reserve(component->getFriends().size() + 1);
    for (const sSocialUser& user : component->getFriends())
        known.emplace(user.uid, &user);
    // The player's own record wins over a friend of the same uid.
    known[component->getPlayer().uid] = &component->getPlayer();
    rows.reserve(pairs.size());
    for (const auto& [uid, score] : pairs) {
        const auto found = known.find(uid);
        // Only users of the network kind are kept, so a player record of another kind is skipped
        // too.
        if (found == known.end() || found->second->kind != kSocialUserNetwork) {
            Engine::debugPrint("not facebook user in tFuidToScorePairs");
            continue;
        }
        rows.push_back({*found->second, score});
    }
    return rows;
}

// While the mission is being played, the player's row holds at least the
// battle's score. A tournament battle fought on the mission's field scores for
// the tournament only.
void raiseToBattleScore(const std::string& mission, tUserScoreRows& rows)
{
    cGame* game = cGame::get();
    // Leaves the rows alone without a game or game state, outside battle mode, or while another
    // mission is played.
    if (game == nullptr || g_gameMode != kGameModeBattle || g_gameState == nullptr ||
        g_gameState->getMissionName() != mission || g_gameState->isTournamentBattle())
        return;
    const int place = findMyPlace(rows);
    if (place < 0)
        return;
    const int battleScore = truncateScore(game->getScore());
    // Only raises: a server score above the battle's stays, and the sort puts the raised row back
    // into order.
    if (battleScore > rows[size_t(place)].score) {
        rows[size_t(place)].score = battleScore;
        sortScores(rows);
    }
}

} // namespace

std::map<std::string, tUserScoreRows>& friendsMissionScores()
{
    static std::map<std::string, tUserScoreRows> tables;
    return tables;
}

std::map<std::string, int>& missionScoreRequestStates()
{
    static std::map<std::string, int> states;
    return states;
}

int& missionScoreRequestState(const std::string& mission)
{
    // Indexing inserts an unknown mission with 0, which is kScoresNotRequested.
    return missionScoreRequestStates()[mission];
}

void clearMissionScores()
{
    friendsMissionScores().clear();
    missionScoreRequestStates().clear();
}

bool isSameUser(const sSocialUser& a, const sSocialUser& b)
{
    return a.kind == b.kind && a.uid == b.uid;
}

void sortScores(tUserScoreRows& rows)
{
    std::stable_sort(rows.begin(), rows.end(), scoreRowBefore);
}

void sortScores(tFuidToScorePairs& pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        // The same order as the rows: score descending, then uid ascending.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
}

void mergeScoreRows(tUserScoreRows& table, const tUserScoreRows& fresh)
{
    tUserScoreRows merged;
    // Merged can never hold more rows than both inputs together, so with this capacity no
    // push_back reallocates.
    merged.reserve(fresh.size() + table.size());
    // Rows by uid; a uid may stand for users of different kinds.
    std::unordered_multimap<std::string_view, size_t> byUid;
    byUid.reserve(fresh.size() + table.size());
    // Matches on uid and kind, the same test as isSameUser.
    const auto findRow = [&merged, &byUid](const sSocialUser& user) -> sUserScore* {
        const auto [first, last] = byUid.equal_range(user.uid);
        for (auto it = first; it != last; ++it)
            if (merged[it->second].user.kind == user.kind)
                return &merged[it->second];
        return nullptr;
    };
    const auto add = [&](const sUserScore& row) {
        if (sUserScore* same = findRow(row.user)) {
            // The user record added first stays; only the score can rise. Duplicates inside fresh
            // collapse the same way.
            same->score = std::max(same->score, row.score);
            return;
        }
        merged.push_back(row);
        // The key views the merged row's own text: reserve keeps it in place.
        byUid.emplace(merged.back().user.uid, merged.size() - 1);
    };
    // Fresh rows go first, so a user in both keeps the fresh record. Example: table (me,40),(F,30)
    // and fresh (F,55),(G,10) give F 55, me 40, G 10.
    for (const sUserScore& row : fresh)
        add(row);
    for (const sUserScore& row : table)
        add(row);
    sortScores(merged);
    table = std::move(merged);
}

int findMyPlace(const tUserScoreRows& rows)
{
    const sSocialUser& me = getPlayerUser();
    // The first row matching by kind and uid wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (isSameUser(rows[i].user, me))
            return static_cast<int>(i);
    Engine::debugPrint("can't find my place");
    return -1;
}

tUserScoreRows& getMissionScores(const std::string& mission)
{
    auto& tables = friendsMissionScores();
    auto found = tables.find(mission);
    // A missing table is made here, so the reference is always valid.
    tUserScoreRows& rows = found != tables.end() ? found->second : createMissionScores(mission);
    FacebookComponent* component = getFacebookComponent();
    // Only an unrequested state starts a refresh; requested and received both wait for
    // resetScoreStatuses. A zero update time means the friends list was never fetched.
    if (missionScoreRequestState(mission) == kScoresNotRequested && component != nullptr &&
        component->getFriendsUpdateTime() != 0)
        requestMissionScoresUpdate(mission);
    return rows;
}

int getMyScore(const std::string& mission)
{
    const auto& tables = friendsMissionScores();
    const auto found = tables.find(mission);
    const int place = found != tables.end() ? findMyPlace(found->second) : -1;
    // found is read only when place is at least 0, which needs the table to exist.
    return place >= 0 ? found->second[size_t(place)].score : 0;
}

void setMyScore(const std::string& mission, int score)
{
    auto& tables = friendsMissionScores();
    const auto found = tables.find(mission);
    const int place = found != tables.end() ? findMyPlace(found->second) : -1;
    if (place < 0)
        return;
    // Set as given, even lower than before, unlike the battle raise.
    found->second[size_t(place)].score = score;
    sortScores(found->second);
}

void requestMissionScoresUpdate(const std::string& mission)
{
    auto operation = std::make_unique<cUpdateFriendMissionScoreOperation>(mission);
    // The operation owns the processor and deletes it with itself.
    operation->setDataProcessor(new cUpdateFriendMissionScoreProcessor());
    // Marked requested before queuing, so calls of getMissionScores meanwhile start no second
    // refresh.
    missionScoreRequestState(mission) = kScoresRequested;
    Engine::debugPrint("SCORES:request for update scores in mission %s", mission.c_str());
    // The queue takes ownership from here.
    enqueueOperation(operation.release());
}

void updateMissionScores(const std::string& mission, const tFuidToScorePairs& pairs)
{
    Engine::debugPrint("SCORES:updating mission scores. mission %s", mission.c_str());
    tUserScoreRows fresh = rowsOfPairs(pairs);
    sortScores(fresh);
    auto& tables = friendsMissionScores();
    const auto found = tables.find(mission);
    tUserScoreRows& rows = found != tables.end() ? found->second : createMissionScores(mission);
    // The table is also made here when the reply comes for a mission never shown.
    mergeScoreRows(rows, fresh);
    // Received even when no pair matched, so no new refresh starts until a reset.
    missionScoreRequestState(mission) = kScoresReceived;
    // After the merge, so a stale server score cannot undercut the battle in progress.
    raiseToBattleScore(mission, rows);
    // Sent after every merge, also one that changed nothing.
    Social::Scores::cMissionScoresEvent(mission).send();
}

void replaceUnloggedPlayer()
{
    if (!isPlayerLoggedIn()) {
        Engine::debugPrint("not logined");
        return;
    }
    Engine::debugPrint("SCORES:remove UNLOGGED_PLAYER with real player info");
    FacebookComponent* component = getFacebookComponent();
    if (component == nullptr)
        return;
    for (auto& [mission, rows] : friendsMissionScores()) {
        // Only the first local-player row of each table is replaced; its score stays.
        const auto local = std::find_if(rows.begin(), rows.end(), [](const sUserScore& row) {
            return row.user.kind == kSocialUserLocalPlayer;
        });
        if (local != rows.end())
            local->user = component->getPlayer();
    }
}

void resetScoreStatuses()
{
    Engine::debugPrint("SCORES: resetScoreStatuses");
    // The tables are kept; only their states return to unrequested.
    for (auto& [mission, state] : missionScoreRequestStates())
        state = kScoresNotRequested;
}

void sendMissionScore()
{
    if (!isPlayerLoggedIn() || g_gameState == nullptr)
        return;
    if (g_gameState->isTournamentBattle()) {
        Engine::debugPrint("trying update mission score on tournament");
        return;
    }
    const std::string mission = g_gameState->getMissionName();
    // The stored best score, not the battle's current score, is sent.
    const int score = storedBestScore(mission);
    Engine::debugPrint("SCORES:sending score %d for mission %s", score, mission.c_str());
    // Without an engine (tools, tests) the transfer itself finds out.
    Engine::iEngine* engine = Engine::iEngine::instance();
    // With the network known to be down nothing is queued, and nothing retries here.
    if (engine == nullptr || engine->isNetworkAvailable())
        enqueueOperation(new cSendPlayerScoreOperation(mission, score));
}

void requestLastMissions()
{
    Engine::debugPrint("SCORES:requestLastMissions");
    iNetworkService* service = iNetworkService::instance();
    FacebookComponent* social = getFacebookComponent();
    if (service == nullptr || !isPlayerLoggedIn() || social == nullptr)
        return;
    // A missing component or one of another type gives null and ends the request.
    auto* tournament =
        dynamic_cast<iTournamentComponent*>(service->getComponent(tournamentServiceKey));
    if (tournament == nullptr)
        return;
    // Friends' uids in the component's order.
    std::vector<std::string> uids;
    uids.reserve(social->getFriends().size());
    for (const sSocialUser& user : social->getFriends())
        uids.push_back(user.uid);
    tournament->requestProgress(kFriendsProgressKey, std::move(uids));
}

void sendPlayerProgress()
{
    // Only a logged-in player has a uid of the social network to report under.
    if (!isPlayerLoggedIn() || g_gameState == nullptr)
        return;
    // The game-state integer under that key, 0 when unset.
    const int opened = g_gameState->getInt(getStateKey(kMainMissionOpened), 0);
    iNetworkService* service = iNetworkService::instance();
    auto* tournament =
        service != nullptr
            ? dynamic_cast<iTournamentComponent*>(service->getComponent(tournamentServiceKey))
            : nullptr;
    if (tournament != nullptr)
        tournament->sendProgress(kFriendsProgressKey, getPlayerUser().uid, opened);
}

void cUpdateFriendMissionScoreProcessor::process(cOperation* operation)
{
    auto* refresh = dynamic_cast<cUpdateFriendMissionScoreOperation*>(operation);
    // Other operation types and any status but done are ignored, so a failed refresh leaves the
    // table and its requested state as they are.
    if (refresh == nullptr || refresh->getStatus() != kOperationDone)
        return;
    updateMissionScores(refresh->getMission(), refresh->getScores());
}
