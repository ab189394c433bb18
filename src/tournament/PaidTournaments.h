// The finished tournaments whose awards were handed to the player, kept in the
// profile under "paid_tournament_ids" (ids in decimal, ascending, one space
// apart), so that each finished tournament is paid at most once whatever
// order the service reports them in and across restarts.
//
// The record keeps the newest kPaidTournamentsKept ids; once it is full an id
// older than every kept one counts as paid. A profile written before the
// record existed counts its "prev_tournament_id" as paid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class cGameState;

inline constexpr const char* kPaidTournamentsKey = "paid_tournament_ids";
inline constexpr size_t kPaidTournamentsKept = 32;
// Longer text is no record of ours; what fits is read.
inline constexpr size_t kMaxPaidRecordBytes = 1024;

// The ids of a record's text: its words that are ids of 0 or more, the newest
// kPaidTournamentsKept of them (the text read up to kMaxPaidRecordBytes).
std::set<int32_t> parsePaidTournamentIds(const std::string& text);
// The ids the profile records as paid (its "prev_tournament_id" included).
// Words of the text that are no id are left out.
std::set<int32_t> readPaidTournaments(const cGameState& state);
// True, with id recorded (not saved), when the finished tournament id was not
// paid yet; false for a paid one and for a negative id.
bool claimFinishedTournament(cGameState& state, int32_t id);
