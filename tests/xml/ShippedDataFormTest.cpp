// The game reads every value of its data files from an attribute; only the
// string tables give their texts as element text. A value written as element
// text anywhere else would read as absent, so no shipped file holds one.
#include "support/ContentFolders.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

bool isBlank(const std::u16string& text)
{
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

// "file: a/b/c" for every element below node that carries text.
void collectTexts(const Engine::cXML& node, const std::string& where, std::vector<std::string>& out)
{
    for (const auto& [name, child] : node.children()) {
        const std::string path = where + "/" + name;
        if (!isBlank(child->value()))
            out.push_back(path + " holds \"" + wideToUtf8(child->value()) + "\"");
        collectTexts(*child, path, out);
    }
}

} // namespace

TEST(ShippedDataForm, EveryValueIsAnAttributeOutsideTheStringTables)
{
    std::vector<std::string> texts;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentTest::shipped)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml" ||
            entry.path().filename() == "strings.xml")
            continue;
        ++files;
        const Engine::cXML document(entry.path().string());
        collectTexts(document, entry.path().lexically_relative(contentTest::shipped).string() + ":",
                     texts);
    }
    EXPECT_GT(files, 50u);
    EXPECT_EQ(texts, std::vector<std::string>{});
}
