// The registry of game-state keys: key id (0-81) to the key text stored in the
// player's profile, with or without its placeholders filled in.
#pragma once

#include <string>

void buildStateKeys();
const char* getStateKey(int id);
std::string formatStateKeyString(int id, const std::string& text);
