// The game program loads libcurl (and the thirty libraries it stands on) only
// when a request goes out: a run that talks to no server, with the network on
// or off, starts without it, and without OpenSSL's libcrypto, which the game
// needs for nothing else. The dynamic loader's own report (LD_DEBUG=files)
// names every library it maps.
#include <gtest/gtest.h>

#include "support/ProgramRunner.h"
#include "support/game/ProgramBattleSupport.h"

#include <ostream>
#include <string>

namespace
{

struct sLibraryCase {
    const char* network;
};

void PrintTo(const sLibraryCase& library, std::ostream* out)
{
    *out << "network " << library.network;
}

class ProgramHttpLibrary : public ::testing::TestWithParam<sLibraryCase>
{
};

TEST_P(ProgramHttpLibrary, RunWithoutServersNeverLoadsLibcurl)
{
    zdtest::cProgramRunner run;
    // Through the splash, the new player's name and the world map into the
    // first battle.
    const std::vector<std::string> args =
        zdtest::headlessArgs(run, "400", "", battletest::kToBattle);
    const int code = run.runWithEnvironment(
        {"LD_DEBUG=files", std::string("ZIRUDORAVE_NETWORK=") + GetParam().network}, args);
    const std::string output = run.output();
    ASSERT_EQ(code, 0) << output.substr(0, 4000);
    // The loader's report is there: the libraries the program needs are named.
    EXPECT_NE(output.find("file=libSDL2"), std::string::npos) << output.substr(0, 2000);
    EXPECT_EQ(output.find("libcurl"), std::string::npos)
        << output.substr(output.find("libcurl") > 300 ? output.find("libcurl") - 300 : 0, 600);
    EXPECT_EQ(output.find("libcrypto"), std::string::npos)
        << output.substr(output.find("libcrypto") > 300 ? output.find("libcrypto") - 300 : 0, 600);
}

INSTANTIATE_TEST_SUITE_P(Network, ProgramHttpLibrary,
                         ::testing::Values(sLibraryCase{"on"}, sLibraryCase{"off"}),
                         [](const ::testing::TestParamInfo<sLibraryCase>& testCase) {
                             return std::string("Network_") + testCase.param.network;
                         });

} // namespace
