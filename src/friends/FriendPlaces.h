// The friends' places of the briefing and of the mission result: the first
// rows of a mission's friends' scores in a list, each a cFriend with its place,
// the last slot going to the player's own row (with the player's real place)
// when the player is not among the rows above it.
#pragma once

#include "friends/MissionScores.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class guiList;
namespace Engine
{
class cXML;
}

// The table indices that `slots` rows show, top first. myPlace: the player's
// index in the table, -1 when it has none (then the last slot stays empty
// unless the table is short enough to show everybody).
std::vector<size_t> friendRowsShown(size_t tableSize, size_t slots, int myPlace);

// The rows of a list as "place:name:score", blank-separated, the player's
// row marked with a "*" ("1:Ada:900 2:*Me:400"), for traces and tests.
std::string describeFriendRows(const guiList& list);

// Clears the list and adds the rows from the row layout (of the file named
// layout); the count added.
size_t fillFriendRows(guiList& list, const Engine::cXML& rowLayout, const tUserScoreRows& rows,
                      size_t slots, std::string_view layout = {});
