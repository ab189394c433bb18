// What each screen kept as a golden picture must show, computed from the
// shipped data: the briefing's enemies from the level's waves, the result's
// stars from the finish reward, the rewards' rows from the achievements, the
// world map's mission buttons from the campaign, the shop's prices from the
// tower hierarchy. Each returns an empty string when the drawn screen (see
// GoldenPictureContent.h) shows it, otherwise what is wrong; several goldens
// of one screen share one check.
#pragma once

#include "support/BuildPaths.h"
#include "support/missionselector/LevelEnemies.h"
#include "support/ui/GoldenPictureTexts.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zdtest::gui
{

// A shipped data file (below data/), parsed.
inline std::unique_ptr<Engine::cXML> shippedXml(const std::string& path)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/" + path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::make_unique<Engine::cXML>(text.data(), text.size());
}

inline std::vector<int> numbersOf(const std::u16string& list)
{
    std::vector<int> numbers;
    std::istringstream in(wideToUtf8(list));
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// The numbers of a map file's attribute, "X=40,Y=150,W=1024,H=768" or "330 240".
inline std::vector<int> fieldNumbers(std::u16string text)
{
    for (char16_t& c : text)
        if (c != u'-' && (c < u'0' || c > u'9'))
            c = u' ';
    return numbersOf(text);
}

// The numbers of a game setting of common/app_settings.xml.
inline std::vector<int> appSettingNumbers(const std::string& name)
{
    return numbersOf(shippedXml("common/app_settings.xml")->getAttribute(name));
}

// The stars a gold win pays: the three finish rewards.
inline int goldWinStars()
{
    int paid = 0;
    for (int reward : appSettingNumbers("money_finish"))
        paid += reward;
    return paid;
}

// The number of waves of a shipped mission.
inline int wavesOfLevel(const std::string& mission)
{
    const std::unique_ptr<Engine::cXML> level = shippedXml("game/worlds/" + mission + ".xml");
    const Engine::cXML* waves = nullptr;
    if (!level->getChild("waves", waves) || waves == nullptr)
        return 0;
    return int(waves->children().size());
}

// The briefing of a mission shows one icon per unit its waves send, with that
// unit's count under it, and no other unit.
inline std::string briefingProblems(const sDrawnScreen& screen, const std::string& mission)
{
    std::string problems;
    const zdtest::missions::tEnemyCounts expected = zdtest::missions::enemiesOfLevel(mission);
    if (expected.empty())
        return "no waves in " + mission;
    for (const auto& [unit, count] : expected) {
        const std::string picture = "units/" + unit + ".";
        const auto icon = std::find_if(
            screen.pictures.begin(), screen.pictures.end(),
            [&](const sDrawnItem& item) { return item.what.find(picture) != std::string::npos; });
        if (icon == screen.pictures.end() || screen.countPictures(picture) != 1) {
            problems += "the icon of " + unit + " is drawn " +
                        std::to_string(screen.countPictures(picture)) + " times; ";
            continue;
        }
        // The count stands centred under its icon (48 wide).
        const bool counted =
            std::any_of(screen.texts.begin(), screen.texts.end(), [&](const sDrawnItem& item) {
                return item.what == std::to_string(count) && item.x >= icon->x &&
                       item.x <= icon->x + 48 && item.y > icon->y && item.y < icon->y + 120;
            });
        if (!counted)
            problems += unit + " without its count " + std::to_string(count) + " under it; ";
    }
    const size_t units = screen.countPictures("units/");
    if (units != expected.size())
        problems += std::to_string(units) + " unit icons for " + std::to_string(expected.size()) +
                    " units; ";
    return problems;
}

// The result of a gold win: three won stars over their empty places, and the
// stars the finish reward pays for them ("money_finish"), in the dialog's
// words.
inline std::string goldResultProblems(const sDrawnScreen& screen, bool russian)
{
    std::string problems;
    const int paid = goldWinStars();
    if (appSettingNumbers("money_finish").size() != 3)
        problems += "no three finish rewards in the app settings; ";
    if (!screen.hasText(std::to_string(paid)))
        problems += "the stars paid, " + std::to_string(paid) + ", are not shown; ";
    // Three won stars and the icon beside the amount, over three empty places.
    if (screen.countPictures("ui/icon_star.png") != 4)
        problems += std::to_string(screen.countPictures("ui/icon_star.png")) +
                    " star pictures instead of three stars and the amount's icon; ";
    if (screen.countPictures("ui/icon_coin.png") != 0)
        problems += "a coin beside the stars; ";
    for (const std::string& missing : textsNotShown(screen, {"Victory!", "Continue"}, russian))
        problems += "not shown: " + missing + "; ";
    return problems;
}

// The result of a win under the pop-up of an achievement it earned: the pop-up
// (the default one of common/notifications.xml, 420 by 96, its title at 92,
// 16 in it) is drawn and the result's title is drawn whole below it.
inline std::string resultUnderPopupProblems(const sDrawnScreen& screen, bool russian)
{
    std::string problems;
    const std::vector<sDrawnInk> titles = screen.inksOf(shownText("Victory!", russian));
    if (titles.size() != 1)
        problems += "the result's title is drawn " + std::to_string(titles.size()) + " times; ";
    const std::unique_ptr<Engine::cXML> achievements = shippedXml("game/achievements.xml");
    std::vector<sDrawnInk> popups;
    for (const auto& [name, achievement] : achievements->children()) {
        const std::string title =
            shownText(wideToUtf8(achievement->getAttribute("title")), russian);
        for (const sDrawnItem& item : screen.texts)
            if (item.what == title)
                popups.push_back({item.x - 92, item.y - 16, item.x - 92 + 420, item.y - 16 + 96,
                                  "the pop-up of " + title});
    }
    if (popups.empty())
        problems += "no achievement's pop-up; ";
    for (const sDrawnInk& popup : popups)
        for (const sDrawnInk& title : titles)
            if (popup.overlaps(title))
                problems += popup.describe() + " lies over " + title.describe() + "; ";
    return problems;
}

// The rewards dialog: each achievement row it shows (found by its title) has
// its reward beside it, the star sign for stars and the coin sign for coins,
// as the achievements file gives them; at least one row is shown.
inline std::string achievementRowsProblems(const sDrawnScreen& screen, bool russian)
{
    std::string problems;
    const std::unique_ptr<Engine::cXML> achievements = shippedXml("game/achievements.xml");
    int rows = 0;
    for (const auto& [name, achievement] : achievements->children()) {
        const std::string title =
            shownText(wideToUtf8(achievement->getAttribute("title")), russian);
        const auto row = std::find_if(screen.texts.begin(), screen.texts.end(),
                                      [&](const sDrawnItem& item) { return item.what == title; });
        if (row == screen.texts.end())
            continue;
        ++rows;
        const std::string sign =
            achievement->getAttribute("reward_type") == u"coins" ? "\u00AE " : "\u00A9 ";
        const std::string reward = sign + wideToUtf8(achievement->getAttribute("amount"));
        const bool beside =
            std::any_of(screen.texts.begin(), screen.texts.end(), [&](const sDrawnItem& item) {
                return item.what == reward && std::abs(item.y - row->y) <= 4 && item.x > row->x;
            });
        if (!beside)
            problems += title + " without \"" + reward + "\" beside it; ";
    }
    if (rows == 0)
        problems += "no achievement row; ";
    return problems;
}

// The rewards dialog over the world map: its title is drawn and meets no
// world's title behind the dialog.
inline std::string rewardsTitleProblems(const sDrawnScreen& screen, bool russian)
{
    const std::vector<sDrawnInk> titles = screen.inksOf(shownText("Rewards", russian));
    if (titles.empty())
        return "the rewards' title is not drawn; ";
    std::string problems;
    for (const char* world : {"world_forest", "world_winter"})
        for (const sDrawnInk& behind : screen.inksOf(shownText(world, russian)))
            for (const sDrawnInk& title : titles)
                if (title.overlaps(behind))
                    problems += title.describe() + " meets " + behind.describe() + "; ";
    return problems;
}

// The top of the briefing's parchment over the world map, and the height of a
// line of the titles' font.
inline constexpr int kBriefingPanelTop = 110;
inline constexpr int kTitleLineHeight = 50;

// The world map: one button for each mission of the shipped campaign, and
// the names of both worlds.
inline std::string worldMapProblems(const sDrawnScreen& screen, bool russian)
{
    std::string problems;
    const size_t buttons = screen.countPictures("missionselector/mission_buttons.png");
    if (buttons != std::size(zdtest::missions::kShippedMissions))
        problems += std::to_string(buttons) + " mission buttons for " +
                    std::to_string(std::size(zdtest::missions::kShippedMissions)) + " missions; ";
    for (const std::string& missing :
         textsNotShown(screen, {"world_forest", "world_winter"}, russian))
        problems += "not shown: " + missing + "; ";
    return problems;
}

// A world's title on the world map stands wholly above the briefing's
// parchment (its top at y 110), so that no part of it peeks out from behind
// the open briefing: the drawn text's top left corner lies at most its line
// height above that.
inline std::string titleProblems(const sDrawnScreen& screen, const std::string& key, bool russian)
{
    const std::string title = shownText(key, russian);
    for (const sDrawnItem& item : screen.texts)
        if (item.what == title)
            return item.y + kTitleLineHeight <= kBriefingPanelTop
                       ? std::string()
                       : "the title \"" + title + "\" reaches y " +
                             std::to_string(item.y + kTitleLineHeight) +
                             ", behind the briefing's parchment at " +
                             std::to_string(kBriefingPanelTop) + "; ";
    return "the title \"" + title + "\" is not drawn; ";
}

// The balances left of the shop and the world map: the stars' number beside
// the star icon, the coins' below it beside the coin icon.
inline std::string balanceProblems(const sDrawnScreen& screen, int stars, int coins)
{
    std::string problems;
    const auto at = [&](const std::string& icon) {
        return std::find_if(
            screen.pictures.begin(), screen.pictures.end(),
            [&](const sDrawnItem& item) { return item.what == icon && item.x < 60; });
    };
    const auto star = at("ui/icon_star.png");
    const auto coin = at("ui/icon_coin.png");
    if (star == screen.pictures.end() || coin == screen.pictures.end())
        return "the balances' icons are not drawn";
    const auto shows = [&](const sDrawnItem& icon, int amount) {
        return std::any_of(screen.texts.begin(), screen.texts.end(), [&](const sDrawnItem& item) {
            return item.what == std::to_string(amount) && item.x < 120 && item.y > icon.y &&
                   item.y < icon.y + 36;
        });
    };
    if (!shows(*star, stars))
        problems += "the star balance is not " + std::to_string(stars) + "; ";
    if (coins >= 0 && !shows(*coin, coins))
        problems += "the coin balance is not " + std::to_string(coins) + "; ";
    return problems;
}

// A number list of a tower kind's element in the tower hierarchy ("price",
// "price_shop", "health" ...), one value per sub-level.
inline std::vector<int> towerNumbers(const std::string& tower, const std::string& list)
{
    const std::unique_ptr<Engine::cXML> hierarchy = shippedXml("game/towers_hierarchy.xml");
    std::vector<const Engine::cXML*> pending = {hierarchy.get()};
    while (!pending.empty()) {
        const Engine::cXML* node = pending.back();
        pending.pop_back();
        if (wideToUtf8(node->getAttribute("tower_name")) == tower)
            return numbersOf(node->getAttribute(list));
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    return {};
}

// The shop's towers tab on a tower kind of which `level` sub-levels are held:
// "level/levels" and the next level's price from its "price_shop".
inline std::string towerShopProblems(const sDrawnScreen& screen, const std::string& tower,
                                     int level)
{
    const std::vector<int> prices = towerNumbers(tower, "price_shop");
    std::string problems;
    if (!screen.hasText(std::to_string(level) + "/" + std::to_string(prices.size())))
        problems += tower + " is not shown at level " + std::to_string(level) + "; ";
    if (level < int(prices.size()) && !screen.hasText(std::to_string(prices[size_t(level)])))
        problems += tower + "'s next price is not shown; ";
    return problems;
}

// The shop's castle tab with nothing bought: every upgrade of the castle file
// at "0/levels", and the selected one (found by its name) with its
// description and its first level's price after "Upgrade: " and the star.
inline std::string castleShopProblems(const sDrawnScreen& screen, bool russian)
{
    const std::unique_ptr<Engine::cXML> castle = shippedXml("game/castle.xml");
    const Engine::cXML* description = nullptr;
    if (!castle->getChild("description", description) || description == nullptr)
        return "the castle file is unreadable";
    std::string problems;
    size_t upgrades = 0;
    bool selected = false;
    for (const auto& [name, upgrade] : description->children()) {
        const Engine::cXML* levels = nullptr;
        if (!upgrade->getChild("levels", levels) || levels == nullptr || levels->children().empty())
            continue;
        ++upgrades;
        const std::string type = wideToUtf8(upgrade->getAttribute("upgrade_type"));
        if (!screen.hasText(shownText("shop_" + type + "_name", russian)))
            continue;
        selected = true;
        const std::string price =
            wideToUtf8(levels->children().begin()->second->getAttribute("price"));
        for (const std::string& text : {shownText("shop_" + type + "_0", russian),
                                        shownText("shop_buy_start", russian) + price})
            if (!screen.hasText(text))
                problems += "not shown: " + text + "; ";
        // The price is paid in stars: the star's glyph (U+00A9) stands before it.
        const std::string buy = shownText("shop_buy_start", russian);
        if (buy.find("\xC2\xA9") == std::string::npos)
            problems += "the price \"" + buy + price + "\" has no star; ";
    }
    const size_t empty =
        size_t(std::count_if(screen.texts.begin(), screen.texts.end(),
                             [](const sDrawnItem& item) { return item.what == "0/3"; }));
    if (empty != upgrades)
        problems +=
            std::to_string(empty) + " upgrades at 0/3 of " + std::to_string(upgrades) + "; ";
    if (!selected)
        problems += "no castle upgrade is named; ";
    return problems;
}

// The battle's top bar: the wave of the mission's waves.
inline std::string battleHudProblems(const sDrawnScreen& screen, const std::string& mission,
                                     int wave)
{
    const std::string shown = std::to_string(wave) + "/" + std::to_string(wavesOfLevel(mission));
    return screen.hasText(shown) ? std::string() : "the wave is not shown as " + shown + "; ";
}

// The guide's bubble with the text of that key of game/game_guide/
// game_guid.xml, as the game shows it: drawn once, its box (the text
// element's "size") inside one of the bubble pictures the layout places
// ("tooltip_left" or the mirrored "tooltip_right").
inline std::string guideBubbleProblems(const sDrawnScreen& screen, const std::string& key,
                                       bool russian)
{
    const std::unique_ptr<Engine::cXML> guide = shippedXml("game/game_guide/game_guid.xml");
    std::vector<const Engine::cXML*> pending = {guide.get()};
    std::vector<int> box;
    struct sBubble {
        int left, right, top, bottom;
    };
    std::vector<sBubble> bubbles;
    while (!pending.empty()) {
        const Engine::cXML* node = pending.back();
        pending.pop_back();
        const std::vector<int> at = numbersOf(node->getAttribute("position"));
        const std::vector<int> rect = numbersOf(node->getAttribute("rect"));
        std::vector<int> size = numbersOf(node->getAttribute("sprite_size"));
        if (size.size() != 2 && rect.size() == 4)
            size = {rect[2], rect[3]};
        if (node->getAttribute("texture") == u"ui/guide_bubble.png" && at.size() == 2 &&
            size.size() == 2)
            bubbles.push_back({std::min(at[0], at[0] + size[0]), std::max(at[0], at[0] + size[0]),
                               at[1], at[1] + size[1]});
        if (wideToUtf8(node->getAttribute("string")) == key)
            box = numbersOf(node->getAttribute("size"));
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    const std::string text = shownText(key, russian);
    const size_t drawn =
        size_t(std::count_if(screen.texts.begin(), screen.texts.end(),
                             [&](const sDrawnItem& item) { return item.what == text; }));
    if (drawn != 1 || box.size() != 2)
        return "the guide's \"" + text + "\" is drawn " + std::to_string(drawn) + " times";
    const auto shown = std::find_if(screen.texts.begin(), screen.texts.end(),
                                    [&](const sDrawnItem& item) { return item.what == text; });
    const bool inside = std::any_of(bubbles.begin(), bubbles.end(), [&](const sBubble& bubble) {
        const bool drawnBubble = std::any_of(
            screen.pictures.begin(), screen.pictures.end(), [&](const sDrawnItem& item) {
                return item.what == "ui/guide_bubble.png" &&
                       (item.x == bubble.left || item.x == bubble.right) && item.y == bubble.top;
            });
        return drawnBubble && shown->x >= bubble.left && shown->x + box[0] <= bubble.right &&
               shown->y >= bubble.top && shown->y + box[1] <= bubble.bottom;
    });
    return inside ? std::string() : "the guide's \"" + text + "\" stands outside its bubble";
}

// The texts a layout file (below data/) names with "string", as the game
// shows them, that the screen does not show: every element's but those
// hidden at first ("visible" 0) and those the game fills in ("%"). For
// layouts of one screen without pages or inner dialogs.
inline std::vector<std::string> layoutTextsNotShown(const sDrawnScreen& screen,
                                                    const std::string& layout, bool russian)
{
    std::vector<std::string> missing;
    const std::unique_ptr<Engine::cXML> root = shippedXml(layout);
    std::vector<const Engine::cXML*> pending = {root.get()};
    while (!pending.empty()) {
        const Engine::cXML* node = pending.back();
        pending.pop_back();
        if (node->getAttribute("visible") == u"0")
            continue;
        const std::string key = wideToUtf8(node->getAttribute("string"));
        const std::string text =
            node->getAttribute("localized") == u"0" ? key : shownText(key, russian);
        if (!key.empty() && text.find('%') == std::string::npos && !screen.hasText(text))
            missing.push_back(key + " (\"" + text + "\")");
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    if (screen.empty())
        missing.push_back("(nothing drawn)");
    return missing;
}

// A dialog over the main menu: the crest of the menu's logo is drawn
// (mainmenu/mainmenu.xml's "logo", its size from its rect) and no glyph of
// the dialog's texts (keys of the string table or plain texts) meets it.
inline std::string crestClearanceProblems(const sDrawnScreen& screen,
                                          const std::vector<std::string>& keys, bool russian)
{
    const std::vector<sDrawnItem> crests = screen.picturesOf("mainmenu/crest.png");
    const Engine::cXML* logo = nullptr;
    const std::unique_ptr<Engine::cXML> menu = shippedXml("mainmenu/mainmenu.xml");
    if (crests.size() != 1 || !menu->getChild("logo", logo) || logo == nullptr)
        return "no single crest drawn; ";
    const std::vector<int> rect = numbersOf(logo->getAttribute("rect"));
    if (rect.size() != 4)
        return "the crest has no size; ";
    const sDrawnInk crest{crests[0].x, crests[0].y, crests[0].x + rect[2], crests[0].y + rect[3],
                          "the crest"};
    std::string problems;
    for (const std::string& key : keys) {
        const std::vector<sDrawnInk> inks = screen.inksOf(shownText(key, russian));
        if (inks.empty())
            problems += "not drawn: " + key + "; ";
        for (const sDrawnInk& ink : inks)
            if (ink.overlaps(crest))
                problems += ink.describe() + " meets " + crest.describe() + "; ";
    }
    return problems;
}

// The credits: each heading stands nearer to its own first name (below it)
// than to the last name of the section before it, so that every name reads as
// part of its own section. The texts are those of the credits layout;
// headings are those in its big font.
inline std::string creditsSpacingProblems(const sDrawnScreen& screen, bool russian)
{
    const std::unique_ptr<Engine::cXML> root = shippedXml("mainmenu/credits.xml");
    std::vector<std::string> headings;
    std::vector<std::string> names;
    std::vector<const Engine::cXML*> pending = {root.get()};
    while (!pending.empty()) {
        const Engine::cXML* node = pending.back();
        pending.pop_back();
        const std::string key = wideToUtf8(node->getAttribute("string"));
        if (!key.empty())
            (node->getAttribute("font") == u"fonts/big.fnt" ? headings : names)
                .push_back(node->getAttribute("localized") == u"0" ? key : shownText(key, russian));
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    const auto isOneOf = [](const std::vector<std::string>& list, const std::string& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    };
    // The credits' texts from the top, each with whether it is a heading.
    std::vector<std::pair<int, bool>> rows;
    std::vector<std::string> shown;
    for (const sDrawnItem& item : screen.texts) {
        const bool heading = isOneOf(headings, item.what);
        if (heading || isOneOf(names, item.what)) {
            rows.emplace_back(item.y, heading);
            shown.push_back(item.what);
        }
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a] < rows[b]; });
    std::string problems;
    size_t checked = 0;
    for (size_t k = 1; k + 1 < order.size(); ++k) {
        const size_t at = order[k];
        const size_t before = order[k - 1];
        const size_t after = order[k + 1];
        if (!rows[at].second || rows[before].second || rows[after].second)
            continue;
        ++checked;
        const int above = rows[at].first - rows[before].first;
        const int below = rows[after].first - rows[at].first;
        if (below >= above)
            problems += "\"" + shown[at] + "\" is " + std::to_string(above) + " px under \"" +
                        shown[before] + "\" of the section before and " + std::to_string(below) +
                        " px over its own \"" + shown[after] + "\"; ";
    }
    if (checked == 0)
        problems += "no credits heading drawn between two names; ";
    return problems;
}

} // namespace zdtest::gui
