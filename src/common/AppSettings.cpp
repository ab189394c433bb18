// Placeholder definitions so the player state links before the application
// settings land; replaced by the settings' own implementation.
#include "common/AppSettings.h"

const std::u16string& getAppSetting(const std::string&)
{
    static const std::u16string empty;
    return empty;
}
bool hasAppSetting(const std::string&)
{
    return false;
}
void loadAppSettings() {}
int getAppSettingInt(const std::string&, int defaultValue)
{
    return defaultValue;
}
float getAppSettingFloat(const std::string&, float defaultValue)
{
    return defaultValue;
}
std::string getAppSettingString(const std::string&)
{
    return {};
}
std::vector<int> getAppSettingIntList(const std::string&)
{
    return {};
}
