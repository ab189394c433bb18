// The shared pieces of the tournament dialogs (see TournamentDialogParts.h).
#include "tournament/TournamentDialogParts.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "friends/SocialShare.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "tournament/TournamentManager.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::string replaceFirstNarrow(const std::string& text, const std::string& pattern,
                               const std::string& replacement)
{
    std::string result = text;
    // An empty pattern would match at index 0, so it is treated as absent and the text comes back
    // unchanged.
    const size_t at = pattern.empty() ? std::string::npos : result.find(pattern);
    if (at != std::string::npos)
        result.replace(at, pattern.size(), replacement);
    return result;
}

sSocialPost readSocialPost(const Engine::cXML* element, const char* bodyName)
{
    sSocialPost post;
    const Engine::cXML* message = childOf(element, "message");
    if (message == nullptr)
        return post;
    // Only the body is translated; the link is copied from "url" as it stands.
    post.link = wideToUtf8(message->getAttribute("url"));
    std::u16string body = message->getAttribute(bodyName);
    // Without a string manager, the attribute's text is used untranslated.
    if (Engine::iStringManager* strings = Engine::iStringManager::instance())
        body = strings->translate(body);
    post.text = wideToUtf8(body);
    return post;
}

float readSharePercent(const Engine::cXML* element)
{
    float percent = 0.0f;
    // The percent starts at 0, so a null element yields 0 with no warning.
    if (element != nullptr)
        fromWString(percent, element->getAttribute("pecent"));
    // NaN, infinity and negative values all become 0. For example, "-5" is read as -5.0, logged,
    // and returned as 0.
    if (!std::isfinite(percent) || percent < 0.0f) {
        Engine::debugPrint("(WW) tournament dialog: social_bonus pecent is not a percent; 0 used");
        percent = 0.0f;
    }
    return percent;
}

int32_t shareBonus(int32_t base, float percent)
{
    if (base <= 0)
        return 0;
    // Worked cases: base 250 at 10 gives 25.0, returned as 25; base 5 at 10 gives 0.5, which is
    // below 1, so 0.
    const float bonus = static_cast<float>(base) * percent / 100.0f;
    if (!std::isfinite(bonus) || bonus < 1.0f)
        return 0;
    // The clamp comes before the cast because converting a float at or above the int32 maximum is
    // undefined behaviour.
    if (bonus >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(bonus);
}

bool addTournamentAward(int32_t coins, int32_t stars)
{
    if (g_gameState == nullptr)
        return false;
    // Zero or negative amounts leave the stored value untouched rather than subtracting.
    if (coins > 0)
        g_gameState->setCoins(addClampedToInt(g_gameState->getCoins(), coins));
    if (stars > 0)
        g_gameState->setStars(addClampedToInt(g_gameState->getStars(), stars));
    return true;
}

void showNumber(guiUnion& dialog, const char* name, int32_t value)
{
    // A text is tried before a button. A missing child, or one of another kind, yields null from
    // both casts and is left alone.
    guiObject* child = dialog.getChild(name);
    if (auto* text = dynamic_cast<guiText*>(child))
        text->setText(intToWide(value));
    else if (auto* button = dynamic_cast<guiButton*>(child))
        button->setCaption(intToWide(value), 0);
}

bool disableChild(guiUnion& dialog, const char* name)
{
    guiObject* child = dialog.getChild(name);
    if (child == nullptr)
        return false;
    child->setEnable(false);
    return true;
}

void hideUnconfiguredShares(guiUnion& dialog)
{
    const struct {
        const char* name;
        bool configured;
    } shares[] = {{"face_book_btn", Social::canPostToFeed()}, {"twitter_btn", Social::canTweet()}};
    for (const auto& share : shares) {
        // Only unconfigured buttons are touched; configured ones keep whatever visibility the
        // dialog gave them.
        if (guiObject* button = dialog.getChild(share.name);
            button != nullptr && !share.configured) {
            button->setVisible(false);
            button->setEnable(false);
        }
    }
    // The shared label is hidden only when neither button can be used.
    if (guiObject* label = dialog.getChild("share_label");
        label != nullptr && !shares[0].configured && !shares[1].configured)
        label->setVisible(false);
}

void coverMainMenuButtons(bool dialogVisible)
{
    // Outside the main-menu mode, or without a main menu, this does nothing.
    if (g_gameMode == kGameModeMainMenu && g_mainMenu != nullptr)
        g_mainMenu->setButtonsVisible(!dialogVisible);
}

void reportTournamentShare(const char* event, const char* where)
{
    // Without a report system, the share goes unreported.
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams(event, "where", where, nullptr);
}

cHeldXmlFiles::~cHeldXmlFiles()
{
    // Each path was taken exactly once in hold, so it is released exactly once here.
    for (const std::string& path : m_paths)
        Engine::releaseXmlByName(path);
}

void cHeldXmlFiles::hold(const std::string& path)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // A path already held is skipped, which keeps the one-take, one-release pairing. Without a
    // resource manager nothing is held, so nothing is released later.
    if (resources == nullptr || std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end())
        return;
    // The returned document is not kept; only the path is stored, for the release in the
    // destructor.
    resources->getXML(path);
    m_paths.push_back(path);
}
