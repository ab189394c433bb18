// The saved battle of the current profile: "<profiles folder>game/<ID>.save".
// Writing and reading the save come with the battle; the player state only
// deletes it when the profile it belongs to is found damaged.
#pragma once

#include <string>

// The save's path for the current profile; empty without a profile.
std::string getBattleSavePath();
bool battleSaveExists();
void deleteBattleSave();
