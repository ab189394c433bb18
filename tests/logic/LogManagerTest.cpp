/*
 * Checks the single program-wide log manager: it exists before any test runs, building a second
 * cLogManager throws a C string and leaves the instance unchanged, getLog returns the same log for
 * a repeated name with one header, and a getLog whose open failed registers nothing, so a later
 * call with the same name opens the file.
 */
#include "support/logic/LogTestSupport.h"

#include "EngineString.h"

#include <cstring>

using namespace Engine;

using LogManager = cLogFolderTest;

TEST_F(LogManager, TheProgramWideManagerExistsBeforeMain)
{
    ASSERT_NE(iLogManager::instance(), nullptr);
    EXPECT_NE(dynamic_cast<cLogManager*>(iLogManager::instance()), nullptr);
}

TEST_F(LogManager, ASecondManagerIsRefused)
{
    iLogManager* const first = iLogManager::instance();
    try {
        cLogManager second;
        FAIL() << "a second log manager was built";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Object already exist.");
    }
    EXPECT_EQ(iLogManager::instance(), first);
}

TEST_F(LogManager, SameNameGivesTheSameLogAndOneHeader)
{
    const std::u16string name = uniqueName();
    iLog& first = iLogManager::instance()->getLog(name, true);
    first.print("kept");
    iLog& second = iLogManager::instance()->getLog(name, true);
    EXPECT_EQ(&first, &second);
    iLog& third = iLogManager::instance()->getLog(name, false);
    EXPECT_EQ(&first, &third);
    const auto written = lines(fileOf(name));
    // Two lines, the header and the printed one, so neither later getLog wrote another header or
    // truncated the file, even the call passing true.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(message(written[1]), "kept");
}

TEST_F(LogManager, AFailedOpenRegistersNothing)
{
    const std::u16string name = uniqueName();
    setAppDirectory(u"");
    EXPECT_THROW(iLogManager::instance()->getLog(name, true), cWideString);
    setAppDirectory(u"game");
    iLog& log = iLogManager::instance()->getLog(name, true);
    log.print("opened now");
    EXPECT_EQ(lines(fileOf(name)).size(), 2u);
}
