// Every caption of every shipped layout, in English and in Russian, measured
// with its own font (the generated fonts of the build's data folder) against
// the box it is drawn in: the element's own "size" (wrapped where the text
// wraps), the button it is the caption of, or the sized block it stands in.
#include "support/BuildPaths.h"
#include "support/common/gfxFontTestSupport.h"

#include "TextConversions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Engine::cVector2;
using Engine::cXML;

const fs::path kFitData = fs::path(zdtest::binaryDir()) / "data";

std::unique_ptr<cXML> readLayout(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    auto doc = std::make_unique<cXML>();
    std::string error;
    if (!doc->parse(text.data(), text.size(), error))
        ADD_FAILURE() << file << ": " << error;
    return doc;
}

// The translations of a strings table.
std::map<std::u16string, std::u16string> readStrings(const fs::path& file)
{
    std::map<std::u16string, std::u16string> table;
    const std::unique_ptr<cXML> doc = readLayout(file);
    for (const auto& [name, entry] : doc->children()) {
        const cXML* text = nullptr;
        const cXML* translation = nullptr;
        if (name == "s" && entry->getChild("text", text) &&
            entry->getChild("translation", translation))
            table[text->value()] = translation->value();
    }
    return table;
}

// Four numbers of an attribute ("0 0 140 48"); false without them.
bool readNumbers(const cXML& element, const char* name, std::vector<float>& out)
{
    std::istringstream in(Engine::wideToUtf8(element.getAttribute(name)));
    out.clear();
    for (float value; in >> value;)
        out.push_back(value);
    return !out.empty();
}

// The width of a button a caption belongs to: its "button"'s "out" picture as
// drawn.
float buttonWidth(const cXML* owner)
{
    const cXML* button = nullptr;
    const cXML* out = nullptr;
    std::vector<float> numbers;
    if (owner == nullptr || !owner->getChild("button", button) || !button->getChild("out", out))
        return 0.0f;
    if (readNumbers(*out, "sprite_size", numbers) && numbers.size() == 2)
        return numbers[0];
    if (readNumbers(*out, "rect", numbers) && numbers.size() == 4)
        return numbers[2] - numbers[0];
    return 0.0f;
}

struct sFitProblem {
    std::string where;
    std::string text;
    std::string what;
};

class cLayoutFit
{
  public:
    explicit cLayoutFit(std::vector<sFitProblem>& problems) : m_problems(problems) {}

    void check(const fs::path& file)
    {
        const std::unique_ptr<cXML> doc = readLayout(file);
        walk(*doc, fs::relative(file, kFitData).generic_string());
    }

  private:
    void walk(const cXML& node, const std::string& where)
    {
        for (const auto& [name, child] : node.children()) {
            const std::string here = where + "/" + name;
            // A check box's caption stands beside its box, not in it.
            const bool besideABox =
                where.size() >= 9 && where.compare(where.size() - 9, 9, "/checkbox") == 0;
            if (!child->getAttribute("font").empty() && !child->getAttribute("string").empty())
                measure(*child, besideABox ? nullptr : &node, here);
            walk(*child, here);
        }
    }

