// The saved battle of the current profile: "<profiles folder><ID>.save",
// written through the enciphered-file layer at a wave start while the field is
// clear, so the player can leave and resume the mission at that wave with the
// castle, towers, spells and money as they were. Enemies are not saved.
//
// The file is written whole to a temporary file that replaces the old save
// only once complete, so a crash mid-write keeps the previous save. It is read
// whole and parsed into records (BattleSaveFormat.h) before any of it is used;
// a file that fails any check (including a mission the game does not know or
// a world index no world type has) is refused with a logged "(EE)" line naming
// the file. Refused when the battle resumes, it is kept aside beside itself
// ("<ID>.save1.7"), deleted, and the player is told that a new battle starts.
#pragma once

#include "game/BattleSaveFormat.h"

#include <string>

// The suffix of the copy a refused save is kept aside as.
inline constexpr const char* kDamagedBattleSaveSuffix = "1.7";

// The save's path for the current profile; empty without a profile.
std::string getBattleSavePath();
bool battleSaveExists();
// Deletes the save, and with it a deletion that waited for the player state.
void deleteBattleSave();
// The battle has ended and its result is in the player state: its save goes
// once that state is on disk. With `resultSaved` that is now; otherwise the
// save stays until the first later player-state save that lands, so that a
// full disk and a quit in between lose neither the result nor the battle
// (resumed, the battle is played again; its win pays only what it did not).
// A profile loaded meanwhile (a switch, even back to the same one) holds the
// values on disk, without the result: the battle then stays for its profile.
void retireBattleSave(bool resultSaved);
// The ended battle's save waits for the player state to land.
bool isBattleSaveRetiring();
// A player-state save landed: the ended battle's save it waited for goes.
// One of another profile is kept: that profile's result never landed.
void onPlayerStateSaved();
// A save the battle could not resume: copied aside ("<ID>.save1.7", unless a
// copy is there already), deleted, and the player told that a new battle
// starts instead.
void setRefusedBattleSaveAside();

// Reads and checks the whole file; false (with the reason logged) when it is
// missing or refused.
bool readBattleSave(sBattleSaveData& out);
// The saved mission and the world it was played in.
bool readBattleSaveHeader(std::string& mission, std::string& world);
// The save can be read and holds exactly this mission.
bool isBattleSaveForMission(const std::string& mission);

// Writes the running battle and the player state; false when there is no
// battle, the file could not be written whole (the previous save then stays)
// or the player state could not be written.
bool writeBattleSave();
// Restores the saved battle into the player state and the running battle and
// restarts the saved wave. A refused file is kept aside and deleted, the
// player is told, and false returned: the caller starts the mission fresh.
bool loadBattleSave();
