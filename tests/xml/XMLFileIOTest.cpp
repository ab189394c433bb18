// Reading and replacing files for the XML code.
#include "XMLTestSupport.h"

#include "xml/XMLFileIO.h"

TEST(XMLFileIO, ReadsWholeFilesUpToTheBound)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("data.xml");
    xmltest::writeFile(path, std::string("a\0b", 3));
    std::string bytes = "old";
    ASSERT_TRUE(Engine::xmlReadFile(path, bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));

    EXPECT_FALSE(Engine::xmlReadFile(folder.file("absent.xml"), bytes));

    const std::string large = folder.file("large.xml");
    xmltest::writeFile(large, "<");
    std::filesystem::resize_file(large, Engine::kMaxXMLFileSize + 1);
    const xmltest::cDiagnostics log;
    bytes = "old";
    EXPECT_FALSE(Engine::xmlReadFile(large, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(log.contains("is larger than"));
}

TEST(XMLFileIO, WriteReplacesTheFileWhole)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("save.xml");
    xmltest::writeFile(path, std::string(100, 'o'));
    EXPECT_TRUE(Engine::xmlWriteFile(path, "new"));
    EXPECT_EQ(xmltest::readFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(XMLFileIO, FailedReplaceLeavesTheOldFile)
{
    // A folder in the way of the rename: the old content must survive.
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("keep");
    std::filesystem::create_directories(path);
    xmltest::writeFile(folder.file("keep/inner"), "old");
    const xmltest::cDiagnostics log;
    EXPECT_FALSE(Engine::xmlWriteFile(path, "new"));
    EXPECT_EQ(xmltest::readFile(folder.file("keep/inner")), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(log.contains("(EE) Cannot write file"));
}
