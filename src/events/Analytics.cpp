// The analytics reporters. Names with placeholders are filled as text, never
// through printf, so a long upgrade or mission name is sent whole.
#include "events/Analytics.h"

#include "ReportSystem.h"
#include "events/EventInfo.h"
#include "events/EventStorage.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <array>

namespace
{

// Indexed by the event numbers below and by getAnalyticsEventName, so position is the event's
// number: an entry inserted or removed shifts every later index. The array type fixes the count at
// analyticsEventCount (81, indices 0 to 80). Entries with %d or %s are formats that fillFormat
// fills before sending; they are never sent as they stand.
constexpr std::array<const char*, analyticsEventCount> eventNames = {
    "buy_supply",
    "buy_upgrade_%d_%s",
    "heroes_count",
    "play_%s_%s",
    "tap_invite",
    "buy_castle_upgrade",
    "castle_upgrade_%s",
    "buy_magic_upgrade",
    "magic_upgrade_%s",
    "show_mainmenu",
    "show_options",
    "show_moregames",
    "show_credits",
    "show_message_center",
    "show_awards",
    "mail_subscribe",
    "mail_tellafriend",
    "mail_support",
    "tap_restart_game",
    "login_facebook",
    "post_facebook",
    "login_twitter",
    "post_twitter",
    "tap_link_in_moregames",
    "tap_action_in_message_center",
    "show_bank",
    "show_shop",
    "show_castle_and_magic_shop",
    "show_commanders_shop",
    "purchase_first",
    "PURCHASE",
    "use_supply_%s",
    "reset_magic_cooldown_%s",
    "tap_ratenow",
    "show_ratenow",
    "buy_upgrade",
    "upgrade_count",
    "unlock_award",
    "play_mission",
    "start_game_action",
    "unlock_world",
    "tap_post_facebook_result_mission",
    "tap_post_twitter_result_mission",
    "use_get_free",
    "hack_detected",
    "tap_tournament_in_mainmenu",
    "tournament_length",
    "tournament_repair_money",
    "tournament_supply_%s",
    "tournament_restart",
    "tournament_place",
    "tournament_friends_delta",
    "tournament_tap_money%d_convert",
    "tournament_tap_live%d_convert",
    "tournament_tap_buy_package%d_stars",
    "invite_friends",
    "buy_bot",
    "commander_level",
    "commanders_total",
    "skill",
    "skill_%s_%s",
    "unlock_ability",
    "upgrade_on_field",
    "build_tower",
    "go_to_batle",
    "tap_button",
    "tutorial_step",
    "level_result",
    "level_fail_result",
    "level_not_gold_result",
    "level_gold_result",
    "unlock_mission",
    "gold_level_with_coins_help",
    "gold_level_without_coins_help",
    "buy_health",
    "show_add_health_btn",
    "on_press_health_btn",
    "tap_load_profile_backup",
    "verified_payment",
    "play_tournament",
    "complete_tournament_game",
};

// The indices into eventNames of the events this file sends itself. Each value must stay equal to
// its entry's position; for example, 38 is "play_mission" and 60 is "skill_%s_%s".
enum eEvent : int {
    kBuyUpgradeOf = 1,
    kPlayWorldMission = 3,
    kBuyCastleUpgrade = 5,
    kCastleUpgradeOf = 6,
    kBuyMagicUpgrade = 7,
    kMagicUpgradeOf = 8,
    kMailSubscribe = 15,
    kMailTellAFriend = 16,
    kMailSupport = 17,
    kBuyUpgrade = 35,
    kUpgradeCount = 36,
    kPlayMission = 38,
    kSkill = 59,
    kSkillOf = 60,
};

// The kind last passed to setWhereisContext. With 0 (the start value) or any kind other than 1 to
// 3, getWhereisText answers "Unknown".
int whereisKind = 0;

// Turns a null name into an empty one, so string building and the report parameters never receive
// a null pointer.
const char* textOf(const char* text)
{
    return text != nullptr ? text : "";
}

Engine::cReportSystem* reports()
{
    return Engine::g_reportSystem;
}

// Completes the stored event with this unique name. Nothing happens when the store does not exist
// or holds no such event.
void completeStoredEvent(const char* uniqueName)
{
    cEventStorage* events = cEventStorage::instance();
    if (events == nullptr)
        return;
    if (cEventInfo* event = events->findByUniqueName(uniqueName))
        event->complete(true);
}

// An upgrade purchase: the plain event with the upgrade and its level, then
// the event named after the upgrade.
void reportUpgrade(int plainEvent, int namedEvent, const char* upgrade, int newLevel)
{
    // Without a report system nothing is sent. The level text is made once and used by both
    // events.
    Engine::cReportSystem* system = reports();
    if (system == nullptr)
        return;
    const std::string level = std::to_string(newLevel);
    // The parameters come as name and value pairs, closed by a null.
    system->logEventWithParams(eventNames[plainEvent], "upgrade", textOf(upgrade), "new_level",
                               level.c_str(), nullptr);
    const std::string named = fillFormat(eventNames[namedEvent], {textOf(upgrade)});
    system->logEventWithParams(named.c_str(), "new_level", level.c_str(), nullptr);
}

} // namespace

