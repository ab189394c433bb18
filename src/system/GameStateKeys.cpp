// Placeholder definitions so the frame links before the key registry lands;
// replaced by the registry's own implementation.
#include "system/GameStateKeys.h"

void buildStateKeys() {}
const char* getStateKey(int)
{
    return "";
}
std::string formatStateKeyString(int, const std::string&)
{
    return {};
}
