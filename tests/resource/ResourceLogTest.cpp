// The resource log: its exact text, the order and escaping of its names, the
// enciphered file below the per-user folder, and preloading from it.
#include "support/resource/ResourceTestSupport.h"

#include "file/FilePaths.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

using namespace Engine;
using resTest::cFakeResource;

namespace
{

// Builds the exact bytes expected in a log file by writing each UTF-16 code unit as two bytes, low
// byte first. For example, '<' (0x003C) becomes 0x3C then 0x00. No byte-order mark is added, so
// the expected bytes start directly with the declaration.
std::string utf16le(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Every expected log starts with this text; the tests add the entries and then the closing element
// after it.
const std::u16string kHeader = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";

} // namespace

TEST(ResourceLog, TextListsTheCacheInNameOrderWithEscapedNames)
{
    // Without a file manager the log is a plain file at the path given.
    const fileTest::cTempFolder folder;
    resTest::sJournal journal;
    cResourceManager manager;
    manager.registerLoader(RESOURCE_TEXTURE, resTest::fakeLoader(RESOURCE_TEXTURE, journal));

    // With nothing cached, the log still holds the header and the closing element, and nothing
    // between them.
    const std::string emptyLog = folder.path() + "/empty.xml";
    manager.writeResourceLog(emptyLog);
    EXPECT_EQ(fileTest::readBytes(emptyLog), utf16le(kHeader + u"</ResourceLog>"));

    manager.getTexture<cFakeResource>("b.png");
    manager.getXML(folder.path() + "/A.xml");
    // This name holds a quote, a less-than sign, an ampersand and a two-byte UTF-8 é, so one entry
    // tests both the escaping and the conversion to UTF-16.
    manager.getTexture<cFakeResource>("q\"<&\xC3\xA9.png");
    const std::string log = folder.path() + "/log.xml";
    manager.writeResourceLog(log);
    // The document was requested as ".../A.xml", but it is logged under its folded name, so the
    // expected path folds the folder part as well.
    const std::u16string folded = utf8ToWide(foldCase(folder.path()));
    // Entries come out sorted by name, with Type 1 for the document and 0 for the textures. The
    // three markup characters become entities, while é stays a single UTF-16 unit.
    EXPECT_EQ(fileTest::readBytes(log),
              utf16le(kHeader + u"<Tag Path=\"" + folded + u"/a.xml\" Type=\"1\" />\n" +
                      u"<Tag Path=\"b.png\" Type=\"0\" />\n" +
                      u"<Tag Path=\"q&quot;&lt;&amp;\u00E9.png\" Type=\"0\" />\n" +
                      u"</ResourceLog>"));

    // The reader gives every name back unchanged.
    cXML read(log);
    // There is one child per cached resource; the header and the closing element add no children.
    ASSERT_EQ(read.getChildCount(), 3u);
    cXML* last = nullptr;
    // Index 2 is the third entry in name order, which is the escaped texture name.
    ASSERT_TRUE(read.getChildAt(2, last));
    EXPECT_EQ(wideToUtf8(last->getAttribute("Path")), "q\"<&\xC3\xA9.png");
}

TEST(ResourceLog, WrittenEncipheredAndPreloadedByALaterRun)
{
    resTest::cResourceWorld world;
    // The world's start creates a manager that has a file manager, so the log goes through it
    // rather than to a plain file.
    world.start();
    cResourceManager* manager = world.resources.get();
    manager->getTexture<cFakeResource>("pics/a.png");
    manager->getTexture<cFakeResource>("pics/b.png");
    manager->getResource(RESOURCE_SOUND, "s.ogg");
    manager->getXML("tables/units.xml");
    // The log is requested with a mixed-case name but is stored under the folded
    // "logs/resources.xml", as the next line's read shows.
    manager->writeResourceLog("logs/Resources.xml");
    // Only the four-byte "SECF" prefix is checked; it shows the file was written enciphered rather
    // than as readable XML.
    EXPECT_EQ(fileTest::readBytes(world.user + "logs/resources.xml").substr(0, 4), "SECF");

    // Starting the world a second time gives a fresh manager, playing the part of a later run that
    // reads the log back through getXML.
    world.start();
    manager = world.resources.get();
    cFakeResource* held = manager->getTexture<cFakeResource>("pics/b.png");
    // The texture is taken twice, so it has two holders before any preload.
    manager->getTexture<cFakeResource>("pics/b.png");
    cXML* log = manager->getXML("logs/resources.xml");
    ASSERT_EQ(log->getChildCount(), 4u);

    // A range past the last entry stops there.
    manager->preloadFromLog(*log, 1, 1000);
    EXPECT_EQ(manager->findResource("pics/a.png"), nullptr);
    // Preloading a name that is already cached adds no holder.
    EXPECT_EQ(held->refCount(), 2);
    auto* sound = static_cast<cFakeResource*>(manager->findResource("s.ogg"));
    ASSERT_NE(sound, nullptr);
    // The sound was created by the preload and has no holder, so nothing keeps it alive.
    EXPECT_EQ(sound->refCount(), 0);
    ASSERT_NE(manager->findResource("tables/units.xml"), nullptr);

    // This covers only entry 0, pics/a.png, which is created without a holder.
    manager->preloadFromLog(*log, 0, 1);
    manager->purgeUnused();
    // What only the log asked for is gone again; the document keeps the
    // reference the preload took, and the held texture its holders.
    EXPECT_EQ(manager->findResource("pics/a.png"), nullptr);
    EXPECT_EQ(manager->findResource("s.ogg"), nullptr);
    EXPECT_NE(manager->findResource("tables/units.xml"), nullptr);
    EXPECT_EQ(manager->findResource("pics/b.png"), held);
    EXPECT_EQ(held->refCount(), 2);
}

TEST(ResourceLog, EntriesWithoutAKnownKindLoadNothing)
{
    resTest::cResourceWorld world;
    // The six entries have: no Type, a Type that is not a number, 7, 8, -1 and 0.
    world.writeData("log.xml", R"(<ResourceLog>
        <Tag Path="a.png"/>
        <Tag Path="b.png" Type="x"/>
        <Tag Path="c.png" Type="7"/>
        <Tag Path="d.png" Type="8"/>
        <Tag Path="e.png" Type="-1"/>
        <Tag Path="f.png" Type="0"/>
    </ResourceLog>)");
    world.start();
    cXML* log = world.resources->getXML("log.xml");
    world.resources->preloadFromLog(*log, 0, 6);
    // The journal records each name handed to a fake loader; only the entry with Type 0 got that
    // far.
    EXPECT_EQ(world.journal.made, std::vector<std::string>{"f.png"});
}
