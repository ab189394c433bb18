// The promotions' shipped layouts against the content: every picture they
// name is generated, at the size the layout gives it; every font was built;
// every text id has its English and Russian entries.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(ZD_HAVE_TOOLS)
namespace
{

using namespace contenttest;

// Returns the third and fourth whitespace-separated fields of an "x y w h" rect, joined by one
// space, so "0 0 100 40" gives "100 40". Missing fields come out empty, so "0 0" gives " ".
std::string rectSize(const std::string& rect)
{
    std::istringstream in(rect);
    std::string x, y, w, h;
    in >> x >> y >> w >> h;
    return w + " " + h;
}

// Collects the text of every "text" element that sits two levels below the root of a strings file
// under the source data directory; ids nested any deeper are not collected.
std::set<std::string> textIds(const std::string& path)
{
    std::set<std::string> ids;
    const auto root =
        parseXml(readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" / path));
    for (const auto& entry : root->children)
        for (const auto& child : entry->children)
            if (child->name == "text")
                ids.insert(child->text);
    return ids;
}

} // namespace

TEST(ActionsContent, OffersUseGeneratedPicturesBuiltFontsAndTranslatedTexts)
{
    const std::filesystem::path built(zdtest::builtDataDir());
    // Maps each built texture name to the width and height of its rect1. Entries lacking either
    // attribute are skipped, and a repeated name keeps its last size.
    std::map<std::string, std::string> sizes;
    const auto list = parseXml(readBytes(built / "textures.xml"));
    for (const auto& entry : list->children) {
        const auto name = entry->attributes.find("name");
        const auto rect = entry->attributes.find("rect1");
        if (name != entry->attributes.end() && rect != entry->attributes.end())
            sizes[name->second] = rectSize(rect->second);
    }
    const std::set<std::string> english = textIds("sys/strings.xml");
    const std::set<std::string> russian = textIds("lang/ru/sys/strings.xml");

    for (const char* layout :
         {"actions/actions_dialog.xml", "actions/happy_days_actions_dialog.xml"}) {
        SCOPED_TRACE(layout);
        const auto root =
            parseXml(readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" / layout));
        // Depth-first walk with an explicit stack; the order is irrelevant because every node gets
        // the same checks.
        std::vector<const XmlNode*> pending{root.get()};
        size_t pictures = 0;
        size_t texts = 0;
        while (!pending.empty()) {
            const XmlNode* node = pending.back();
            pending.pop_back();
            for (const auto& child : node->children)
                pending.push_back(child.get());
            // An absent attribute reads as the empty string, so absent and empty are treated
            // alike.
            const auto attribute = [node](const char* key) {
                const auto found = node->attributes.find(key);
                return found == node->attributes.end() ? std::string() : found->second;
            };
            // A node marked localized="0" skips all four text checks, but its font or texture is
            // still checked.
            for (const char* key : {"string", "name", "description", "locked_description"}) {
                const std::string id = attribute(key);
                if (id.empty() || attribute("localized") == "0")
                    continue;
                EXPECT_TRUE(english.contains(id)) << id;
                EXPECT_TRUE(russian.contains(id)) << id;
                ++texts;
            }
            // A node with both a font and a texture has only its font checked.
            if (!attribute("font").empty()) {
                EXPECT_TRUE(std::filesystem::exists(built / attribute("font")))
                    << attribute("font");
            } else if (!attribute("texture").empty()) {
                const auto found = sizes.find(attribute("texture"));
                // ASSERT ends the whole test here, so the second layout goes unchecked after an
                // unknown texture in the first.
                ASSERT_NE(found, sizes.end()) << attribute("texture");
                // Only width and height are compared; the position part of the layout's rect is
                // ignored.
                EXPECT_EQ(rectSize(attribute("rect")), found->second) << attribute("texture");
                ++pictures;
            }
        }
        // These floors keep the test from passing on a layout that lost most of its pictures or
        // texts.
        EXPECT_GT(pictures, 10u);
        EXPECT_GT(texts, 1u);
    }
}
#endif
