// The file manager in a temporary world: a program folder and a per-user
// folder whose paths hold capitals and spaces, loose files and pack archives
// in both. Covers precedence, folded lookup, what is skipped, saving,
// removing, copying and moving, and packs that are broken or mutated.
#include "file/FileManager.h"
#include "file/CryptFile.h"
#include "file/MemoryFile.h"
#include "file/PackArchive.h"
#include "file/RealFile.h"
#include "support/file/FileTestSupport.h"

#include "EngineString.h"
#include "TextConversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

using namespace Engine;
using fileTest::makeZip;
using fileTest::readBytes;
using fileTest::writeBytes;

namespace
{

// Fixture that builds a fresh world for each test: a program folder and a per-user folder under a
// home-data folder, with capitals and spaces in both paths. Members are initialised in declaration
// order, and each path is built from the ones above it, so root must stay first. The recorder's
// debugLines, messageBoxes, detached and names fields are what the tests read and set to see and
// steer what the manager reports.
class FileManager : public ::testing::Test
{
  protected:
    fileTest::cTempFolder root;
    std::string program = root.path() + "/Program Files/Zirudorave";
    // Ends in a slash so tests append names directly; getDataRoot is expected to return exactly
    // this string, slash included.
    std::string data = program + "/data/";
    std::string appData = root.path() + "/Home Data";
    // Supplies the home-data folder and the per-user folder name to the manager, so "Zirudorave
    // Saves" becomes the last part of user below; it also records the manager's debug lines,
    // message boxes and detached names.
    fileTest::cServiceRecorder services{appData, u"Zirudorave Saves"};
    std::string user = appData + "/Zirudorave Saves/";
    // Held by pointer so start can replace the manager and clearWorld can drop it; only one
    // manager may live at a time.
    std::unique_ptr<cFileManager> manager;

    void start(tPackFilter filter = {})
    {
        // Needed before building the next one: assigning make_unique directly would construct the
        // new manager while the old still exists, and the constructor throws "Object already
        // exist." when a manager is alive. If the constructor throws, manager stays null.
        manager.reset();
        // The extension is given in capitals, yet a.pack and packs/b.PACK are both read as packs,
        // so the extension matches whatever its case. An empty filter keeps every pack.
        manager = std::make_unique<cFileManager>(utf8ToWide(program), "PACK", std::move(filter));
    }

    std::string contentOf(const std::string& name)
    {
        std::unique_ptr<iFile> file = manager->openFile(name, fileAccessRead);
        return file ? fileTest::readAll(*file) : "<none>";
    }

    std::vector<std::string> listed(const std::string& prefix, bool descendants = true)
    {
        // A fresh vector, because listFiles appends to what it is given rather than clearing it;
        // see the "kept" check in ListingByPrefix.
        std::vector<std::string> names;
        manager->listFiles(prefix, names, descendants);
        return names;
    }

    void save(const std::string& name, const std::string& content)
    {
        // Opens with create set through the enciphering path, so the bytes on disk are not the
        // plain text. The file is finished when the pointer leaves scope at the end of this
        // helper; tests read the name back only after that.
        std::unique_ptr<iFile> file = manager->openCryptFile(name, true);
        ASSERT_EQ(file->write(content.data(), static_cast<int>(content.size())),
                  static_cast<int>(content.size()));
    }

    void clearWorld()
    {
        // The manager goes first so nothing holds the folders; then both trees go, while root
        // itself stays. Each looped case thus starts with no files at all.
        manager.reset();
        std::filesystem::remove_all(program);
        std::filesystem::remove_all(appData);
    }
};

} // namespace

