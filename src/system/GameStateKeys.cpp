// The game-state key registry. Keys are filled without printf: each "%d" or
// "%s" of a key takes the next argument as text, whatever its kind, so a key
// asked for with the wrong formatter never reads a missing argument, and the
// result is as long as it needs to be.
#include "system/GameStateKeys.h"

#include <array>
#include <map>

namespace
{

// The position of each text is its key id, so entries can only be appended and never reordered: id
// 1 reads "tower_%d_level_%d_sublevel". A list shorter than stateKeyCount would still compile,
// with the missing trailing entries null; a longer one would not.
constexpr std::array<const char*, stateKeyCount> keyTexts = {
    "first_time_game_started",
    "tower_%d_level_%d_sublevel",
    "mission_%s_state",
    "shop_last_opened_tower_upgrade",
    "mission_lives_start",
    "is_tip_%d_shown",
    "tutorial_complited",
    "mission_%s_stars",
    "mission_%s_score",
    "finish_missions_count",
    "buy_stars_count",
    "buy_coins_count",
    "purchase_count",
    "bonus_effective_defence_countdown",
    "is_active_effective_defence_action",
    "prev_mission",
    "continuos_defeat_count",
    "is_active_bonus_action",
    "bonus_action_countdown",
    "is_active_happy_hours_action",
    "happy_hours_action_countdown",
    "ads_disabled",
    "upgrades_count",
    "last_played_mission",
    "magic_%d_level",
    "castle_upgrade_%d_level",
    "tournament_score_for_send",
    "commanders_count",
    "commander_%d",
    "helped_friends",
    "time_of_help",
    "helped_friends_ids",
    "ask_open_mission_%s",
    "press_open_for_mission%s",
    "mission_with_help_friend",
    "helped_friends_ids_for_open_mission",
    "compensation_amount",
    "main_mission_complited",
    "show_glow_upgrade_tower_tab_%d",
    "show_glow_upgrade_tower_bay",
    "upgrade_tower_effect_unlock_%d",
    "show_tool_tip_for_magic_%d",
    "last_show_page_in_mission_selector",
    "is_first_created_tower_%d",
    "start_game_from_briefing",
    "count_win_in_world_%s",
    "main_mission_opened",
    "is_active_gold_mine_action",
    "gold_mine_bonus_action_countdown",
    "was_action_dialog_show_after_start_actions_level",
    "was_happy_days_action_dls_show_after_%s",
    "happy_hours_bonus_type",
    "happy_hours_bonus_subtype",
    "was_start_happy_haurs_after_%s",
    "count_press_on_next_wave_button",
    "save_version",
    "last_play_day",
    "day_per_day_playing",
    "devolvation_donde",
    "prev_tournament_id",
    "currnet_tournament_id",
    "rewarded_for_login",
    "max_tournament_scores",
    "is_need_tournament_friends_award_give",
    "is_need_tournament_general_award_give",
    "is_need_open_new_tournament_dlg",
    "prev_tournament_friend_place_for_lead_dlg",
    "prev_tournament_general_place_for_lead_dlg",
    "prev_tournament_place_in_friend_rating",
    "prev_tournament_place_in_general_rating",
    "mission_to_open_tournamnet",
    "count_killed_enemies_in_tournamnet",
    "login_client_user_id",
    "coins_for_invited_friend",
    "invited_friends",
    "count_happy_hours_purchases",
    "was_open_update_1_3",
    "was_castle_and_magic_tab_open",
    "is_open_gate_in_prev_time_for_%s",
    "is_first_update_gate_for_%s",
    "count_launch_tournament",
    "was_finish_game_dialog_open",
};

// Maps each id to a pointer into keyTexts and owns no text. It stays empty until buildStateKeys
// runs, which getStateKey does on first use.
std::map<int, const char*> stateKeyRegistry;

} // namespace

// Copies the format one character at a time. A '%' followed by 'd' or 's' takes the next argument;
// any other character after '%' is written alone, so "%%" gives "%". For example
// "tower_%d_level_%d_sublevel" with {"3", "1"} gives "tower_3_level_1_sublevel".
// "mission_%s_stars" with no argument gives "mission__stars", and extra arguments are never read.
std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    out.reserve(format.size() + 32);
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A '%' that ends the format has no kind after it and is kept as it is.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        // The pre-increment moves past the kind, so the loop does not copy it a second time.
        const char kind = format[++i];
        if (kind == 'd' || kind == 's') {
            if (next != arguments.end())
                out += *next++;
        } else {
            out += kind;
        }
    }
    return out;
}

void buildStateKeys()
{
    // emplace never overwrites an existing id, so a rebuild could not restore the texts without
    // clearing first.
    stateKeyRegistry.clear();
    for (int id = 0; id < stateKeyCount; ++id)
        stateKeyRegistry.emplace(id, keyTexts[static_cast<size_t>(id)]);
}

std::size_t getStateKeyRegistrySize()
{
    return stateKeyRegistry.size();
}

const char* getStateKey(int id)
{
    if (stateKeyRegistry.empty())
        buildStateKeys();
    // The unsigned cast also sends negative ids past the limit: -1 becomes the largest unsigned
    // value and gets null.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(stateKeyCount))
        return nullptr;
    return stateKeyRegistry[id];
}

std::string formatStateKeyInt(int id, int value)
{
    const char* format = getStateKey(id);
    // For example kMagicLevel (24) with 3 gives "magic_3_level"; an id out of range gives an empty
    // string.
    return format != nullptr ? fillFormat(format, {std::to_string(value)}) : std::string();
}

std::string formatStateKeyIntInt(int id, int first, int second)
{
    const char* format = getStateKey(id);
    // kTowerLevelSublevel (1) with 2 and 5 gives "tower_2_level_5_sublevel", because the first
    // number fills the first placeholder.
    return format != nullptr ? fillFormat(format, {std::to_string(first), std::to_string(second)})
                             : std::string();
}

std::string formatStateKeyString(int id, const std::string& text)
{
    const char* format = getStateKey(id);
    return format != nullptr ? fillFormat(format, {text}) : std::string();
}
