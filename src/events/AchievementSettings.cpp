// The achievement catalogue over "game/achievements.xml".
#include "events/AchievementSettings.h"

#include "events/AchievementNames.h"
#include "events/EventDocuments.h"
#include "events/EventInfo.h"

#include "common/gfxSprite.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IStringManager.h"
#include "interfaces/PluralForms.h"
#include "xml/XML.h"

#include <optional>
#include <set>

namespace
{

// Built lazily by getAchievementTargets. An empty optional means the table is not built yet, so a
// reset forces a rebuild.
std::optional<std::map<int, int>>& targetsTable()
{
    static std::optional<std::map<int, int>> table;
    return table;
}

// Built lazily by getAchievementGroup and cleared the same way.
std::optional<std::map<int, sAchievementGroup>>& groupsTable()
{
    static std::optional<std::map<int, sAchievementGroup>> table;
    return table;
}

// What was reported about the file: a warning is given once, not at every
// lookup.
std::set<std::string>& reported()
{
    // Whole message texts. A text repeated before the next reset prints nothing.
    static std::set<std::string> lines;
    return lines;
}

void warnOnce(const std::string& text)
{
    if (reported().insert(text).second)
        Engine::debugPrintString(text);
}

const Engine::cXML& settingsDocument()
{
    return getEventDocument(achievementsFile);
}

std::u16string translate(const std::u16string& text)
{
    if (Engine::iStringManager* strings = Engine::iStringManager::instance())
        return strings->translate(text);
    return text;
}

} // namespace

const std::map<int, int>& getAchievementTargets()
{
    auto& table = targetsTable();
    // Built on first use from every element with a non-empty key_value, keyed by the id of the
    // element's name. A name not in the table lands under 110.
    if (!table) {
        table.emplace();
        for (const auto& [name, element] : settingsDocument().children()) {
            const std::u16string& text = element->getAttribute("key_value");
            if (text.empty())
                continue;
            long long target = 0;
            fromWString(target, text);
            // As the messages below treat it, 0 means no usable target, and a changed value means
            // the parsed one was outside 1..kMaxRewardAmount.
            const int bounded = boundedAmount(target);
            const std::string where =
                std::string("(WW) ") + achievementsFile + ", element '" + name + "': key_value ";
            if (bounded == 0)
                warnOnce(where + wideToUtf8(text) + " is no target; the achievement is skipped.");
            else if (bounded != target)
                warnOnce(where + std::to_string(target) + " is outside 1.." +
                         std::to_string(kMaxRewardAmount) + "; " + std::to_string(bounded) +
                         " is used.");
            (*table)[getAchievementId(name)] = bounded;
        }
    }
    return *table;
}

bool hasAchievementTarget(int id)
{
    // False for both absent and unusable targets. An unusable one was already reported while the
    // table was built, so only an absent key_value is reported here.
    if (getAchievementTarget(id) > 0)
        return true;
    // A key_value that is there was reported with the table.
    const Engine::cXML* element = getAchievementSettings(id);
    if (element != nullptr && element->getAttribute("key_value").empty())
        warnOnce(std::string("(WW) ") + achievementsFile + ", element '" + getAchievementName(id) +
                 "': no key_value; the achievement is skipped.");
    return false;
}

int getAchievementTarget(int id)
{
    // Makes sure the table exists. operator[] then inserts 0 for an id without a target, so the
    // lookup never fails.
    getAchievementTargets();
    return (*targetsTable())[id];
}

const Engine::cXML* getAchievementSettings(int id)
{
    const Engine::cXML* element = nullptr;
    const Engine::cXML& document = settingsDocument();
    // noAchievement is not looked up by name, because getAchievementName would give the element of
    // id 0.
    if (id != noAchievement && document.getChild(getAchievementName(id), element))
        return element;
    // An empty document gives a single error line. Otherwise there is one warning per distinct
    // missing name.
    if (document.getChildCount() == 0)
        warnOnce(std::string("(EE) ") + achievementsFile +
                 " is missing or empty: no achievement has settings.");
    else
        warnOnce(std::string("(WW) ") + achievementsFile + " has no element '" +
                 getAchievementName(id) + "'.");
    return nullptr;
}

std::u16string getAchievementTitle(int id)
{
    const Engine::cXML* element = getAchievementSettings(id);
    // Empty text without settings. The title is translated only when a string manager exists.
    return element != nullptr ? translate(element->getAttribute("title")) : std::u16string();
}

std::u16string getAchievementDescription(int id)
{
    const Engine::cXML* element = getAchievementSettings(id);
    if (element == nullptr)
        return {};
    // The description is formatted with the target as its count under the current plural rule. For
    // example, a target of 5 selects the form for 5.
    return Engine::formatCounted(translate(element->getAttribute("description")),
                                 getAchievementTarget(id), Engine::currentPluralRule());
}

gfxSprite* createAchievementIcon(int id, gfxSprite* placeholder)
{
    // The sprite is built even when the settings are null.
    auto* icon = new gfxSprite(getAchievementSettings(id));
    // With a placeholder, the icon takes its position and hotspot, and its drawn size when the
    // icon has a picture rectangle.
    if (placeholder != nullptr) {
        sSpriteRect rect;
        icon->getRect(rect);
        // An icon without a picture rectangle cannot be scaled to any size.
        if (rect.width >= 1.0f && rect.height >= 1.0f)
            icon->setSize(static_cast<float>(placeholder->drawnWidth()),
                          static_cast<float>(placeholder->drawnHeight()), true);
        icon->setPosition(*placeholder->getPosition());
        const Engine::cPoint* hotspot = placeholder->getHotspot();
        icon->setHotspot(static_cast<int32_t>(hotspot->x), static_cast<int32_t>(hotspot->y));
    }
    return icon;
}

sAchievementGroup getAchievementGroup(int id)
{
    auto& table = groupsTable();
    if (!table) {
        table.emplace();
        for (const auto& [name, element] : settingsDocument().children()) {
            sAchievementGroup group;
            // Only elements with a group_id enter the table. Other ids get a default group on
            // lookup.
            group.groupId = wideToUtf8(element->getAttribute("group_id"));
            if (group.groupId.empty())
                continue;
            group.priority = readIntAttribute(*element, "priority", 0);
            // emplace keeps the first entry when two elements map to the same id.
            table->emplace(getAchievementId(name), group);
        }
    }
    // operator[] inserts a default group for an id that is not in the table.
    return (*table)[id];
}

void resetAchievementSettings()
{
    // After this, the next lookup rebuilds both tables from the document, and every warning can be
    // given again.
    targetsTable().reset();
    groupsTable().reset();
    reported().clear();
}
