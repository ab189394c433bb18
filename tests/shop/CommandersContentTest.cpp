// The shipped layouts of the commanders screens name only pictures the art
// generator draws, and hold the widgets their code looks up by name.
#include "support/ContentFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{

using contentTest::generated;
using contentTest::readText;
using contentTest::shipped;

} // namespace

// The string read from textures.xml is searched as plain text. It is not parsed as XML, so any
// quoted ".png" name found in it counts as drawn by the art generator.
TEST(CommandersContent, LayoutsNameOnlyGeneratedPicturesAndHoldTheirWidgets)
{
    // An empty result means the generated list is absent. The test stops here instead of reporting
    // every picture of every layout as missing.
    const std::string textures = readText(generated / "textures.xml");
    ASSERT_FALSE(textures.empty()) << "the art generator has not run";
    // Group 1 captures the quoted value of any texture attribute that ends in ".png", e.g.
    // "ui/frame.png" from texture="ui/frame.png".
    const std::regex texture("texture=\"([^\"]+\\.png)\"");
    const struct {
        const char* layout;
        std::vector<std::string> names;
    } layouts[] = {
        {"shop/commanders_shop.xml",
         {"commanders_list",
          "<invite_btn>",
          "<commanderd_btn>",
          "<union ",
          "avatar",
          "level",
          "skill_points",
          "skill_points_image",
          "can_levelup",
          "new",
          "new_text",
          "buy",
          "name",
          "expa",
          "current_skill",
          "next_skill",
          "specialization",
          "specialization_description",
          "zaglushka",
          "close",
          "continue",
          "mage",
          "archer",
          "flame",
          "balista",
          "selection",
          "max_level_tick"}},
        {"shop/select_specialization.xml",
         {"archer_spec", "mage_spec", "flame_spec", "balista_spec", "selection", "ok", "close"}},
        {"shop/invite_commanders_view.xml",
         {"buy_btn", "bot_avatar", "login_btn", "invite_btn", "select_all", "friends", "list_tile",
          "wait_anim", "close_btn", "<invite_candidate ", "name", "avatar", "checkbox"}},
    };
    // Each layout gets two checks: every picture it names must be in the generated list, and every
    // expected widget name must appear in its text.
    for (const auto& row : layouts) {
        const std::string text = readText(shipped / row.layout);
        ASSERT_FALSE(text.empty()) << row.layout;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), texture);
             it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            // rfind at position 0 is a prefix test. Pictures under "fonts/" are skipped, so they
            // need not appear in the generated list.
            if (name.rfind("fonts/", 0) == 0)
                continue;
            // The name is searched with its quotes, so "a.png" is not accepted just because
            // "ba.png" is listed.
            EXPECT_NE(textures.find("\"" + name + "\""), std::string::npos)
                << row.layout << " names " << name;
        }
        for (const std::string& name : row.names) {
            // Entries starting with '<' are searched verbatim as element text; "<union " keeps its
            // space so it matches an opening tag followed by attributes. Every other entry becomes
            // tag="name", e.g. "close" becomes tag="close".
            const std::string tagged = name[0] == '<' ? name : "tag=\"" + name + "\"";
            EXPECT_NE(text.find(tagged), std::string::npos) << row.layout << ": " << name;
        }
    }
}
