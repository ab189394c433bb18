// The calls of the achievement rules that the player state makes. The rules
// and their counters come with the achievements; until then the checks find
// no rule to advance, and a new profile has no counter to reset.
#pragma once

inline void checkMoneyAchievements(int) {}
inline void resetAchievementCounters() {}
// Asks the platform's own achievement service; this platform has none.
inline void checkPlatformAchievement() {}