    void measure(const cXML& element, const cXML* owner, const std::string& where)
    {
        gfxFont font(&element);
        const std::u16string& text = font.getText();
        if (text.empty() || font.getLineHeight() <= 0.0f)
            return;
        auto fail = [&](const std::string& what) {
            m_problems.push_back({where, Engine::wideToUtf8(text), what});
        };
        auto number = [](float value) { return std::to_string(int(value + 0.5f)); };

        // The widest line as drawn (a line break set by the text itself).
        float widest = 0.0f;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos)
                end = text.size();
            widest = std::max(
                widest, font.getTextWidth(text.substr(start, end - start), gfxFont::kMeasureText));
            start = end + 1;
        }

        const cVector2 box = *font.getSize();
        if (box.x > 0.0f && box.y > 0.0f) {
            if (font.isMultiline()) {
                // Lines break at spaces: only a word longer than the box stands out.
                for (size_t start = 0; start < text.size();) {
                    size_t end = text.find_first_of(u" \n", start);
                    if (end == std::u16string::npos)
                        end = text.size();
                    const float word =
                        font.getTextWidth(text.substr(start, end - start), gfxFont::kMeasureText);
                    if (word > box.x)
                        fail("a word " + number(word) + " wide in a box " + number(box.x) +
                             " wide");
                    start = end + 1;
                }
            } else if (widest > box.x) {
                fail(number(widest) + " wide in a box " + number(box.x) +
                     " wide that does not wrap");
            }
            if (font.getMeasuredHeight() > box.y + 0.5f)
                fail(number(font.getMeasuredHeight()) + " high in a box " + number(box.y) +
                     " high");
            insidePanel(font, box, std::min(widest, box.x), owner, fail);
            return;
        }

        // Without a box of its own, the text stands in its button or block.
        float room = 0.0f;
        if (element.value().empty() && owner != nullptr) {
            room = buttonWidth(owner);
            std::vector<float> size;
            if (room <= 0.0f && readNumbers(*owner, "size", size) && size.size() == 2)
                room = size[0];
        }
        if (room <= 0.0f)
            return;
        const float x = font.getPosition()->x;
        float left = x - widest / 2.0f;
        if (font.getAlign() == gfxFont::kAlignRightBottom)
            left = x - widest;
        else if (font.getAlign() != gfxFont::kAlignCenter)
            left = x;
        // A caption keeps a few pixels off its button's rim.
        const float margin = buttonWidth(owner) > 0.0f ? 6.0f : 0.0f;
        if (left < margin || left + widest > room - margin)
            fail("spans " + number(left) + ".." + number(left + widest) + " of its " +
                 number(room) + " wide button or block");
    }

    // A boxed text drawn over a panel picture of its own layer stays on it.
    // The box's top left is the text's position; a centred line without
    // wrapping centres on the position, a wrapped one in its box.
    template <typename tFail>
    static void insidePanel(gfxFont& font, const cVector2& box, float width, const cXML* owner,
                            const tFail& fail)
    {
        if (owner == nullptr)
            return;
        const cVector2 at = *font.getPosition();
        float left = at.x;
        if (font.getAlign() == gfxFont::kAlignCenter)
            left = font.isMultiline() ? at.x + (box.x - width) / 2.0f : at.x - width / 2.0f;
        else if (font.getAlign() == gfxFont::kAlignRightBottom)
            left = at.x + box.x - width;
        const float middleX = left + width / 2.0f, middleY = at.y + box.y / 2.0f;
        for (const auto& [name, sibling] : owner->children()) {
            std::vector<float> rect, position, drawn;
            if (name != "image" || !readNumbers(*sibling, "rect", rect) || rect.size() != 4 ||
                !readNumbers(*sibling, "position", position) || position.size() != 2)
                continue;
            float w = rect[2] - rect[0], h = rect[3] - rect[1];
            if (readNumbers(*sibling, "sprite_size", drawn) && drawn.size() == 2)
                w = drawn[0], h = drawn[1];
            if (middleX < position[0] || middleX > position[0] + w || middleY < position[1] ||
                middleY > position[1] + h)
                continue;
            if (left < position[0] || left + width > position[0] + w)
                fail("drawn from " + std::to_string(int(left)) + " to " +
                     std::to_string(int(left + width)) + " over a panel from " +
                     std::to_string(int(position[0])) + " to " +
                     std::to_string(int(position[0] + w)));
        }
    }

    std::vector<sFitProblem>& m_problems;
};

