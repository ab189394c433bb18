// Every name the shipped data gives that the game looks up among its own
// content finds it: the units a wave sends and a wagon carries, the
// projectiles of guns and cannons, the marks units leave, the towers and
// perk icons of the upgrade trees, the missions the settings, the lessons and
// the wave bar name, the castle upgrade one waits for, the elements a layout
// copies and the tab buttons its pages name, the achievements and pop-ups of
// the events and notifications, the products a buy button sells, and the
// message keys of posts, requests and skill texts. The game skips a name that
// finds nothing (some with one log line), so a slip in the data would take a
// piece away quietly; here it fails.
#include "support/tools/ContentLookups.h"

#include <gtest/gtest.h>

namespace
{

using namespace contenttest;

const sReference kGameNames[] = {
    // Units by their element in the units file: the waves' groups and the
    // wagon's load.
    {.files = ".*",
     .elements = ".*",
     .attributes = "enemy_id",
     .kind = eNames::Element,
     .inFile = "game/units.xml",
     .atLeast = 50},
    {.files = "game/units\\.xml",
     .elements = "troop_carrier",
     .attributes = "contain_id",
     .kind = eNames::Element,
     .inFile = "game/units.xml"},
    // A tower's gun or a unit's cannon fires the world's variant of its
    // projectile first.
    {.files = ".*",
     .elements = ".*",
     .attributes = "bullet_name",
     .kind = eNames::Element,
     .inFile = "game/bullets.xml",
     .atLeast = 20,
     .worldVariants = true},
    {.files = ".*",
     .elements = ".*",
     .attributes = "track_name",
     .kind = eNames::Element,
     .inFile = "game/dissolvings.xml",
     .atLeast = 7},
    // A node's tower is built from its look in the towers file and sold from
    // its button on the tower shop's page; the castle's own tower takes its
    // look from the castle's upgrades instead.
    {.files = "game/towers_hierarchy\\.xml",
     .elements = "tower|node",
     .attributes = "tower_name",
     .kind = eNames::Element,
     .inFile = "game/towers.xml",
     .underPath = "towers/*",
     .atLeast = 12,
     .except = "castle_tower"},
    {.files = "game/towers_hierarchy\\.xml",
     .elements = "tower|node",
     .attributes = "tower_name",
     .kind = eNames::Element,
     .inFile = "shop/tower_shop.xml",
     .underPath = "tower_shop/page_towers/pages/page/towers",
     .atLeast = 12,
     .except = "castle_tower"},
    {.files = "game/towers_hierarchy\\.xml",
     .elements = "tower|node",
     .attributes = "icon_name",
     .kind = eNames::Element,
     .inFile = "common/perks.xml",
     .underPath = "*",
     .keyAttribute = "name",
     .atLeast = 13},
    // Missions by name.
    {.files = "common/app_settings\\.xml",
     .elements = ".*",
     .attributes = "first_mission_name|mission_name_to_open_.*",
     .kind = eNames::Mission,
     .atLeast = 4},
    {.files = "game/tutorial\\.xml",
     .elements = ".*",
     .attributes = "mission|next_mission",
     .kind = eNames::Mission,
     .atLeast = 8},
    {.files = "game/wave_progress_bar_updater\\.xml",
     .elements = ".*",
     .attributes = "missions",
     .kind = eNames::Mission,
     .list = true},
    // A castle upgrade waits for the one of that type; none waits for none.
    {.files = "game/castle\\.xml",
     .elements = ".*",
     .attributes = "previous_upgrade",
     .kind = eNames::Element,
     .inFile = "game/castle.xml",
     .underPath = "description/*",
     .keyAttribute = "upgrade_type",
     .atLeast = 3,
     .emptyIsNone = true},
    // Layouts: the element a copy takes over, the tab button a page names.
    {.files = ".*",
     .elements = ".*",
     .attributes = "copy",
     .kind = eNames::CopySource,
     .atLeast = 4},
    {.files = ".*",
     .elements = ".*",
     .attributes = "trigger",
     .kind = eNames::Sibling,
     .atLeast = 6},
    // The achievement events every profile holds, the pop-ups that differ
    // from the default one.
    {.files = "game/default_events\\.xml",
     .elements = "achievement",
     .attributes = "name",
     .kind = eNames::Achievement,
     .atLeast = 100},
    {.files = "common/notifications\\.xml",
     .elements = ".*",
     .attributes = "name",
     .kind = eNames::Popup,
     .atLeast = 4},
    // Products by purchase key, anywhere but where they are listed, and the
    // payments group's pairs.
    {.files = "(?!common/purchases\\.xml$).*",
     .elements = ".*",
     .attributes = "purchase_key",
     .kind = eNames::Element,
     .inFile = "common/purchases.xml",
     .underPath = "payments/*",
     .keyAttribute = "purchase_key",
     .atLeast = 4},
    {.files = "common/purchases\\.xml",
     .elements = "pair",
     .attributes = "src|dst",
     .kind = eNames::Element,
     .inFile = "common/purchases.xml",
     .underPath = "payments/*",
     .keyAttribute = "purchase_key",
     .atLeast = 4},
    // Message keys: the tournament posts, the requests to friends, the skill
    // shop's next-level texts.
    {.files = ".*",
     .elements = "message",
     .attributes = "body|friend_body|general_body",
     .kind = eNames::TextKey,
     .atLeast = 6},
    {.files = "game/tournament_event_manager\\.xml",
     .elements = ".*",
     .attributes = "ask_for_help_message|invite_message|ask_for_open_mission",
     .kind = eNames::TextKey,
     .atLeast = 3},
    {.files = ".*",
     .elements = ".*",
     .attributes = "newx_level_decr",
     .kind = eNames::TextKey,
     .atLeast = 10},
};

TEST(ContentNameLookups, EveryNameTheGameLooksUpFindsItsPiece)
{
    EXPECT_EQ(unresolvedNames(cNameTables(), cShippedLayouts(), kGameNames), "");
}

// Every rule would catch a slip: its first name, misspelt, leads nowhere.
TEST(ContentNameLookups, EachRuleFailsOnAMisspeltName)
{
    EXPECT_EQ(misspeltNamesThatPass(cNameTables(), cShippedLayouts(), kGameNames), "");
}

// What the rules' kinds take for a name, beyond a misspelling: a list is held
// to each of its names, an empty value is none only where the rule says so,
// a copy's path is walked element by element (a bare file copies its root),
// and a tab's button must be another element beside the page.
TEST(ContentNameLookups, EachKindTellsANameThatLeadsNowhere)
{
    const cNameTables tables;
    const sReference missions{
        .files = "", .elements = "", .attributes = "", .kind = eNames::Mission, .list = true};
    const sReference upgrade{.files = "",
                             .elements = "",
                             .attributes = "",
                             .kind = eNames::Element,
                             .inFile = "game/castle.xml",
                             .underPath = "description/*",
                             .keyAttribute = "upgrade_type",
                             .emptyIsNone = true};
    const sReference bullet{.files = "",
                            .elements = "",
                            .attributes = "",
                            .kind = eNames::Element,
                            .inFile = "game/bullets.xml",
                            .worldVariants = true};
    const sReference copy{
        .files = "", .elements = "", .attributes = "", .kind = eNames::CopySource};
    const sReference key{.files = "", .elements = "", .attributes = "", .kind = eNames::TextKey};
    const sReference popup{.files = "", .elements = "", .attributes = "", .kind = eNames::Popup};
    const sReference achievement{
        .files = "", .elements = "", .attributes = "", .kind = eNames::Achievement};
    const struct {
        const sReference& reference;
        const char* value;
        bool leads;
    } cases[] = {
        {missions, "forest_2 winter_3", true},
        {missions, "forest_2 winter_4", false},
        {missions, "", false},
        {upgrade, "", true},
        {upgrade, "stockade", true},
        {upgrade, "tower_on_base_bonus", true},
        {upgrade, "stockades", false},
        {bullet, "stone", true},
        {bullet, "stone_snow", true},
        {bullet, "", false},
        {copy, "castle/castle_dialog.xml|castle_page/castle_page", true},
        {copy, "castle/castle_dialog.xml|castle_page\\magic_page", true},
        {copy, "castle/castle_dialog.xml|castle_page/castle", false},
        {copy, "castle/no_dialog.xml|castle_page", false},
        {copy, "castle/castle_dialog.xml|", true},
        {key, "invite_message", true},
        {key, "Invite_message", false},
        {popup, "NOTIFICATION_BUY_COINS", true},
        {popup, "MoneyCant", true},
        {popup, "NOTIFICATION_BUY_COIN", false},
        {achievement, "MoneyCant", true},
        {achievement, "NOTIFICATION_BUY_COINS", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolves(tables, c.reference, sNamed{.value = c.value}), c.leads) << c.value;

    // A tab page names a button beside it, never itself.
    const std::string text = "<tabs><button_ex tag='first'/><second trigger='second'/>"
                             "<third trigger='first'/></tabs>";
    const auto layout = parseXml({text.begin(), text.end()});
    const sReference tab{.files = "", .elements = "", .attributes = "", .kind = eNames::Sibling};
    const XmlNode& second = *layout->children[1];
    const XmlNode& third = *layout->children[2];
    EXPECT_FALSE(resolves(tables, tab, {"", &second, layout.get(), "trigger", "second"}));
    EXPECT_TRUE(resolves(tables, tab, {"", &third, layout.get(), "trigger", "first"}));
    EXPECT_FALSE(resolves(tables, tab, {"", &third, layout.get(), "trigger", "button_ex"}));
}

TEST(ContentNameLookups, AMisspeltNameHasALetterDoubledInItsLastName)
{
    const struct {
        const char* value;
        const char* slip;
    } cases[] = {
        {"goblin", "goblinn"},
        {"ui/cursor.png", "ui/cursorr.png"},
        {"UI\\Cursor.png", "UI\\Cursorr.png"},
        {"forest_2 forest_3", "forest_2 forest_33"},
        {"castle/castle_page.xml|castle_page", "castle/castle_page.xml|castle_pagee"},
        {"", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(misspelt(c.value), c.slip) << c.value;
}

} // namespace
