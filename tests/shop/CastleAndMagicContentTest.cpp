// The castle-and-magic tab's shipped layouts against the generated content:
// every picture they name is in the texture list at the size the layout
// gives it, and every font they name was built.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(ZD_HAVE_TOOLS)
namespace
{

using namespace contenttest;

// "x y w h" -> "w h".
std::string sizeOf(const std::string& rect)
{
    std::istringstream in(rect);
    std::string x, y, w, h;
    in >> x >> y >> w >> h;
    return w + " " + h;
}

} // namespace

TEST(CastleAndMagicContent, LayoutsUseGeneratedPicturesAtTheirSizeAndBuiltFonts)
{
    const std::filesystem::path built(zdtest::builtDataDir());
    std::map<std::string, std::string> sizes;
    const auto list = parseXml(readBytes(built / "textures.xml"));
    for (const auto& entry : list->children)
        sizes[entry->attributes.at("name")] = sizeOf(entry->attributes.at("rect1"));

    for (const char* layout :
         {"castle/castle_dialog.xml", "castle/castle_page.xml", "castle/magic_page.xml"}) {
        SCOPED_TRACE(layout);
        const auto root =
            parseXml(readBytes(std::filesystem::path(zdtest::sourceDir()) / "data" / layout));
        std::vector<const XmlNode*> pending{root.get()};
        size_t pictures = 0;
        while (!pending.empty()) {
            const XmlNode* node = pending.back();
            pending.pop_back();
            for (const auto& child : node->children)
                pending.push_back(child.get());
            const auto attribute = [node](const char* key) {
                const auto found = node->attributes.find(key);
                return found == node->attributes.end() ? std::string() : found->second;
            };
            if (!attribute("font").empty()) {
                EXPECT_TRUE(std::filesystem::exists(built / attribute("font")))
                    << attribute("font");
                EXPECT_TRUE(std::filesystem::exists(built / attribute("texture")))
                    << attribute("texture");
            } else if (!attribute("texture").empty()) {
                const auto found = sizes.find(attribute("texture"));
                ASSERT_NE(found, sizes.end()) << attribute("texture");
                EXPECT_EQ(sizeOf(attribute("rect")), found->second) << attribute("texture");
                ++pictures;
            }
        }
        // The tab: 2 buttons of 3 looks and a pressed group of 3; the castle
        // page: 6 icons of 3 looks, a locked group of 3, the glow, tick and
        // frame, the lit and unlit arrows into the 3 lower icons, and both buy
        // buttons; the spell page: 4 icons of 3 looks, tick and frame, and
        // both buy buttons.
        const std::map<std::string, size_t> expected = {{"castle/castle_dialog.xml", 12},
                                                        {"castle/castle_page.xml", 6 * 9 + 6 + 6},
                                                        {"castle/magic_page.xml", 4 * 5 + 6}};
        EXPECT_EQ(pictures, expected.at(layout));
    }
}
#endif
