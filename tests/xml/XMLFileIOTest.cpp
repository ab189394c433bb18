// Reading and replacing files for the XML code.
#include "support/xml/XMLTestSupport.h"

#include "support/resource/ResourceTestSupport.h"
#include "xml/XMLFileIO.h"
#include "xml/XMLText.h"

TEST(XMLFileIO, ReadsWholeFilesUpToTheBound)
{
    const xmltest::cTempFolder folder;
    const std::string path = folder.file("data.xml");
    // The content holds a NUL byte, so the read must go by size and not stop at the first zero.
    // The earlier "old" is replaced, not appended to.
    xmltest::writeFile(path, std::string("a\0b", 3));
    std::string bytes = "old";
    ASSERT_TRUE(Engine::xmlReadFile(path, bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));

    EXPECT_FALSE(Engine::xmlReadFile(folder.file("absent.xml"), bytes));

    const std::string large = folder.file("large.xml");
    xmltest::writeFile(large, "<");
    // resize_file makes the file one byte over the bound without writing it out. The read must
    // fail before touching the output, which keeps "old", and must log the reason.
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
    // The 100-byte file shrinks to the 3 new bytes, and no ".tmp" companion is left behind after
    // the write.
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
    // The target is a non-empty folder, so the replace cannot happen. The call must return false,
    // log an error, leave the folder's file intact and remove its temporary file.
    EXPECT_FALSE(Engine::xmlWriteFile(path, "new"));
    EXPECT_EQ(xmltest::readFile(folder.file("keep/inner")), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(log.contains("(EE) Cannot write file"));
}

// With the file manager: content names, packs, the per-user folder and
// enciphered saves.
namespace
{

class XMLFileRouting : public ::testing::Test
{
  protected:
    resTest::cResourceWorld world;

    // The two sentinel strings tell an unchanged buffer from a failed read in the expectations.
    std::string read(const std::string& name)
    {
        std::string bytes = "<unread>";
        return Engine::xmlReadFile(name, bytes) ? bytes : "<failed>";
    }
    void saveEnciphered(const std::string& name, const std::string& content)
    {
        // The second argument opens the file for writing. The ASSERT inside a void helper stops
        // only this helper, not the calling test.
        std::unique_ptr<Engine::iFile> file = world.files->openCryptFile(name, true);
        ASSERT_EQ(file->write(content.data(), static_cast<int>(content.size())),
                  static_cast<int>(content.size()));
    }
};

} // namespace

TEST_F(XMLFileRouting, ReadsLooseFilesPacksAndEncipheredUserFiles)
{
    world.writeData("ui/Loose.xml", "<loose/>");
    fileTest::makeZip(world.data + "content.pack",
                      {{"units/tower.xml", "<tower hp=\"10\"/>"}, {"ui/over.xml", "<pack/>"}});
    world.writeData("ui/over.xml", "<data/>");
    world.start();
    saveEnciphered("saves/game.xml", "<game level=\"3\"/>");

    // The request differs in case from the stored "ui/Loose.xml" in both the folder and the file
    // name, so names are matched without regard to case.
    EXPECT_EQ(read("UI/loose.xml"), "<loose/>");
    EXPECT_EQ(read("units/tower.xml"), "<tower hp=\"10\"/>");
    // The loose file of the same name is written after the pack, yet the pack's content is read,
    // so a pack entry wins over a loose data file.
    EXPECT_EQ(read("ui/over.xml"), "<pack/>");
    EXPECT_EQ(read("saves/game.xml"), "<game level=\"3\"/>");
    EXPECT_EQ(read("ui/absent.xml"), "<failed>");
    // Content names only: a path on disk is not in the index.
    EXPECT_EQ(read(world.data + "ui/Loose.xml"), "<failed>");

    // Constructing a document from a content name goes through the same routing as xmlReadFile,
    // enciphered user files included.
    const Engine::cXML tower("units/tower.xml");
    EXPECT_EQ(tower.getAttribute("hp"), u"10");
    const Engine::cXML game("saves/game.xml");
    EXPECT_EQ(game.getAttribute("level"), u"3");
}

TEST_F(XMLFileRouting, SavesGoEncipheredIntoTheUserFolder)
{
    world.writeData("sys/settings.xml", "<defaults/>");
    world.start();
    EXPECT_TRUE(Engine::xmlWriteFile("sys/settings.xml", "<mine/>"));
    const std::string stored = fileTest::readBytes(world.user + "sys/settings.xml");
    // The stored file begins with a 4-byte header and is 11 bytes long for the 7 bytes of
    // "<mine/>", so the enciphered body is as long as the text. The data folder copy stays as it
    // was.
    EXPECT_EQ(stored.substr(0, 4), "SECF");
    EXPECT_EQ(stored.size(), 4u + 7u);
    EXPECT_EQ(read("sys/settings.xml"), "<mine/>");
    EXPECT_EQ(fileTest::readBytes(world.data + "sys/settings.xml"), "<defaults/>");

    // saveText returns the bytes written. saveWideText writes a 2-byte little-endian byte-order
    // mark and 2 bytes per unit: 2 + 2 × 2 = 6.
    EXPECT_EQ(Engine::saveText("profiles/index.xml", "<p/>"), 4);
    EXPECT_EQ(read("profiles/index.xml"), "<p/>");
    EXPECT_EQ(Engine::saveWideText("sys/wide.xml", u"ab"), 6);
    EXPECT_EQ(read("sys/wide.xml"), std::string("\xFF\xFE"
                                                "a\0b\0",
                                                6));

    // A file where a folder should be: reported, nothing thrown.
    world.writeUser("blocked", "a file");
    const xmltest::cDiagnostics log;
    EXPECT_FALSE(Engine::xmlWriteFile("blocked/a.xml", "<x/>"));
    // Both writers report this failure by return value, false and -1, not by an exception, and the
    // blocking file is left untouched.
    EXPECT_EQ(Engine::saveText("blocked/a.xml", "<x/>"), -1);
    EXPECT_TRUE(log.contains("(EE) Cannot write file. Filename: blocked/a.xml"));
    EXPECT_EQ(fileTest::readBytes(world.user + "blocked"), "a file");
}

TEST_F(XMLFileRouting, RewritingInPlaceKeepsTheFormAndBlanksTheRest)
{
    world.writeUser("plain.xml", std::string(95, 'o'));
    world.writeData("data.xml", "<data-file/>");
    world.start();
    saveEnciphered("secret.xml", std::string(95, 's'));

    const std::string text(40, 'n');
    ASSERT_TRUE(Engine::xmlRewriteFile("plain.xml", text));
    // The 95-byte file rewritten with 40 bytes becomes the text followed by 60 spaces, so the old
    // content does not show through after the new text.
    EXPECT_EQ(fileTest::readBytes(world.user + "plain.xml"), text + std::string(60, ' '));

    ASSERT_TRUE(Engine::xmlRewriteFile("secret.xml", text));
    EXPECT_EQ(fileTest::readBytes(world.user + "secret.xml").substr(0, 4), "SECF");
    // An enciphered file stays enciphered when rewritten in place, and reads back as the padded
    // text.
    EXPECT_EQ(read("secret.xml"), text + std::string(60, ' '));

    // A file of the data folder is never written in place.
    ASSERT_TRUE(Engine::xmlRewriteFile("data.xml", "<new/>"));
    // The data folder copy keeps its content while a read returns the new text, so the rewrite
    // lands in the user folder instead.
    EXPECT_EQ(fileTest::readBytes(world.data + "data.xml"), "<data-file/>");
    EXPECT_EQ(read("data.xml"), "<new/>");
}

TEST_F(XMLFileRouting, SavingADocumentMakesTheCacheReadTheNewFile)
{
    world.writeUser("events.xml", "<root n=\"1\"/>");
    world.start();
    Engine::cXML* before = world.resources->getXML("events.xml");
    ASSERT_EQ(before->getAttribute("n"), u"1");

    Engine::cXML update;
    update.getAttributes()["n"] = u"2";
    ASSERT_TRUE(update.save("events.xml"));
    Engine::cXML* after = world.resources->getXML("events.xml");
    // After a save, the cache hands out a new document object for the name. The old pointer stays
    // valid with its old content until its holder calls releaseXml.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getAttribute("n"), u"2");
    // The holder of the old document still has it whole.
    EXPECT_EQ(before->getAttribute("n"), u"1");
    Engine::releaseXml(before);

    // Saving without overwrite rewrites the now enciphered file in its form.
    update.getAttributes()["n"] = u"3";
    // Passing false makes save rewrite the existing file in place. Because the first save stored
    // it enciphered, the header stays.
    ASSERT_TRUE(update.save("events.xml", false));
    EXPECT_EQ(fileTest::readBytes(world.user + "events.xml").substr(0, 4), "SECF");
    Engine::cXML* third = world.resources->getXML("events.xml");
    EXPECT_EQ(third->getAttribute("n"), u"3");
}