// Each case lists which layers exist before the start, peeling them from the top. The order shown
// is: loose user file, user pack, later data pack, earlier data pack, loose data file. For example
// dataLoose | packA, which is 3, gives "pack a", and packA | userPack gives "user pack".
TEST_F(FileManager, PrecedenceFromUserFileDownToLooseDataFile)
{
    // Bits combined with | so one number names the layers of a case; SCOPED_TRACE prints that
    // number, for example 7 for the three data layers.
    enum : unsigned { dataLoose = 1, packA = 2, packB = 4, userPack = 8, userLoose = 16 };
    struct sCase {
        unsigned layers;
        const char* expected;
    };
    const std::vector<sCase> cases = {
        {dataLoose | packA | packB | userPack | userLoose, "user file"},
        {dataLoose | packA | packB | userPack, "user pack"},
        {dataLoose | packA | packB, "pack b"},
        {dataLoose | packA, "pack a"},
        {dataLoose, "data file"},
        {dataLoose | userLoose, "user file"},
        {packA | userPack, "user pack"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.layers);
        clearWorld();
        // Present in every round, to show that a name held by one layer alone is still found
        // whatever lies above other names.
        writeBytes(data + "other.txt", "other");
        if (c.layers & dataLoose)
            writeBytes(data + "X.xml", "data file");
        if (c.layers & packA)
            makeZip(data + "a.pack", {{"x.xml", "pack a"}, {"only-a.txt", "a"}});
        // Both the extension and the entry name differ in case from the rest, and the pack sits in
        // a subfolder: it is still found, X.XML answers to x.xml, and it wins over a.pack.
        if (c.layers & packB)
            makeZip(data + "packs/b.PACK", {{"X.XML", "pack b"}});
        if (c.layers & userPack)
            makeZip(user + "mods/u.pack", {{"x.xml", "user pack"}});
        if (c.layers & userLoose)
            writeBytes(user + "x.xml", "user file");
        start();
        EXPECT_EQ(contentOf("x.xml"), c.expected);
        EXPECT_EQ(contentOf("other.txt"), "other");
        // Only a loose file in the per-user folder is the user's: the case with a user pack and no
        // loose user file expects false.
        EXPECT_EQ(manager->isUserFile("x.xml"), (c.layers & userLoose) != 0);
    }
}

// Saving over a name served by a pack shadows it, and removing the save brings back the highest
// layer left, here pack b.
TEST_F(FileManager, SavingHidesAndRemovingRestoresThePackEntry)
{
    writeBytes(data + "x.xml", "data file");
    makeZip(data + "a.pack", {{"x.xml", "pack a"}});
    makeZip(data + "b.pack", {{"x.xml", "pack b"}});
    start();
    EXPECT_EQ(contentOf("x.xml"), "pack b");

    save("x.xml", "saved");
    EXPECT_EQ(contentOf("x.xml"), "saved");
    EXPECT_TRUE(manager->isUserFile("x.xml"));
    // The first four bytes are the "SECF" marker, not "save", so the file is enciphered on disk
    // while contentOf reads it back plain.
    EXPECT_EQ(readBytes(user + "x.xml").substr(0, 4), "SECF");

    EXPECT_TRUE(manager->removeFile("x.xml"));
    EXPECT_EQ(contentOf("x.xml"), "pack b");
    EXPECT_FALSE(manager->isUserFile("x.xml"));
    // Nothing of the user's remains, so a second removal reports false and leaves the pack entry
    // alone.
    EXPECT_FALSE(manager->removeFile("x.xml"));

    // A name in no other layer: saving creates the profiles folder, and removing the file leaves
    // the name unknown to exists and to reads.
    save("profiles/new.xml", "n");
    EXPECT_TRUE(manager->exists("profiles/new.xml"));
    EXPECT_TRUE(manager->removeFile("profiles/new.xml"));
    EXPECT_FALSE(manager->exists("profiles/new.xml"));
    EXPECT_EQ(contentOf("profiles/new.xml"), "<none>");
}

TEST_F(FileManager, NamesAreFoldedButPathsOnDiskKeepTheirCase)
{
    writeBytes(data + "Sys/Constants.XML", "constants");
    // Both names fold to "dup.txt"; "D" is 0x44 and "d" is 0x64, so dup.txt is the later in byte
    // order and is the one the lookup must return.
    writeBytes(data + "Dup.txt", "upper");
    writeBytes(data + "dup.txt", "lower");
    makeZip(data + "Fonts.pack", {{"Fonts/Main.FNT", "font"}});
    writeBytes(user + "Profiles/Profiles.xml", "index");
    start();

    // Both roots come back as on disk, capitals, spaces and trailing slash kept.
    EXPECT_EQ(wideToUtf8(manager->getDataRoot()), data);
    EXPECT_EQ(wideToUtf8(manager->getUserRoot()), user);
    // Any mix of case in the asked name finds the file stored as Sys/Constants.XML.
    EXPECT_TRUE(manager->exists("SYS/constants.Xml"));
    EXPECT_EQ(contentOf("sys/constants.xml"), "constants");
    EXPECT_EQ(contentOf("fonts/main.fnt"), "font");
    EXPECT_EQ(contentOf("profiles/profiles.xml"), "index");
    // Two spellings of one name: the later in byte order wins, every time.
    EXPECT_EQ(contentOf("dup.txt"), "lower");

    // Cleared so the check below sees only the line this lookup produces.
    services.debugLines.clear();
    // The backslash is not a folder separator in lookup names, so this name misses, and the miss
    // is reported once, with the name as it was asked.
    EXPECT_EQ(contentOf("sys\\constants.xml"), "<none>");
    EXPECT_EQ(services.debugLines,
              std::vector<std::string>{"File 'sys\\constants.xml' not found."});

    // Saving over an existing user file keeps its spelling on disk.
    save("PROFILES/profiles.xml", "new index");
    EXPECT_EQ(contentOf("profiles/profiles.xml"), "new index");
    // The folder holds only Profiles.xml, so a save under a capitalised name wrote to the existing
    // spelling and left neither a second file nor a temporary one.
    EXPECT_EQ(fileTest::folderNames(user + "Profiles"), std::vector<std::string>{"Profiles.xml"});
    EXPECT_TRUE(manager->removeFile("profiles/profiles.xml"));
    EXPECT_FALSE(fileTest::fileExists(user + "Profiles/Profiles.xml"));
}

