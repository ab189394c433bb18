// One name for one tower: the shop's title of each tower kind is the title of
// the tip beside the buy menu, in English and in Russian; the English
// lessons that name a kind call it so; and neither language misspells the
// ballista.
#include "support/BuildPaths.h"
#include "support/ui/GoldenPictureTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace
{

std::string readShippedData(const std::string& name)
{
    std::ifstream in(std::string(zdtest::sourceDir()) + "/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The title text of a kind's tip in game/tower_description_view.xml.
std::string tipTitle(const std::string& layout, const std::string& kind)
{
    std::smatch match;
    const std::regex title("<" + kind + "\\b[\\s\\S]*?<text tag=\"title\"[^>]*string=\"([^\"]*)\"");
    return std::regex_search(layout, match, title) ? match[1].str() : std::string();
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

TEST(TowerNames, TheShopTheTipAndTheLessonsNameEachTowerAlike)
{
    const std::string layout = readShippedData("game/tower_description_view.xml");
    for (const char* kind : {"archer", "flame", "balista", "mage"}) {
        SCOPED_TRACE(kind);
        const std::string key = tipTitle(layout, kind);
        ASSERT_FALSE(key.empty());
        for (const bool russian : {false, true}) {
            const std::string shop =
                zdtest::gui::shownText("towershop_" + std::string(kind), russian);
            EXPECT_EQ(zdtest::gui::shownText(key, russian), shop) << (russian ? "ru" : "en");
        }
        // Russian declines the name; the English lessons use it as it stands.
        const std::string name =
            lowered(zdtest::gui::shownText("towershop_" + std::string(kind), false));
        for (const std::string lesson : {"guide_build_", "guide_tap_to_deploy_"}) {
            const std::string text = zdtest::gui::shownText(lesson + kind, false);
            if (text == lesson + kind)
                continue; // the archer's first lesson names no kind
            EXPECT_NE(lowered(text).find(name), std::string::npos) << text;
        }
    }
}

TEST(TowerNames, NoShownTextMisspellsTheBallista)
{
    const std::regex english("\\b[Bb]alistas?\\b");
    for (const bool ru : {false, true})
        for (const auto& [key, text] : zdtest::gui::shippedStrings(ru)) {
            EXPECT_FALSE(std::regex_search(text, english)) << key << ": " << text;
            // One "л" where the word has two.
            for (const char* wrong : {"\xD0\x91\xD0\xB0\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82",
                                      "\xD0\xB1\xD0\xB0\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82"})
                EXPECT_EQ(text.find(wrong), std::string::npos) << key << ": " << text;
        }
    // The tip's title is a plain English text where no translation is read.
    EXPECT_FALSE(std::regex_search(readShippedData("game/tower_description_view.xml"),
                                   std::regex("string=\"[^\"]*\\b[Bb]alista")));
}
