// The stars shop's tower lessons, one per tower kind: a lesson that can start
// reaches its "open_tower_page" step once the player sees its kind's page,
// and is complete once the player buys a level there, not before.
#pragma once

namespace towerShopLessons
{

// Set once the buy button's first nudge was pressed.
constexpr const char* kBuyNudgeKey = "show_glow_upgrade_tower_bay";
// The step a lesson reaches when its kind's page is on screen.
constexpr int kPageOpenStep = 1;

// The page of this tower kind is on screen.
void onPageShown(int towerType);
// The player bought a level of this tower kind.
void onLevelBought(int towerType);
// The buy button's first nudge (its glow and hint) waits for a press the
// player can make.
bool isBuyNudgePending();

} // namespace towerShopLessons