// The cast to unsigned turns a negative index into a value far above the count, so one comparison
// rejects both ends: -1 and 81 give null, and 0 to 80 give a name.
const char* getAnalyticsEventName(int index)
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(analyticsEventCount))
        return nullptr;
    return eventNames[static_cast<size_t>(index)];
}

void reportSkillPurchase(const char* ability, const char* specialization, const char* method,
                         int level)
{
    // Sends the plain "skill" event with four parameters, then the event named after
    // specialization and ability, which carries only the level. Without a report system neither is
    // sent.
    Engine::cReportSystem* system = reports();
    if (system == nullptr)
        return;
    const std::string levelText = std::to_string(level);
    system->logEventWithParams(eventNames[kSkill], "ability", textOf(ability), "specialization",
                               textOf(specialization), "level", levelText.c_str(), "method",
                               textOf(method), nullptr);
    const std::string named =
        fillFormat(eventNames[kSkillOf], {textOf(specialization), textOf(ability)});
    system->logEventWithParams(named.c_str(), "level", levelText.c_str(), nullptr);
}

// Castle and magic purchases differ only in their pair of events: 5 and 6, or 7 and 8.
void reportCastleUpgrade(const char* upgrade, int newLevel)
{
    reportUpgrade(kBuyCastleUpgrade, kCastleUpgradeOf, upgrade, newLevel);
}

void reportMagicUpgrade(const char* upgrade, int newLevel)
{
    reportUpgrade(kBuyMagicUpgrade, kMagicUpgradeOf, upgrade, newLevel);
}

// The count of upgrades is kept whether or not anything reports it.
void reportTowerUpgrade(int tower, const char* upgrade, int subLevel)
{
    // The stored count is raised before the report system is checked, and it is read back after
    // the increment, so the first upgrade reports 1. Without a game state, the count sent is 0.
    int count = 0;
    if (g_gameState != nullptr) {
        g_gameState->addInt(getStateKey(kUpgradesCount), 1);
        count = g_gameState->getInt(getStateKey(kUpgradesCount), 0);
    }
    Engine::cReportSystem* system = reports();
    if (system == nullptr)
        return;
    const std::string towerText = std::to_string(tower);
    const std::string subLevelText = std::to_string(subLevel);
    // Joins tower, upgrade and sub-level with underscores: tower 2, upgrade "fire" and sub-level 3
    // give "_2_fire_3". A null upgrade leaves its place empty, giving "_2__3".
    const std::string id = "_" + towerText + "_" + textOf(upgrade) + "_" + subLevelText;
    system->logEventWithParams(eventNames[kBuyUpgrade], "upgrade_id", id.c_str(), nullptr);
    // The tower number goes in as text, already converted, together with the upgrade name.
    const std::string named = fillFormat(eventNames[kBuyUpgradeOf], {towerText, textOf(upgrade)});
    system->logEventWithParams(named.c_str(), "sub_level", subLevelText.c_str(), nullptr);
    const std::string countText = std::to_string(count);
    system->logEventWithParams(eventNames[kUpgradeCount], "count", countText.c_str(), nullptr);
}

void reportPlayMission()
{
    Engine::cReportSystem* system = reports();
    if (system == nullptr)
        return;
    // World and mission names are taken once, so both events carry the same pair.
    const std::string world = getCurrentWorldType().name;
    const std::string mission = getCurrentMissionName();
    system->logEventWithParams(eventNames[kPlayMission], "world", world.c_str(), "mission",
                               mission.c_str(), nullptr);
    system->logEvent(fillFormat(eventNames[kPlayWorldMission], {world, mission}).c_str());
}

// The second argument is ignored; only the kind is kept.
void setWhereisContext(int kind, int)
{
    whereisKind = kind;
}

std::string getWhereisText()
{
    // Each case builds its text from the state at the time of the call. Kind 1 with 4 finished
    // missions gives "Shop_4". Kind 2 joins the mission name and the current wave index. Kind 3
    // prefixes the mission name with "shop_after_".
    switch (whereisKind) {
    case 1:
        return "Shop_" +
               std::to_string(g_gameState != nullptr
                                  ? g_gameState->getInt(getStateKey(kFinishMissionsCount), 0)
                                  : 0);
    case 2:
        return "wave_" + getCurrentMissionName() + "_" +
               std::to_string(g_gameState != nullptr ? g_gameState->getWaveIndex() : 0);
    case 3:
        return "shop_after_" + getCurrentMissionName();
    default:
        return "Unknown";
    }
}

// A sent mail completes the offer that asked for it, reported or not.
void onMailResult(int status, int kind)
{
    // Only status 2 counts; any other status neither reports nor completes anything.
    if (status != 2)
        return;
    // The report is skipped when there is no report system, but the stored offer below is still
    // completed.
    const auto report = [](int event) {
        if (Engine::cReportSystem* system = reports())
            system->logEvent(eventNames[static_cast<size_t>(event)]);
    };
    switch (kind) {
    case 1:
        report(kMailSubscribe);
        completeStoredEvent("subscribe");
        break;
    case 2:
        report(kMailTellAFriend);
        completeStoredEvent("tellafriend");
        break;
    // Support mail has no stored event, so it is only reported. Unknown kinds do nothing.
    case 3:
        report(kMailSupport);
        break;
    default:
        break;
    }
}
