// The player state: typed access by key to the current profile's values, the
// masked currencies, the current mission and world, and the profile's load,
// save and reset. One object, reached through g_gameState.
#pragma once

#include <cstdint>
#include <string>

class cGameState
{
  public:
    cGameState();
    virtual ~cGameState();

    // True when no profile can be loaded (missing or unreadable index, or the
    // current user's value file is missing); shows the damaged-profile notice
    // when the index cannot be read.
    bool checkProfileFile();
    void loadProfile();
    void SaveGame();
    void resetProfile();

    int getInt(const char* key, int defaultValue) const;
    void setInt(const char* key, int value);
    float getFloat(const char* key, float defaultValue) const;
    void setFloat(const char* key, float value);
    std::string getString(const char* key, const std::string& defaultValue) const;
    void setString(const char* key, const std::string& value);
    void setLong(const char* key, std::int32_t value);
};

// Owned here; created by the staged creation, deleted by the shutdown hook.
extern cGameState* g_gameState;

bool isFirstGameSession();