// Names beginning with a dot are skipped at any level, in the data and user folders alike; a
// pack's folder entry, ending in a slash, is not a file; and a linked folder is not walked.
TEST_F(FileManager, DotNamesFolderEntriesAndLinkedFoldersAreNotIndexed)
{
    writeBytes(data + ".hidden.xml", "h");
    writeBytes(data + ".git/config", "g");
    writeBytes(data + "ok/.swap", "s");
    writeBytes(data + "ok/y.xml", "y");
    makeZip(data + "z.pack", {{"dir/", ""}, {"dir/z.xml", "z"}});
    // The link points at its own parent, so following it would repeat the data folder inside
    // itself without end.
    std::filesystem::create_directory_symlink(data, data + "loop");
    writeBytes(user + ".cache/c.xml", "c");
    start();
    // Only two names remain, in sorted order: the pack's file entry and the file in ok/.
    EXPECT_EQ(listed(""), (std::vector<std::string>{"dir/z.xml", "ok/y.xml"}));
}

// The prefix is matched as plain text against folded names, not by folder: "sounds" also takes
// soundsx.txt. With descendants false, a folder prefix gives nothing and a full file name gives
// that file alone, folded to lower case.
TEST_F(FileManager, ListingByPrefix)
{
    writeBytes(data + "sounds/a.ogg", "");
    writeBytes(data + "sounds/music/b.ogg", "");
    writeBytes(data + "soundsx.txt", "");
    writeBytes(data + "sprites/c.png", "");
    start();
    struct sCase {
        std::string prefix;
        bool descendants;
        std::vector<std::string> expected;
    };
    const std::vector<sCase> cases = {
        {"sounds/", true, {"sounds/a.ogg", "sounds/music/b.ogg"}},
        {"sounds/", false, {}},
        {"SOUNDS/A.OGG", false, {"sounds/a.ogg"}},
        {"sounds", true, {"sounds/a.ogg", "sounds/music/b.ogg", "soundsx.txt"}},
        {"nothing/", true, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(listed(c.prefix, c.descendants), c.expected);
    }
    // listFiles appends: "kept" stays first and the match is added after it.
    std::vector<std::string> names = {"kept"};
    manager->listFiles("sprites/", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "sprites/c.png"}));
}

TEST_F(FileManager, UserFolderListingHoldsOnlyTheFoldersOwnFiles)
{
    writeBytes(user + "profiles/00000001.xml", "");
    writeBytes(user + "profiles/00000001.xml.backup", "");
    writeBytes(user + "profiles/sub/deep.xml", "");
    writeBytes(user + "profiles/.hidden", "");
    makeZip(user + "profiles/extra.pack", {{"e.xml", "e"}});
    start();
    std::vector<std::string> names;
    manager->listUserFiles("profiles/", names);
    EXPECT_EQ(names, (std::vector<std::string>{"00000001.xml", "00000001.xml.backup"}));
}

// The per-user folder comes from the names the services supply: the application directory first,
// the window title when it is empty. Backslashes turn into slashes, as the first case shows. With
// no names at all the start throws a C string.
TEST_F(FileManager, ThePerUserFolderComesFromTheConstants)
{
    struct sCase {
        std::u16string appDirectory, windowTitle;
        std::string expected; // below the application-data folder
    };
    const std::vector<sCase> cases = {
        {u"Saves\\Game", u"Title", "Saves/Game/"},
        {u"Saves/Game", u"", "Saves/Game/"},
        {u"", u"Window Title", "Window Title/"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.expected);
        clearWorld();
        services.names = {c.appDirectory, c.windowTitle};
        start();
        EXPECT_EQ(wideToUtf8(manager->getUserRoot()), appData + "/" + c.expected);
        // The new folder and the home-data folder above it are both created owner-only, 0700.
        EXPECT_EQ(fileTest::permissionsOf(appData + "/" + c.expected), 0700u);
        EXPECT_EQ(fileTest::permissionsOf(appData), 0700u);
    }
    clearWorld();
    services.names = {};
    try {
        start();
        FAIL() << "started";
    } catch (const char* error) {
        EXPECT_STREQ(error, "app_directory not defined.");
    }
    // A failed start registers no instance, so a later start can build one.
    EXPECT_EQ(iFileManager::instance(), nullptr);
}

