// Game-wide tuning values from "common/app_settings.xml" (with this platform's
// override section), read by key from every subsystem.
#pragma once

#include <map>
#include <string>
#include <vector>

// Key to value; empty until the first read loads the file.
extern std::map<std::string, std::u16string> appSettingsMap;

const std::u16string& getAppSetting(const std::string& key);
bool hasAppSetting(const std::string& key);
void loadAppSettings();

// Typed readers: an absent or unreadable key gives the default and one "(WW)"
// line naming the key.
int getAppSettingInt(const std::string& key, int defaultValue = 0);
float getAppSettingFloat(const std::string& key, float defaultValue = 0.0f);
std::string getAppSettingString(const std::string& key);
std::vector<int> getAppSettingIntList(const std::string& key);
