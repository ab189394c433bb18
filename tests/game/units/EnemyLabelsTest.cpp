// The labels over named enemies: the shipped battle layout gives both fonts,
// each draws every title and name the level files give (in English and in
// Russian); a layout without them says so once, naming the file and the font.
#include "support/ContentFolders.h"
#include "support/game/BattleTestSupport.h"

#include "Conversions.h"
#include "common/gfxFont.h"
#include "game/units/EnemiesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#if defined(ZD_HAVE_TOOLS)

namespace
{

using contentTest::generated;
using contentTest::readText;
using contentTest::shipped;

// Every title and name of the levels' wave groups, and their Russian texts.
std::set<std::u16string> labelTexts()
{
    std::set<std::string> markers;
    const std::regex attribute("\\s(title|name)=\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "game" / "worlds")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        const std::string text = readText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute);
             it != std::sregex_iterator(); ++it)
            markers.insert((*it)[2]);
    }
    const std::string russian = readText(shipped / "lang" / "ru" / "sys" / "strings.xml");
    std::set<std::u16string> texts;
    for (const std::string& marker : markers) {
        texts.insert(Engine::utf8ToWide(marker));
        const std::regex row("<text>" + marker + "</text><translation>([^<]+)</translation>");
        std::smatch found;
        EXPECT_TRUE(std::regex_search(russian, found, row)) << marker << " has no Russian text";
        if (!found.empty())
            texts.insert(Engine::utf8ToWide(found[1].str()));
    }
    return texts;
}

class EnemyLabelsTest : public ::testing::Test
{
  protected:
    void start(const std::string& gameLayout)
    {
        world.files.writeData("game/game.xml", gameLayout);
        for (const char* font : {"label", "label_title"})
            for (const char* extension : {".fnt", ".png"}) {
                const std::string name = std::string("fonts/") + font + extension;
                world.files.writeData(name, readText(generated / name));
            }
        // Textures are real ones before the battle loads its fonts, which
        // ask for theirs as such.
        world.onServices = [](Engine::cResourceManager& resources) {
            resources.registerLoader(Engine::RESOURCE_TEXTURE,
                                     {[](const std::string& name) -> Engine::iResource* {
                                          return new Engine::cTexture(name);
                                      },
                                      nullptr});
        };
        world.start();
    }
    void TearDown() override { world.stop(); }

    battletest::cBattleWorld world;
};

} // namespace

TEST_F(EnemyLabelsTest, TheShippedFontsDrawEveryLabelOfTheLevelsNearItsUnit)
{
    start(readText(shipped / "game" / "game.xml"));
    const cEnemiesManager& enemies = *world.game->getEnemiesManager();
    gfxFont* name = enemies.getNameFont();
    gfxFont* title = enemies.getTitleFont();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(world.debugLinesWith("named enemies show no labels"), 0) << world.trace.text();
    // The title stands above the name, both above the unit's feet.
    EXPECT_LT(title->getPosition()->y, name->getPosition()->y);
    EXPECT_LT(name->getPosition()->y, 0.0f);

    const std::set<std::u16string> texts = labelTexts();
    ASSERT_GE(texts.size(), 10u) << "five markers and their Russian texts";
    for (const std::u16string& text : texts) {
        const std::string shown = Engine::wideToUtf8(text);
        for (const gfxFont* font : {name, title}) {
            for (const char16_t c : text)
                EXPECT_TRUE(font->hasGlyph(c)) << shown << ": U+" << std::hex << int(c);
        }
    }
}

TEST_F(EnemyLabelsTest, ALayoutWithoutTheFontsSaysSoOnceNamingTheFileAndTheFont)
{
    const std::string warning = "game/game.xml has no font 'enemy_name': named enemies show no "
                                "labels";
    start(battletest::cBattleWorld::gameText());
    EXPECT_EQ(world.game->getEnemiesManager()->getNameFont(), nullptr);
    EXPECT_EQ(world.debugLinesWith(warning), 1) << world.trace.text();
}

#endif
