// Pieces the tournament dialogs share: the texts of a share, the share bonus,
// the button and text helpers and the main menu's buttons under a dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class guiObject;
class guiUnion;
namespace Engine
{
class cXML;
}

// The text (UTF-8, translated) and the link of a feed post or a tweet.
struct sSocialPost {
    std::string text;
    std::string link;
};

// The title every tournament post carries.
inline constexpr const char* kTournamentPostTitle = "Zirudorave 3";

// A copy of text with the first pattern replaced; unchanged when it does not occur.
std::string replaceFirstNarrow(const std::string& text, const std::string& pattern,
                               const std::string& replacement);

// The element's child "message": the link from "url" and the text from the
// attribute bodyName, translated. No child: both stay empty.
sSocialPost readSocialPost(const Engine::cXML* element, const char* bodyName);
// The element "social_bonus" gives its percent through "pecent" (spelled so).
float readSharePercent(const Engine::cXML* element);

// (int)(base x percent / 100) in single precision, truncated; 0 for a result
// below 1 or not finite, and held to the int range.
int32_t shareBonus(int32_t base, float percent);
// Adds coins and stars (each only when positive), sums held to the int range;
// false without a player state. Does not save.
bool addTournamentAward(int32_t coins, int32_t stars);

// The child's text or caption shows value; nothing when there is no such child.
void showNumber(guiUnion& dialog, const char* name, int32_t value);
// Disables the button; false when the dialog has no such child.
bool disableChild(guiUnion& dialog, const char* name);
// Hides a share button whose page is not configured (no feed host, no tweet host).
void hideUnconfiguredShares(guiUnion& dialog);

// A tournament dialog shown over the main menu hides the menu's buttons, and
// shows them again when it goes.
void coverMainMenuButtons(bool dialogVisible);

// The analytics event of a share that was made, with the dialog it came from.
void reportTournamentShare(const char* event, const char* where);

// Data files a screen keeps parsed while it lives, so that what it builds
// again and again (rating rows) finds them in the cache instead of reading
// them anew: each path is taken once and given back when the holder goes.
class cHeldXmlFiles
{
  public:
    cHeldXmlFiles() = default;
    ~cHeldXmlFiles();
    cHeldXmlFiles(const cHeldXmlFiles&) = delete;
    cHeldXmlFiles& operator=(const cHeldXmlFiles&) = delete;

    void hold(const std::string& path);

  private:
    std::vector<std::string> m_paths;
};
