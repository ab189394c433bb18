// What "game/achievements.xml" says about each achievement: its target, its
// texts, its icon, its reward and its group. The element of an achievement is
// named after it; the tables derived from the file are built on first use.
#pragma once

#include <map>
#include <string>

namespace Engine
{
class cXML;
}
class gfxSprite;

struct sAchievementGroup {
    std::string groupId;
    int priority = 0;
};

// id -> target, the count at which the achievement is complete. Targets are
// held to 0..1000000; 0 means the file gives none.
const std::map<int, int>& getAchievementTargets();
// An id without an entry has target 0 (and holds an entry 0 from then on).
int getAchievementTarget(int id);
// True when the achievement has a target above 0; one warning per file and
// achievement for a missing key_value (the table warns about a bad one).
bool hasAchievementTarget(int id);
// The achievement's element, or null (with a debug line) when the file has none.
const Engine::cXML* getAchievementSettings(int id);
std::u16string getAchievementTitle(int id);
// The first "%d" of the translated description becomes the target.
std::u16string getAchievementDescription(int id);
// A new sprite owned by the caller; with a placeholder it takes the
// placeholder's drawn size, position and hot spot.
gfxSprite* createAchievementIcon(int id, gfxSprite* placeholder = nullptr);
sAchievementGroup getAchievementGroup(int id);

// Forgets the derived tables (a test with another file).
void resetAchievementSettings();
