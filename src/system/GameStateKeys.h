// The registry of game-state keys: key id (0-81) to the key text stored in the
// player's profile, with or without its placeholders filled in. The texts are
// read back from players' profiles, so their spelling never changes, odd words
// included.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Symbolic names of the key ids used by the code; the numbers are fixed.
enum eStateKey : int {
    kFirstTimeGameStarted = 0,
    kTowerLevelSublevel = 1,
    kMissionState = 2,
    kMissionLivesStart = 4,
    kTutorialCompleted = 6,
    kMissionStars = 7,
    kMissionScore = 8,
    kFinishMissionsCount = 9,
    kAdsDisabled = 21,
    kUpgradesCount = 22,
    kLastPlayedMission = 23,
    kMagicLevel = 24,
    kCastleUpgradeLevel = 25,
    kTournamentScoreForSend = 26,
    kHelpedFriends = 29,
    kTimeOfHelp = 30,
    kAskOpenMission = 32,
    kMissionWithHelpFriend = 34,
    kHelpedFriendsIdsForOpenMission = 35,
    kCompensationAmount = 36,
    kMainMissionCompleted = 37,
    kMainMissionOpened = 46,
    kSaveVersion = 55,
    kLastPlayDay = 56,
    kDayPerDayPlaying = 57,
    kDevolvationDone = 58,
    kMissionToOpenTournament = 70,
    kWasFinishGameDialogOpen = 81,
};

constexpr int stateKeyCount = 82;

// Fills the registry with the 82 keys, clearing it first when it holds any.
void buildStateKeys();
// Entries in the registry: 0 until it is built, then 82.
std::size_t getStateKeyRegistrySize();
// The key text, placeholders unfilled; null for an id outside 0-81. Builds the
// registry when it is empty.
const char* getStateKey(int id);
// The key with its placeholders filled in the way printf fills them; an
// argument without a placeholder is ignored. Empty for an id outside 0-81.
// The result is a string of its own, so keys never share or cut a buffer.
std::string formatStateKeyInt(int id, int value);
std::string formatStateKeyIntInt(int id, int first, int second);
std::string formatStateKeyString(int id, const std::string& text);

// The format with each "%d" or "%s" replaced by the next argument, whatever
// its kind; "%%" is one percent sign; a placeholder beyond the arguments is
// left out.
std::string fillFormat(std::string_view format, std::initializer_list<std::string_view> arguments);