TEST_F(FileManager, TheConstantsFileNamesThePerUserFolder)
{
    // The recorder's hooks are replaced and only the home-data folder is set again, so the folder
    // name must come from Sys/Constants.xml: app_directory from the game element, else its
    // window_title.
    resetFileServices();
    fileServices().appDataFolder = [this] { return utf8ToWide(appData); };
    struct sCase {
        std::string constants;
        bool encipher;
        std::string expected; // empty: the start fails
    };
    const std::vector<sCase> cases = {
        {R"(<constants><game app_directory="My\Saves" window_title="T"/></constants>)", false,
         "My/Saves/"},
        {R"(<constants><game window_title="Title Only"/></constants>)", true, "Title Only/"},
        {R"(<constants><graphics/></constants>)", false, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.constants);
        clearWorld();
        // Creates the Sys folder and the file before either branch writes it.
        writeBytes(data + "Sys/Constants.xml", "");
        if (c.encipher) {
            // The constants are written enciphered through cCryptFile over a cRealFile, and the
            // file closes at the end of this block, before start reads it; the second case shows
            // such a file is read as well as a plain one.
            cCryptFile file(std::make_unique<cRealFile>(data + "Sys/Constants.xml", fileAccessWrite,
                                                        fileCreateAlways));
            file.write(c.constants.data(), static_cast<int>(c.constants.size()));
        } else {
            writeBytes(data + "Sys/Constants.xml", c.constants);
        }
        if (c.expected.empty()) {
            // Without a game element no folder can be named, so the start throws a C string, as
            // with no names set.
            EXPECT_THROW(start(), const char*);
            continue;
        }
        start();
        EXPECT_EQ(wideToUtf8(manager->getUserRoot()), appData + "/" + c.expected);
    }
}

// A parse error of the constants file is reported with the file's name and
// the parser's words, whether or not the per-user folder could still be named.
TEST_F(FileManager, AMalformedConstantsFileIsNamedWithItsParseError)
{
    resetFileServices();
    fileServices().appDataFolder = [this] { return utf8ToWide(appData); };
    std::vector<std::string> lines;
    // Collects every debug line, so the test can demand exactly one report per start.
    fileServices().debugPrint = [&lines](const std::string& line) { lines.push_back(line); };
    const std::string prefix = "The constants file sys/constants.xml is not well-formed XML: ";

    // The text breaks off inside an attribute, so parsing fails before the game element is whole:
    // the start throws a cNarrowString that begins with the prefix and gives a line and char
    // position, and one "(EE)" debug line repeats it. The file is lower-case on disk here and is
    // still found.
    writeBytes(data + "sys/constants.xml", "<constants><game app_directory=");
    try {
        start();
        FAIL() << "started";
    } catch (const cNarrowString& error) {
        EXPECT_EQ(error.text().rfind(prefix, 0), 0u) << error.text();
        EXPECT_NE(error.text().find(" line 1 char "), std::string::npos) << error.text();
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("(EE) " + prefix, 0), 0u) << lines[0];

    // Damage after the "game" element still lets the game start, and still
    // says so.
    lines.clear();
    // The game element is complete, but the closing tag does not match Time; the folder is named
    // from the part read and the start succeeds, yet one line reports the mismatched tag.
    writeBytes(data + "sys/constants.xml",
               R"(<constants><game app_directory="Saves"/><Time MinFps="15"></constants>)");
    start();
    EXPECT_EQ(wideToUtf8(manager->getUserRoot()), appData + "/Saves/");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("mismatched tag"), std::string::npos) << lines[0];
}

// The per-user folder and any folder a save creates are 0700, and the saved file is 0600.
TEST_F(FileManager, SavesAreOwnerOnly)
{
    start();
    save("profiles/00000001.xml", "values");
    EXPECT_EQ(fileTest::permissionsOf(user), 0700u);
    EXPECT_EQ(fileTest::permissionsOf(user + "profiles"), 0700u);
    EXPECT_EQ(fileTest::permissionsOf(user + "profiles/00000001.xml"), 0600u);
}