// The layouts of the data folder: every XML file outside the system tables,
// the particle and sound lists and the levels.
std::vector<fs::path> shippedLayouts()
{
    std::vector<fs::path> files;
    const fs::path source = fs::path(zdtest::sourceDir()) / "data";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const std::string relative = fs::relative(entry.path(), source).generic_string();
        if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
            relative.rfind("sys/", 0) != 0 && relative.rfind("lang/", 0) != 0)
            files.push_back(kFitData / relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(LayoutTextFit, EveryCaptionFitsItsBoxInEnglishAndRussian)
{
    if (!fs::exists(kFitData / "fonts" / "normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    const fs::path source = fs::path(zdtest::sourceDir()) / "data";
    const std::vector<fs::path> layouts = shippedLayouts();
    ASSERT_GT(layouts.size(), 20u);
    for (const fs::path& table :
         {source / "sys" / "strings.xml", source / "lang" / "ru" / "sys" / "strings.xml"}) {
        SCOPED_TRACE(table.string());
        fontTest::cFontWorld world;
        world.start(kFitData.string());
        fontTest::cFakeStrings strings;
        strings.table = readStrings(table);
        std::vector<sFitProblem> problems;
        cLayoutFit fit(problems);
        for (const fs::path& layout : layouts)
            fit.check(layout);
        std::string report;
        for (const sFitProblem& problem : problems)
            report += problem.where + " \"" + problem.text + "\": " + problem.what + "\n";
        EXPECT_EQ(report, "");
    }
}

namespace
{

// An achievement's description as the rows show it: "%d" the target, and of
// each counted group "{one|few|many}" its longest form.
std::u16string shownDescription(std::u16string text, const std::u16string& target)
{
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos)
        text.replace(at, 2, target);
    for (size_t open = text.find(u'{'); open != std::u16string::npos; open = text.find(u'{')) {
        const size_t close = text.find(u'}', open);
        if (close == std::u16string::npos)
            break;
        std::u16string longest;
        const std::u16string forms = text.substr(open + 1, close - open - 1);
        for (size_t start = 0; start <= forms.size();) {
            size_t end = forms.find(u'|', start);
            if (end == std::u16string::npos)
                end = forms.size();
            if (end - start > longest.size())
                longest = forms.substr(start, end - start);
            start = end + 1;
        }
        text.replace(open, close - open + 1, longest);
    }
    return text;
}

// The smallest line height, in pixels, a text may shrink to and still be
// read (the small font's lines are 17 pixels high).
constexpr float kReadablePixels = 13.0f;

} // namespace

// Every achievement's title and description, in English and in Russian, in
// the two rows that list achievements and in the pop-up that announces one:
// the title within its box (and so clear of the row's "Get" button), the
// description shrunk into its box no further than to a readable size.
TEST(LayoutTextFit, EveryAchievementTextFitsItsRowsInEnglishAndRussian)
{
    if (!fs::exists(kFitData / "fonts" / "normal.fnt"))
        GTEST_SKIP() << "the content tools were not run in this build";
    const fs::path source = fs::path(zdtest::sourceDir()) / "data";
    const std::unique_ptr<cXML> achievements = readLayout(source / "game" / "achievements.xml");
    const std::unique_ptr<cXML> notifications =
        readLayout(kFitData / "common" / "notifications.xml");
    const cXML* items = nullptr;
    const cXML* defaults = nullptr;
    ASSERT_TRUE(notifications->getChild("items", items) && items->getChild("default", defaults));
    // The element of each view that shows the title and the one that shows
    // the description.
    struct sView {
        const char* view;
        const char* title;
        const char* description;
    };
    const sView views[] = {{"menu_notifications", "text", "text"},
                           {"uncollected_achievements", "text", "text"},
                           {"pop_up", "title", "message"}};
    ASSERT_GT(achievements->children().size(), 100u);
    for (const fs::path& table :
         {source / "sys" / "strings.xml", source / "lang" / "ru" / "sys" / "strings.xml"}) {
        SCOPED_TRACE(table.string());
        fontTest::cFontWorld world;
        world.start(kFitData.string());
        const std::map<std::u16string, std::u16string> strings = readStrings(table);
        auto translated = [&](const std::u16string& text) {
            const auto it = strings.find(text);
            return it != strings.end() ? it->second : text;
        };
        std::string report;
        for (const sView& view : views) {
            const cXML* row = nullptr;
            ASSERT_TRUE(defaults->getChild(view.view, row)) << view.view;
            // The row's elements by their tag (the pop-up's by their name).
            const cXML* titleElement = nullptr;
            const cXML* descriptionElement = nullptr;
            for (const auto& [name, child] : row->children()) {
                const std::u16string tag = child->getAttribute("tag");
                if (name == view.title && (tag == u"title" || name == "title"))
                    titleElement = child.get();
                if (name == view.description && (tag == u"description" || name == "message"))
                    descriptionElement = child.get();
            }
            ASSERT_NE(titleElement, nullptr) << view.view;
            ASSERT_NE(descriptionElement, nullptr) << view.view;
            for (const auto& [name, achievement] : achievements->children()) {
                gfxFont title(titleElement);
                title.setText(translated(achievement->getAttribute("title")));
                const float titleWidth = title.getTextWidth(title.getText(), gfxFont::kMeasureText);
                if (titleWidth > title.getSize()->x ||
                    title.getLineHeight() * title.getMultiplier() < kReadablePixels)
                    report += std::string(view.view) + " " + name + " title \"" +
                              Engine::wideToUtf8(title.getText()) + "\" " +
                              std::to_string(int(titleWidth)) + " wide at " +
                              std::to_string(title.getMultiplier()) + " in " +
                              std::to_string(int(title.getSize()->x)) + "\n";
                gfxFont description(descriptionElement);
                description.setText(
                    shownDescription(translated(achievement->getAttribute("description")),
                                     achievement->getAttribute("key_value")));
                const float width =
                    description.getTextWidth(description.getText(), gfxFont::kMeasureText);
                if (description.getLineHeight() * description.getMultiplier() < kReadablePixels ||
                    width > description.getSize()->x + 0.5f)
                    report +=
                        std::string(view.view) + " " + name + " description \"" +
                        Engine::wideToUtf8(description.getText()) + "\" at " +
                        std::to_string(description.getLineHeight() * description.getMultiplier()) +
                        " px high, " + std::to_string(int(width)) + " wide in " +
                        std::to_string(int(description.getSize()->x)) + "\n";
            }
        }
        EXPECT_EQ(report, "");
    }
}
