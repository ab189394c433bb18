// The frame timer's limits from the constants; see readFrameLimits in Timer.h.
#include "logic/Timer.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "interfaces/IConstants.h"
#include "logic/SettingsDocument.h"

#include <cmath>
#include <limits>
#include <string>

namespace Engine
{
namespace
{

// The timer divides by these values and sleeps for their reciprocal, so only
// a positive finite number is usable.
void readLimit(iConstants& constants, const char* key, float& limit)
{
    float value = std::numeric_limits<float>::quiet_NaN();
    const bool present = constants.getFloat("Time", key, value, 0.0f);
    if (std::isfinite(value) && value > 0.0f) {
        limit = value;
        return;
    }
    std::u16string text;
    constants.getWString("Time", key, text);
    const std::string why = !present ? "missing" : "\"" + wideToUtf8(text) + "\"";
    logSettingsWarning("Constant Time/" + std::string(key) + " is " + why + "; " +
                       wideToUtf8(toWString(limit)) + " is used.");
}

} // namespace

sFrameLimits readFrameLimits()
{
    sFrameLimits limits;
    iConstants* constants = iConstants::instance();
    if (constants == nullptr) {
        logSettingsWarning("No constants for the frame limits; " +
                           wideToUtf8(toWString(limits.minFps)) + " and " +
                           wideToUtf8(toWString(limits.maxFps)) + " fps are used.");
        return limits;
    }
    readLimit(*constants, "MinFps", limits.minFps);
    readLimit(*constants, "MaxFps", limits.maxFps);
    return limits;
}

} // namespace Engine
