// The game program started over damaged files, as a new player would meet
// them: what it says on the standard error, and whether it starts at all.
#include <gtest/gtest.h>

#include "support/ProgramData.h"
#include "support/ProgramRunner.h"
#include "support/logic/SettingsTestSupport.h"

#include <filesystem>
#include <sstream>
#include <string>

namespace
{

using zdtest::cProgramRunner;

TEST(ProgramRecovery, AMalformedConstantsFileIsNamedWithItsParseError)
{
    cProgramRunner run;
    std::filesystem::create_directories(run.path("data/sys"));
    run.writeFile("data/sys/constants.xml", "<constants>\n<game app_directory=\"Zirudorave\"\n");
    // Exit code 1 means the program stopped at start.
    EXPECT_EQ(run.run({"--headless", "--frames", "5", "--data", run.path("data")}), 1);
    const std::string output = run.output();
    EXPECT_NE(output.find("The constants file sys/constants.xml is not well-formed XML: "),
              std::string::npos)
        << output;
    // Only the text up to "char " is matched, so the check does not depend on the exact character
    // position.
    EXPECT_NE(output.find("unclosed token line 2 char "), std::string::npos) << output;
}

TEST(ProgramRecovery, AnUnreadablePackInThePerUserFolderDoesNotStopTheGame)
{
    cProgramRunner run;
    std::filesystem::create_directories(run.path("user/Zirudorave"));
    // The pack starts like an archive but is cut short.
    run.writeFile("user/Zirudorave/mods.pack", "PK\x03\x04 this archive was cut off");
    const std::string trace = run.path("trace.txt");
    // Exit 0 shows the game ran anyway. The trace names the pack it could not open.
    EXPECT_EQ(run.run({"--headless", "--frames", "5", "--fixed-dt", "0.016", "--trace", trace}), 0)
        << run.output();
    EXPECT_NE(zdtest::readFile(trace).find("mods.pack\" in the per-user folder cannot be opened"),
              std::string::npos);
}

TEST(ProgramRecovery, ADataPackThatIsNoZipArchiveIsNamedOnceALine)
{
    cProgramRunner run;
    // A full data folder is copied so that the broken pack is the only fault.
    const std::string data = zdtest::copyBuiltData(run);
    run.writeFile("data/broken.pack", "PK\x03\x04 this archive was cut off");
    EXPECT_NE(run.run({"--headless", "--frames", "5", "--data", data}), 0);
    const std::string output = run.output();
    const std::string reason = "cannot be opened: it is not a readable zip archive.";
    // Counts the output lines that give the reason. Each such line must hold it once and name the
    // pack, so no message is repeated within a line.
    int lines = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find(reason);
        if (first == std::string::npos)
            continue;
        ++lines;
        EXPECT_EQ(line.find(reason, first + 1), std::string::npos) << line;
        EXPECT_NE(line.find("broken.pack"), std::string::npos) << line;
    }
    EXPECT_GE(lines, 1) << output;
}

// The settings a damaged per-user file is replaced with at the next save are
// the shipped ones, not empty values.
TEST(ProgramRecovery, ADamagedSettingsFileIsReplacedWithTheShippedSettings)
{
    cProgramRunner run;
    std::filesystem::create_directories(run.path("user/Zirudorave/sys"));
    // A file that holds nothing past the four-byte header counts as damaged.
    run.writeFile("user/Zirudorave/sys/settings.xml", "SECF");
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "5", "--fixed-dt", "0.016", "--trace", trace}), 0)
        << run.output();
    EXPECT_NE(zdtest::readFile(trace).find("Settings file sys/settings.xml is damaged; the "
                                           "shipped settings are used"),
              std::string::npos);
    // The rewritten file is read deciphered. Its text is UTF-16 little-endian, so each search
    // string is encoded the same way.
    const std::string saved =
        settingsTest::deciphered(zdtest::readFile(run.path("user/Zirudorave/sys/settings.xml")));
    // Shipped values appear in the saved file instead of empty ones.
    EXPECT_NE(saved.find(settingsTest::utf16Le("width=\"960\"")), std::string::npos);
    EXPECT_NE(saved.find(settingsTest::utf16Le("Music=\"0.7")), std::string::npos);
    EXPECT_NE(saved.find(settingsTest::utf16Le("reserve_sprite_count=\"2048\"")),
              std::string::npos);
}

} // namespace
