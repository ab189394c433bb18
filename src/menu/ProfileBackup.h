// The game's side of the profile backup: after a battle that improved a
// mission's score, a copy of the profile (its values and its event store) goes
// to the backup service with a readable label and the player's total score.
// The service is a component of the network registry, which nothing sets in
// this game, so nothing is sent; offline, the no-Internet dialog shows.
#pragma once

#include <cstdint>
#include <string>

void runProfileBackup();
// "<mission name> <number> <time>", "no missions played <time>", or the time
// alone; the time is the C library's 24-character local time text with its
// line feed.
std::u16string buildBackupDescription();
// The sum of every known mission's stored score; 0 without a game state.
int32_t getTotalMissionScore();

// The time text of a moment given in 100-nanosecond units since 1970, taken to
// the nearest second.
std::u16string backupTimeText(int64_t hundredNanoseconds);
