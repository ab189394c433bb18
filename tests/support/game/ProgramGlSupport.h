// What the program's battle tests on OpenGL share besides the offscreen run
// and the golden pictures: a profile made by a first run that holds a planted
// battle save.
#pragma once

#include "support/ProgramGl.h"
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

namespace battletest
{

// A first run into the first battle makes the profile; the save is planted
// as that profile's.
inline ::testing::AssertionResult makeProfileWithSave(zdtest::cProgramRunner& run,
                                                      const sBattleSaveData& save)
{
    const int code =
        run.run({"--headless", "--frames", "120", "--fixed-dt", "0.016", "--input",
                 run.writeFile("first.txt", kToBattle), "--user-dir", run.path("user")});
    if (code != 0)
        return ::testing::AssertionFailure() << "the first run ended with " << code << ":\n"
                                             << run.output();
    if (!plantSave(run, encodeBattleSave(save)))
        return ::testing::AssertionFailure() << "the first run made no profile";
    return ::testing::AssertionSuccess();
}

} // namespace battletest
