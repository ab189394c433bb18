// The words the game puts into the notice that the progress is not saved (its
// reasons, and "saved again" once a later save lands), in English and in
// Russian, measured with the layout's own fonts (the build's generated fonts)
// against the title's and the message's boxes: the layout's own strings are
// measured with every layout; these come only at run time.
#include "support/BuildPaths.h"
#include "support/common/gfxFontTestSupport.h"

#include "TextConversions.h"
#include "file/SaveFailure.h"
#include "options/DefectiveProfileDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Engine::cXML;

const fs::path kFitData = fs::path(zdtest::binaryDir()) / "data";

std::unique_ptr<cXML> readXml(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    auto doc = std::make_unique<cXML>();
    std::string error;
    EXPECT_TRUE(doc->parse(text.data(), text.size(), error)) << file << ": " << error;
    return doc;
}

std::map<std::u16string, std::u16string> readStrings(const fs::path& file)
{
    std::map<std::u16string, std::u16string> table;
    const std::unique_ptr<cXML> doc = readXml(file);
    for (const auto& [name, entry] : doc->children()) {
        const cXML* text = nullptr;
        const cXML* translation = nullptr;
        if (name == "s" && entry->getChild("text", text) &&
            entry->getChild("translation", translation))
            table[text->value()] = translation->value();
    }
    return table;
}

// The layout's element of that tag.
const cXML* tagged(const cXML& layout, const char16_t* tag)
{
    for (const auto& [name, child] : layout.children())
        if (child->getAttribute("tag") == tag)
            return child.get();
    return nullptr;
}

// The smallest line height, in pixels, a text may shrink to and still be read.
constexpr float kReadablePixels = 13.0f;

// Why the text of that key does not fit the element's box; empty when it does.
std::string fitProblems(const cXML& element, const char* key,
                        const std::map<std::u16string, std::u16string>& table)
{
    const std::u16string wide = Engine::utf8ToWide(key);
    if (table.find(wide) == table.end())
        return std::string(key) + ": no translation\n";
    gfxFont font(&element);
    font.setText(wide);
    const std::u16string& text = font.getText();
    const Engine::cVector2 box = *font.getSize();
    std::string problems;
    auto fail = [&](const std::string& what) {
        problems += std::string(key) + " \"" + Engine::wideToUtf8(text) + "\": " + what + "\n";
    };
    for (const char16_t ch : text)
        if (!font.hasGlyph(ch))
            fail("no glyph for a character");
    if (font.getLineHeight() * font.getMultiplier() < kReadablePixels)
        fail("shrunk to " + std::to_string(font.getLineHeight() * font.getMultiplier()) + " px");
    if (font.getMeasuredHeight() > box.y + 0.5f)
        fail(std::to_string(int(font.getMeasuredHeight())) + " high in " +
             std::to_string(int(box.y)));
    if (font.isMultiline()) {
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find(u' ', start);
            if (end == std::u16string::npos)
                end = text.size();
            if (font.getTextWidth(text.substr(start, end - start), gfxFont::kMeasureText) > box.x)
                fail("a word wider than " + std::to_string(int(box.x)));
            start = end + 1;
        }
    } else if (font.getTextWidth(text, gfxFont::kMeasureText) > box.x) {
        fail("wider than " + std::to_string(int(box.x)));
    }
    return problems;
}

} // namespace

TEST(ProgressNotSavedWordsFit, EveryTitleAndMessageFitsItsBoxInEnglishAndRussian)
{
    if (!fs::exists(kFitData / "fonts" / "normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    const fs::path source = fs::path(zdtest::sourceDir()) / "data";
    const std::unique_ptr<cXML> layout =
        readXml(kFitData / cDefectiveProfileDlg::kNotSavedLayoutPath);
    const cXML* title = tagged(*layout, u"title");
    const cXML* message = tagged(*layout, u"message");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    std::vector<const char*> messages = {"progress_saved_again"};
    for (const Engine::eSaveFailure why :
         {Engine::eSaveFailure::noSpace, Engine::eSaveFailure::noPermission,
          Engine::eSaveFailure::other})
        messages.push_back(progressNotSavedText(why));
    for (const fs::path& strings :
         {source / "sys" / "strings.xml", source / "lang" / "ru" / "sys" / "strings.xml"}) {
        SCOPED_TRACE(strings.string());
        fontTest::cFontWorld world;
        world.start(kFitData.string());
        fontTest::cFakeStrings translations;
        translations.table = readStrings(strings);
        std::string report;
        for (const char* key : {"progress_not_saved_title", "progress_saved_title"})
            report += fitProblems(*title, key, translations.table);
        for (const char* key : messages)
            report += fitProblems(*message, key, translations.table);
        EXPECT_EQ(report, "");
    }
}
