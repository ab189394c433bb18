// Name folding and folder creation shared by the file code.
#include "file/FilePaths.h"
#include "support/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <sys/stat.h>

using namespace Engine;

TEST(FilePaths, FoldingIsAsciiOnlyWhateverTheLocale)
{
    // A Turkish locale folds "I" to a dotless i in some C libraries; names must
    // fold the same on every machine.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    struct sCase {
        std::string name, folded;
    };
    const std::vector<sCase> cases = {
        {"Sys/Constants.XML", "sys/constants.xml"},
        {"IMAGES/Icon.PNG", "images/icon.png"},
        {"\xC3\x89t\xC3\xA9/\xC3\x80"
         "B.txt",
         "\xC3\x89t\xC3\xA9/\xC3\x80"
         "b.txt"},
        {"a\\B", "a\\b"},
        {"", ""},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(foldCase(c.name), c.folded) << c.name;
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(FilePaths, FoldersAreCreatedOwnerOnlyUpToTheLastSlash)
{
    fileTest::cTempFolder folder;
    const std::string base = folder.path();
    ::mkdir((base + "/Existing").c_str(), 0755);
    ::chmod((base + "/Existing").c_str(), 0755);
    createFolders(base + "/Existing/New/Deeper/file.txt");
    EXPECT_EQ(fileTest::permissionsOf(base + "/Existing"), 0755u);
    EXPECT_EQ(fileTest::permissionsOf(base + "/Existing/New"), 0700u);
    EXPECT_EQ(fileTest::permissionsOf(base + "/Existing/New/Deeper"), 0700u);
    EXPECT_FALSE(fileTest::fileExists(base + "/Existing/New/Deeper/file.txt"));
}