// A save that fails partway, whether by a short write or by the writer's own exception, leaves the
// earlier content readable and no temporary file beside it.
TEST_F(FileManager, AFailedSaveKeepsThePreviousFile)
{
    start();
    save("profiles/profiles.xml", "old index");
    const std::string big(100000, 'n');
    {
        std::unique_ptr<iFile> file = manager->openCryptFile("profiles/profiles.xml", true);
        // Declared after the file, so it is destroyed first: the 4096-byte limit covers only the
        // 100000-byte write, and the close runs without it.
        fileTest::cFileSizeLimit limit(4096);
        const int size = static_cast<int>(big.size());
        EXPECT_LT(file->write(big.data(), size), size);
    }
    EXPECT_EQ(contentOf("profiles/profiles.xml"), "old index");
    // The exception unwinds the file after a partial write, without the writer ever finishing it.
    try {
        std::unique_ptr<iFile> file = manager->openCryptFile("profiles/profiles.xml", true);
        file->write("half", 4);
        throw std::runtime_error("the writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contentOf("profiles/profiles.xml"), "old index");
    // A single name in the folder: neither failed save left a temporary file behind.
    EXPECT_EQ(fileTest::folderNames(user + "profiles"), std::vector<std::string>{"profiles.xml"});
}

// A name enters the index only when its save lands: a first save that
// fails leaves a new name unknown, and a data file of that name readable.
TEST_F(FileManager, AFailedFirstSaveLeavesTheIndexAsItWas)
{
    writeBytes(data + "game/shipped.xml", "shipped");
    start();
    const std::string big(100000, 'n');
    // One name that is new, and one that shadows a shipped data file.
    for (const std::string name : {"profiles/new.xml", "game/shipped.xml"}) {
        std::unique_ptr<iFile> file = manager->openCryptFile(name, true);
        fileTest::cFileSizeLimit limit(4096);
        const int size = static_cast<int>(big.size());
        EXPECT_LT(file->write(big.data(), size), size) << name;
    }
    // The failed first save entered neither name: the new one is unknown and the shipped file
    // still reads from data, not the user's.
    EXPECT_FALSE(manager->exists("profiles/new.xml"));
    EXPECT_EQ(listed("profiles/"), std::vector<std::string>{});
    EXPECT_EQ(contentOf("game/shipped.xml"), "shipped");
    EXPECT_FALSE(manager->isUserFile("game/shipped.xml"));
    // Saved whole, both are the user's.
    save("profiles/new.xml", "new");
    save("game/shipped.xml", "mine");
    EXPECT_EQ(contentOf("profiles/new.xml"), "new");
    EXPECT_EQ(contentOf("game/shipped.xml"), "mine");
}

// At start, files named with a leading dot, a saved file's name, a dot and six letters or digits
// are removed and reported. Near misses stay: no six-character suffix, five characters, a dash in
// the suffix, or no leading dot.
TEST_F(FileManager, TheStartRemovesTheTemporaryFilesOfSavesCutShort)
{
    start();
    save("profiles/profiles.xml", "index");
    save("events.xml", "events");
    // What a program killed before its renames leaves, beside files that only
    // look alike.
    const std::vector<std::string> leftovers = {
        "profiles/.profiles.xml.Ab3xYz", "profiles/.00000001.xml.q0Q0q0", ".events.xml.ZZZZZZ"};
    const std::vector<std::string> kept = {".keep", "profiles/.x.abcde", "profiles/.x.abc-ef",
                                           "profiles/x.abcdef"};
    for (const std::string& name : leftovers)
        writeBytes(user + name, "part");
    for (const std::string& name : kept)
        writeBytes(user + name, "mine");
    // Cleared so the count below sees only this start's lines, one per removed file.
    services.debugLines.clear();
    start();
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fileTest::fileExists(user + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(readBytes(user + name), "mine") << name;
    // The saved file itself is untouched by the sweep.
    EXPECT_EQ(contentOf("profiles/profiles.xml"), "index");
    size_t lines = 0;
    for (const std::string& line : services.debugLines)
        lines += line.find("left by a save that was cut short") != std::string::npos;
    EXPECT_EQ(lines, leftovers.size());
}

// Writing through openFile changes nothing on disk while the file is open; at close, bytes 2 and 3
// are replaced and the rest kept, so "0123456789" becomes "01AB456789".
TEST_F(FileManager, OpeningForWritingRewritesInPlace)
{
    writeBytes(data + "plain.txt", "0123456789");
    start();
    {
        std::unique_ptr<iFile> file =
            manager->openFile("plain.txt", fileAccessRead | fileAccessWrite);
        file->seek(2, fileSeekSet);
        EXPECT_EQ(file->write("AB", 2), 2);
        EXPECT_EQ(readBytes(data + "plain.txt"), "0123456789");
    }
    EXPECT_EQ(readBytes(data + "plain.txt"), "01AB456789");
}

// copyFile reads the source from any layer, here a pack, and writes an enciphered copy into the
// per-user folder, which then counts as the user's.
TEST_F(FileManager, CopiesLandEncipheredInTheUserFolder)
{
    makeZip(data + "b.pack", {{"x.xml", "pack b"}});
    start();
    manager->copyFile("x.xml", "backup/x.xml.backup");
    EXPECT_TRUE(manager->isUserFile("backup/x.xml.backup"));
    EXPECT_EQ(contentOf("backup/x.xml.backup"), "pack b");
    EXPECT_EQ(readBytes(user + "backup/x.xml.backup").substr(0, 4), "SECF");

    // A missing source creates nothing, neither in the index nor on disk, and the call does not
    // throw.
    manager->copyFileW(u"missing.xml", u"backup/missing.xml");
    EXPECT_FALSE(manager->exists("backup/missing.xml"));
    EXPECT_FALSE(fileTest::fileExists(user + "backup/missing.xml"));
}

// Moves take real paths. The destination's backslash is a separator here, so the file lands at
// Moved/File.txt, replacing "old"; the source is gone, and the folded name enters the index and is
// passed once to the services as detached.
TEST_F(FileManager, MovesReplaceTheDestinationAndEnterTheIndex)
{
    start();
    const std::string source = root.path() + "/outside.txt";
    writeBytes(source, "moved content");
    writeBytes(user + "Moved/File.txt", "old");
    manager->moveFile(source, user + "Moved\\File.txt");
    EXPECT_FALSE(fileTest::fileExists(source));
    EXPECT_EQ(readBytes(user + "Moved/File.txt"), "moved content");
    EXPECT_EQ(contentOf("moved/file.txt"), "moved content");
    EXPECT_EQ(services.detached, std::vector<std::string>{"moved/file.txt"});

    writeBytes(source, "wide");
    manager->moveFileW(utf8ToWide(source), utf8ToWide(user + "w.txt"));
    EXPECT_EQ(contentOf("w.txt"), "wide");

    // The source was moved away above, so both moves of a missing source throw, each in the string
    // type of its call.
    EXPECT_THROW(manager->moveFile(source, user + "x.txt"), cNarrowString);
    EXPECT_THROW(manager->moveFileW(utf8ToWide(source), utf8ToWide(user + "x.txt")), cWideString);
}

TEST_F(FileManager, MovesBetweenFileSystemsCopyAndKeepTheSource)
{
    struct stat shm, tmp;
    // Skipped unless /dev/shm lies on another device than the temporary folder, since only then
    // does a move cross file systems.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(root.path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    fileTest::cTempFolder dummy;
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created folder's path.
    std::string pattern = "/dev/shm/zd-move-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string source = pattern + "/source.bin";
    const std::string content(300000, 'm');
    writeBytes(source, content);
    start();
    // Across file systems the 300000 bytes are copied whole, and the source is kept.
    manager->moveFile(source, user + "far/away.bin");
    EXPECT_EQ(readBytes(user + "far/away.bin"), content);
    EXPECT_TRUE(fileTest::fileExists(source));
    // Removed here because it lies outside root.
    std::filesystem::remove_all(pattern);
}

TEST_F(FileManager, DiskChecks)
{
    writeBytes(data + "a.txt", "a");
    start();
    // existsOnDisk and isAccessible test real paths, not indexed names.
    EXPECT_TRUE(manager->existsOnDisk(data + "a.txt"));
    EXPECT_FALSE(manager->existsOnDisk(data + "b.txt"));
    EXPECT_TRUE(manager->isAccessible(utf8ToWide(data + "a.txt")));
    EXPECT_FALSE(manager->isAccessible(utf8ToWide(data + "b.txt")));

    // Files outside the index: opened where they are, never entered.
    std::unique_ptr<iFile> file = manager->openRealFile(user + "Logs/Run.log", true);
    EXPECT_EQ(file->write("x", 1), 1);
    EXPECT_TRUE(fileTest::fileExists(user + "Logs/Run.log"));
    EXPECT_FALSE(manager->exists("logs/run.log"));
    // Opening a missing file without create throws the wide string type.
    EXPECT_THROW(manager->openRealFileW(utf8ToWide(user + "none.txt"), false), cWideString);
}

// cMemoryFile built from a name reads through the live manager's index: names fold, packed entries
// come out whole, a saved file reads back deciphered as its 4 plain bytes, and a missing name
// gives an empty file.
TEST_F(FileManager, MemoryFilesReadThroughTheIndex)
{
    makeZip(data + "sounds.pack", {{"sounds/click.wav", "RIFF...."}});
    start();
    save("sounds/user.wav", "mine");
    cMemoryFile packed("Sounds/Click.wav");
    EXPECT_EQ(std::string(packed.getData(), packed.getData() + packed.getSize()), "RIFF....");
    cMemoryFile saved("sounds/user.wav");
    EXPECT_EQ(saved.getSize(), 4);
    cMemoryFile missing("sounds/none.wav");
    EXPECT_EQ(missing.getSize(), 0);
}

// A second manager cannot be built while one lives; the failed construction throws a C string and
// leaves the first registered.
TEST_F(FileManager, OnlyOneFileManager)
{
    start();
    try {
        cFileManager second(utf8ToWide(program), "pack");
        FAIL() << "second instance";
    } catch (const char* error) {
        EXPECT_STREQ(error, "Object already exist.");
    }
    EXPECT_EQ(iFileManager::instance(), manager.get());
}

TEST_F(FileManager, ABrokenDataPackStopsTheStartWithAClearMessage)
{
    makeZip(data + "good.pack", {{"g.xml", "g"}});
    // 5000 bytes, so the pack is large enough that cutting its last 30 bytes below takes off the
    // archive's end, where a zip keeps its directory's end record.
    makeZip(data + "broken.pack", {{"x.xml", std::string(5000, 'x')}});
    const std::string bytes = readBytes(data + "broken.pack");
    writeBytes(data + "broken.pack", bytes.substr(0, bytes.size() - 30));
    const std::u16string message = u"Pack file \"" + utf8ToWide(data + "broken.pack") +
                                   u"\" cannot be opened: it is not a readable zip archive.";
    // A broken data pack stops the start: the error names the pack's full path, both parts of the
    // one recorded message box carry that text, no instance remains and packEntryPositions is left
    // empty.
    try {
        start();
        FAIL() << "started";
    } catch (const cWideString& error) {
        EXPECT_EQ(error.text(), message);
    }
    ASSERT_EQ(services.messageBoxes.size(), 1u);
    EXPECT_EQ(services.messageBoxes[0], wideToUtf8(message) + "|" + wideToUtf8(message));
    EXPECT_EQ(iFileManager::instance(), nullptr);
    EXPECT_TRUE(packEntryPositions.empty());

    // The pack filter can leave the broken archive out.
    std::vector<std::string> asked;
    // The filter is asked with each pack's name as listed, in sorted order, and returning false
    // leaves that pack out; the good pack is still read.
    start([&asked](const std::string& pack) {
        asked.push_back(pack);
        return pack != "broken.pack";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"broken.pack", "good.pack"}));
    EXPECT_EQ(contentOf("g.xml"), "g");
    EXPECT_FALSE(manager->exists("x.xml"));
}

// Anyone who can write to the per-user folder could drop a broken pack there;
// it is skipped, whole, and the game starts with what lies below it.
TEST_F(FileManager, ABrokenUserPackIsSkippedWithAWarning)
{
    writeBytes(data + "x.xml", "data file");
    // 5000 bytes, so cutting the last 30 below breaks the archive's end and a.pack cannot be
    // opened.
    makeZip(user + "a.pack", {{"x.xml", std::string(5000, 'x')}});
    const std::string bytes = readBytes(user + "a.pack");
    writeBytes(user + "a.pack", bytes.substr(0, bytes.size() - 30));
    // A directory that breaks off after its first entry adds none of its entries.
    makeZip(user + "b.pack", {{"x.xml", "cut 1"}, {"y.xml", "cut 2"}, {"z.xml", "cut 3"}});
    std::string cut = readBytes(user + "b.pack");
    // Finds the second central-directory record by the zip format's signature; changing its fourth
    // byte breaks that record, so the directory reads only as far as its first entry.
    const size_t second = cut.find("PK\x01\x02", cut.find("PK\x01\x02") + 1);
    cut[second + 3] = 0x7F;
    writeBytes(user + "b.pack", cut);
    makeZip(user + "c.pack", {{"c.xml", "c"}});
    start();
    // b.pack held "cut 1" under x.xml, yet the data file is read: b's first entry was not kept
    // either.
    EXPECT_EQ(contentOf("x.xml"), "data file");
    // y.xml lived only in b.pack, so its absence shows b was dropped whole, not cut at the break.
    EXPECT_FALSE(manager->exists("y.xml"));
    EXPECT_EQ(contentOf("c.xml"), "c");
    // A broken user pack raises no message box, unlike a broken data pack.
    EXPECT_TRUE(services.messageBoxes.empty());
    // Counts debug lines that begin with "(WW) Pack file \"" and the given text and contain "; it
    // is skipped."; each pack must be warned about exactly once.
    const auto warned = [this](const std::string& text) {
        return std::count_if(services.debugLines.begin(), services.debugLines.end(),
                             [&text](const std::string& line) {
                                 return line.rfind("(WW) Pack file \"" + text, 0) == 0 &&
                                        line.find("; it is skipped.") != std::string::npos;
                             });
    };
    EXPECT_EQ(warned(user + "a.pack\" in the per-user folder cannot be opened: "), 1);
    EXPECT_EQ(warned(user + "b.pack\" in the per-user folder cannot be read: "), 1);
}

// An entry refused for what it declares falls through to the next source of
// its name, and the log names the entry, not the file read instead.
TEST_F(FileManager, ARefusedPackEntryFallsThroughToTheNextSource)
{
    // Each case names the layers present. The refused entry, X.xml holding "tiny" but claiming a
    // huge compressed size, sits in a data pack or a user pack; reads fall to the next source of
    // x.xml, or to nothing when there is none.
    struct sCase {
        const char* layers;
        const char* expected;
    };
    const std::vector<sCase> cases = {
        {"data loose, data pack refused", "data file"},
        {"data pack, user pack refused", "pack a"},
        {"data loose, user pack refused", "data file"},
        {"data pack refused only", "<none>"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.layers);
        clearWorld();
        services.debugLines.clear();
        const std::string layers = c.layers;
        if (layers.find("data loose") != std::string::npos)
            writeBytes(data + "x.xml", "data file");
        // The comma tells "data pack," apart from "data pack refused", so only the second case
        // writes a good data pack.
        if (layers.find("data pack,") != std::string::npos)
            makeZip(data + "a.pack", {{"x.xml", "pack a"}});
        // For cases naming "data pack refused" the bad pack is data/b.pack; otherwise it is u.pack
        // in the per-user folder.
        std::string refusedPack;
        if (layers.find("data pack refused") != std::string::npos)
            refusedPack = data + "b.pack";
        else
            refusedPack = user + "u.pack";
        fileTest::makeZipClaimingCompressedSize(refusedPack, "X.xml", "tiny", 0x7FFFFFF0u);
        start();
        EXPECT_EQ(contentOf("x.xml"), c.expected);
        const std::string refusal = "(EE) Pack entry 'X.xml' in '" + refusedPack +
                                    "' refused: the entry claims more bytes than the archive "
                                    "holds.";
        // The refusal is logged exactly once, naming the entry as stored, X.xml in capitals, and
        // its pack, not the file read in its place.
        EXPECT_EQ(std::count(services.debugLines.begin(), services.debugLines.end(), refusal), 1)
            << ::testing::PrintToString(services.debugLines);
    }
}

// A data pack whose directory breaks off after its first entry stops the start with a C string and
// leaves packEntryPositions empty. A pack with no entries at all is fine and adds nothing.
TEST_F(FileManager, ADirectoryThatBreaksOffWhileWalkedStopsTheStart)
{
    makeZip(data + "cut.pack", {{"1.xml", "1"}, {"2.xml", "2"}, {"3.xml", "3"}});
    std::string bytes = readBytes(data + "cut.pack");
    // Same corruption as for b.pack above: the second directory record's signature is broken.
    const size_t second = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02") + 1);
    bytes[second + 3] = 0x7F;
    writeBytes(data + "cut.pack", bytes);
    try {
        start();
        FAIL() << "started";
    } catch (const char* error) {
        EXPECT_STREQ(error, "Pack finder raise error during search.");
    }
    EXPECT_TRUE(packEntryPositions.empty());

    clearWorld();
    makeZip(data + "empty.pack", {});
    writeBytes(data + "a.txt", "a");
    start();
    EXPECT_EQ(listed(""), std::vector<std::string>{"a.txt"});
}

TEST_F(FileManager, MutatedPacksNeverCrashTheStartOrTheReads)
{
    makeZip(data + "m.pack", {{"a.xml", std::string(3000, 'a')},
                              {"b/c.xml", "c"},
                              {"d.bin", std::string(9000, 'd'), false}});
    const std::string original = readBytes(data + "m.pack");
    // A fixed seed makes the 150 rounds the same on every run.
    fileTest::cTestRandom random(77);
    int started = 0;
    for (int round = 0; round < 150; ++round) {
        std::string bytes = original;
        // At least one byte is overwritten with a random value each round.
        const uint32_t changes = 1 + random.below(6);
        for (uint32_t i = 0; i < changes; ++i)
            bytes[random.below(static_cast<uint32_t>(bytes.size()))] =
                static_cast<char>(random.next() & 0xFF);
        writeBytes(data + "m.pack", bytes);
        // A start may fail with any of the three thrown types; such a round is skipped.
        try {
            start();
        } catch (const cWideString&) {
            continue;
        } catch (const cNarrowString&) {
            continue;
        } catch (const char*) {
            continue;
        }
        ++started;
        // Every name a started manager lists is read whole; no read may give more than 9000 bytes,
        // the largest entry, and a cNarrowString thrown by a read is accepted.
        for (const std::string& name : listed("")) {
            try {
                cMemoryFile whole(name);
                EXPECT_LE(whole.getSize(), 9000);
            } catch (const cNarrowString&) {
            }
        }
    }
    // At least one damaged pack must start, so the reads above are exercised.
    EXPECT_GT(started, 0);
}
