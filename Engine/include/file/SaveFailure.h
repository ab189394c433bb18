// Why a file the game saves did not land, in the terms the player is told:
// the disk (or the user's share of it) is full, or the folder may not be
// written. The file layer notes each failed save; whoever saves a whole
// record (the profile) takes the note after its save and tells the player.
// Notes are kept per thread: saves run on the frame thread.
#pragma once

namespace Engine
{

enum class eSaveFailure {
    none,
    noSpace,
    noPermission,
    other,
};

// The kind of a system error number (errno) that a failed write, flush,
// rename or file creation reported.
eSaveFailure saveFailureOfError(int errorNumber);

// Noted by the file layer when a save does not land; a later note replaces
// an earlier one. 0 notes a failure of no known cause.
void noteSaveFailure(int errorNumber);
// The failure noted since the last take (none when every save landed).
eSaveFailure lastSaveFailure();
// The same, and forgets it.
eSaveFailure takeSaveFailure();

} // namespace Engine
