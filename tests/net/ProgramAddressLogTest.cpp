// A server address in the player's settings may carry a user and a password,
// written in any form: any number of slashes or escaped ones after the
// scheme, a ";" for the ":", a "#" or "/" inside the password. The game
// refuses such addresses, and the lines that say so (the transport's refusal,
// the social service's start) show nothing of what stands before the last "@".
#include "support/ProgramData.h"
#include "support/ProgramRunner.h"
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(ProgramAddressLog, AddressesInAnyFormAreLoggedWithoutTheirPassword)
{
    zdtest::cProgramRunner run;
    const std::string data = zdtest::copyBuiltData(run);
    // Port 9 is never asked: the transport refuses both addresses unsent.
    ASSERT_TRUE(zdtest::replaceInFile(data + "/sys/settings.xml", "message_server=\"\"",
                                      "message_server=\"http;//ada:s3cr3t#pw@127.0.0.1:9/\""));
    ASSERT_TRUE(zdtest::replaceInFile(data + "/sys/settings.xml", "social_server=\"\"",
                                      "social_server=\"http:\\/\\/ada:s3cr3t/pw@127.0.0.1:9\""));
    const std::string trace = run.path("trace.txt");
    std::vector<std::string> args = zdtest::headlessArgs(run, "200", trace, battletest::kToBattle);
    args.insert(args.end(), {"--data", data});
    ASSERT_EQ(run.runWithEnvironment({"ZIRUDORAVE_NETWORK=on"}, args), 0) << run.output();

    const std::string lines = zdtest::readFile(trace) + run.output();
    EXPECT_NE(lines.find("refused for 127.0.0.1:9/get_messages"), std::string::npos) << lines;
    EXPECT_NE(lines.find("social service at 127.0.0.1:9"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("s3cr3t"), std::string::npos) << lines;
}

} // namespace
