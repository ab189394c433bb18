// What the game reports to the analytics service: one fixed table of event
// names, the reporters of purchases, upgrades and mission starts, the
// "whereis" context sent with some events, and the mail-result handler.
// Everything goes through the engine's report system, which also writes each
// event to the trace.
#pragma once

#include <string>

constexpr int analyticsEventCount = 81;

// The event name (a format for names with placeholders) by index; null
// outside 0-80.
const char* getAnalyticsEventName(int index);

void reportSkillPurchase(const char* ability, const char* specialization, const char* method,
                         int level);
void reportCastleUpgrade(const char* upgrade, int newLevel);
void reportMagicUpgrade(const char* upgrade, int newLevel);
void reportTowerUpgrade(int tower, const char* upgrade, int subLevel);
void reportPlayMission();

// Where the player is: 1 the mission selection, 2 a battle, 3 a battle's end.
void setWhereisContext(int kind, int value);
std::string getWhereisText();

// Status 2 is a sent mail; kind 1 subscribe, 2 tell-a-friend, 3 support.
void onMailResult(int status, int kind);
