/*
 * Checks the static path helpers of cEngine: classNameFor prefixes the lowercased program file
 * name and gives an empty name for an empty path or one ending in a separator, while dataRootFor
 * puts a relative data folder under the program's directory with its case kept and uses an
 * absolute one unchanged.
 */
#include <gtest/gtest.h>

#include "logic/Engine.h"

#include <string>

namespace
{

struct sClassNameCase {
    const char* path;
    const char16_t* expected;
};

TEST(Engine, ClassNameIsPrefixAndProgramFileInLowerCase)
{
    const sClassNameCase cases[] = {
        {"/opt/Games/Game.EXE", u"vuvozad_game.exe"},
        {"/home/me/game.exe", u"vuvozad_game.exe"},
        {"/usr/bin/zirudorave", u"vuvozad_zirudorave"},
        {"zirudorave", u"vuvozad_zirudorave"},
        {"/usr/bin/", u""},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::cEngine::classNameFor(c.path), c.expected) << c.path;
}

TEST(Engine, DataRootKeepsTheCaseOfThePath)
{
    EXPECT_EQ(Engine::cEngine::dataRootFor("/Home/Me/Games/zirudorave", ""), "/Home/Me/Games/");
    EXPECT_EQ(Engine::cEngine::dataRootFor("/Home/Me/zirudorave", "Content/"), "/Home/Me/Content/");
    EXPECT_EQ(Engine::cEngine::dataRootFor("/Home/Me/zirudorave", "/srv/Data/"), "/srv/Data/");
    // A bare file name has no directory, so with no data folder the root is empty.
    EXPECT_EQ(Engine::cEngine::dataRootFor("zirudorave", ""), "");
}

} // namespace
