// Placeholder definitions so the frame links before the player state lands;
// replaced by the player state's own implementation.
#include "system/GameState.h"

cGameState* g_gameState = nullptr;

cGameState::cGameState() = default;
cGameState::~cGameState() = default;
bool cGameState::checkProfileFile()
{
    return true;
}
void cGameState::loadProfile() {}
void cGameState::SaveGame() {}
void cGameState::resetProfile() {}
int cGameState::getInt(const char*, int defaultValue) const
{
    return defaultValue;
}
void cGameState::setInt(const char*, int) {}
float cGameState::getFloat(const char*, float defaultValue) const
{
    return defaultValue;
}
void cGameState::setFloat(const char*, float) {}
std::string cGameState::getString(const char*, const std::string& defaultValue) const
{
    return defaultValue;
}
void cGameState::setString(const char*, const std::string&) {}
void cGameState::setLong(const char*, std::int32_t) {}
bool isFirstGameSession()
{
    return true;
}
