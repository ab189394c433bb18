// The shipped content of the achievements, events and pop-ups: every
// achievement described with a target, texts in both languages, a badge that
// the art generator draws and a reward; the default events naming only known
// achievements and offers; the pop-up layout and its sound.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include "events/AchievementNames.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

using namespace contenttest;

// The source tree's data folder, not the built one; every file these tests read, except the built
// textures and sound, comes from under it.
const std::filesystem::path eventsSourceData = std::filesystem::path(zdtest::sourceDir()) / "data";

// Reads and parses one file under the source data folder; callers walk the returned root's
// children and attributes directly.
std::unique_ptr<XmlNode> load(const std::string& name)
{
    return parseXml(readBytes(eventsSourceData / name));
}

// Gathers the text child of every entry in a strings file into a set, skipping entries without
// one. Lookups by count only tell whether a string is present anywhere, not how often or under
// which key.
std::set<std::string> translatedTexts(const std::string& name)
{
    std::set<std::string> texts;
    const auto root = load(name);
    for (const auto& entry : root->children) {
        const XmlNode* text = entry->child("text");
        if (text != nullptr)
            texts.insert(text->text);
    }
    return texts;
}

// The achievement names with their ids dropped. The tests compare whole sets against it, so a name
// missing from a file, or an extra one, fails the equality.
std::set<std::string> allNames()
{
    std::set<std::string> names;
    for (const auto& [id, name] : getAchievementNames())
        names.insert(name);
    return names;
}

TEST(EventsContent, EveryAchievementHasATargetTextsABadgeAndAReward)
{
    const auto root = load("game/achievements.xml");
    const std::set<std::string> russian = translatedTexts("lang/ru/sys/strings.xml");
    std::set<std::string> described;
    std::map<std::string, std::set<int>> priorities;
    // Each element's tag is the achievement's name. Its title and its description must both appear
    // as texts in the Russian strings.
    for (const auto& element : root->children) {
        const auto& a = element->attributes;
        described.insert(element->name);
        EXPECT_GT(std::stoi(a.at("key_value")), 0) << element->name;
        for (const char* text : {"title", "description"}) {
            EXPECT_FALSE(a.at(text).empty()) << element->name;
            EXPECT_EQ(russian.count(a.at(text)), 1u) << element->name << ": " << a.at(text);
        }
        // rfind starting at position 0 can only match at the beginning, so this is a prefix test:
        // "ui/badge_gold.png" gives 0, while "ui/other.png" gives npos.
        EXPECT_EQ(a.at("texture").rfind("ui/badge_", 0), 0u) << element->name;
        EXPECT_TRUE(a.at("reward_type") == "stars" || a.at("reward_type") == "coins");
        EXPECT_GT(std::stoi(a.at("amount")), 0) << element->name;
        // Within one group_id each priority may appear only once. A set insert returns false on a
        // repeat, so two achievements of group "g" with priority 2 fail on the second.
        if (a.count("group_id") != 0) {
            EXPECT_TRUE(priorities[a.at("group_id")].insert(std::stoi(a.at("priority"))).second)
                << element->name << " shares its priority";
        }
    }
    // Set equality means every known achievement is described and nothing unknown is.
    EXPECT_EQ(described, allNames());

#if defined(ZD_HAVE_TOOLS)
    // Only when the tools are built: every attribute value of every textures.xml entry counts as
    // drawn, whatever its key, and each badge texture must be among them.
    const auto textures =
        parseXml(readBytes(std::filesystem::path(zdtest::builtDataDir()) / "textures.xml"));
    std::set<std::string> drawn;
    for (const auto& entry : textures->children)
        for (const auto& [key, value] : entry->attributes)
            drawn.insert(value);
    for (const auto& element : root->children)
        EXPECT_EQ(drawn.count(element->attributes.at("texture")), 1u) << element->name;
#endif
}

TEST(EventsContent, DefaultEventsNameKnownAchievementsAndOffers)
{
    const auto root = load("game/default_events.xml");
    std::set<std::string> listed;
    for (const auto& entry : root->child("achievements")->children)
        listed.insert(entry->attributes.at("name"));
    EXPECT_EQ(listed, allNames());

    const auto page = load("bank/free_page.xml");
    const XmlNode* actions = page->child("free_actions");
    ASSERT_NE(actions, nullptr);
    // Every free_money offer of the default events and every free_actions child of the bank page
    // must be one of these names.
    const std::set<std::string> offers = {
        "tapjoy",      "rateme",    "facebook",   "facebookpost", "twitter",
        "tellafriend", "subscribe", "watchpromo", "moreourgames", "sponsorpay"};
    for (const auto& offer : root->child("free_money")->children)
        EXPECT_EQ(offers.count(offer->attributes.at("name")), 1u) << offer->attributes.at("name");
    for (const auto& action : actions->children) {
        EXPECT_EQ(offers.count(action->name), 1u) << action->name;
        // The attribute is spelled "coldown" in the file; zero is allowed, a negative cool-down
        // fails.
        EXPECT_GE(std::stof(action->attributes.at("coldown")), 0.0f);
    }
    // Each offer the share challenge lists must have an action of the same name on the bank page.
    for (const auto& listedOffer : root->child("share_with_friends")->children)
        EXPECT_NE(actions->child(listedOffer->attributes.at("name")), nullptr);
}

TEST(EventsContent, PopupsSlideDownWithTheirSound)
{
    const auto root = load("common/notifications.xml");
    // speed is a pair such as "0,1200"; substr(2) drops the first two characters, so stof reads
    // 1200.
    EXPECT_GT(std::stof(root->attributes.at("speed").substr(2)), 0.0f) << "a pop-up must move";
    const XmlNode* items = root->child("items");
    ASSERT_NE(items, nullptr);
    const XmlNode* popup = items->child("default")->child("pop_up");
    ASSERT_NE(popup, nullptr);
    for (const char* part : {"image", "title", "message"})
        EXPECT_NE(popup->child(part), nullptr) << part;
    const std::set<std::string> toasts = {"START_EFECTIVE_DEFENSE_ACTION",
                                          "NOTIFICATION_START_BONUS_ACTION",
                                          "NOTIFICATION_BUY_STARS",
                                          "NOTIFICATION_BUY_COINS",
                                          "NOTIFICATION_START_BEGINNERS_PACK",
                                          "NOTIFICATION_BUY_BEGINNERS_PACK",
                                          "NOTIFICATION_RECIEVE_X_STARS",
                                          "NOTIFICATION_RECIEVE_X_COINS",
                                          "NOTIFICATION_START_GOLD_MINE_ACTION"};
    // Every item except the default layout must be named after one of the toasts above or an
    // achievement.
    for (const auto& item : items->children) {
        if (item->name != "default") {
            EXPECT_TRUE(toasts.count(item->attributes.at("name")) != 0 ||
                        allNames().count(item->attributes.at("name")) != 0);
        }
    }

    bool sound = false;
    const auto sounds = load("sounds/soundmanager.xml");
    for (const auto& entry : sounds->child("sounds")->children)
        sound = sound || entry->attributes.at("name") == "joy_of_achievement";
    EXPECT_TRUE(sound);
#if defined(ZD_HAVE_TOOLS)
    // With tools, the converted sound file must also exist in the built data.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zdtest::builtDataDir()) / "sounds" /
                                        "joy_of_achievement.ogg"));
#endif
}

} // namespace
