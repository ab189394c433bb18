// The game program, run headless with a scripted input file, reports through
// its trace the keys, clicks and typed characters its input service received,
// each at the frame it reached the game.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// The trace lines of the input kinds, in file order.
std::vector<std::string> inputLines(const std::string& trace)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        const std::string kind = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (kind == "key" || kind == "pointer" || kind == "click" || kind == "char")
            out.push_back(line);
    }
    return out;
}

TEST(ScriptedRunTrace, KeysClicksAndTypedTextAtTheirFrames)
{
    zdtest::cProgramRunner run;
    // "é" is two bytes in UTF-8, "€" three and "😀" four (a surrogate pair in UTF-16).
    const std::string script = run.writeFile("input.txt", "# keys, a click, typed text\n"
                                                          "5 key A\n"
                                                          "8 click 100 200\n"
                                                          "12 text Zé€😀\n"
                                                          "14 key RETURN\n"
                                                          "16 keydown LSHIFT\n"
                                                          "18 keyup LSHIFT\n"
                                                          "20 wheel -1\n"
                                                          "22 down right\n"
                                                          "23 up right\n");
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "30", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace}),
              0)
        << run.output();
    const std::vector<std::string> expected = {
        "5\tkey\tpress 0x1E A",
        "6\tkey\trelease 0x1E A",
        "8\tpointer\tpress left 100 200",
        "9\tpointer\trelease left 100 200",
        "12\tchar\tU+005A Z",
        "12\tchar\tU+00E9 \xC3\xA9",
        "12\tchar\tU+20AC \xE2\x82\xAC",
        "12\tchar\tU+1F600 \xF0\x9F\x98\x80",
        // Enter types its control character, which reaches the game before
        // the frame's key events.
        "14\tchar\tU+000D",
        "14\tkey\tpress 0x1C Enter",
        "15\tkey\trelease 0x1C Enter",
        "16\tkey\tpress 0x2A L Shift",
        "18\tkey\trelease 0x2A L Shift",
        "20\tpointer\twheel -120",
        "22\tpointer\tpress right 100 200",
        "23\tpointer\trelease right 100 200",
    };
    EXPECT_EQ(inputLines(zdtest::readFile(trace)), expected) << zdtest::readFile(trace);
}

} // namespace

// A wait line holds the script until the game reports what it names; the
// lines after it count their frames from that report, and a run that ends
// while a wait is open fails with the wait's line and what it waited for.
TEST(ScriptedRunTrace, WaitLinesFollowTheGamesReportsAndAnUnmetOneFailsTheRun)
{
    zdtest::cProgramRunner run;
    const std::string script = run.writeFile("input.txt", "5 key A\n"
                                                          "wait key press 0x1E\n"
                                                          "3 key B\n"
                                                          "wait dialog shown no_such_dialog\n"
                                                          "0 key C\n");
    const std::string trace = run.path("trace.txt");
    EXPECT_EQ(run.run({"--headless", "--frames", "30", "--fixed-dt", "0.016", "--input", script,
                       "--trace", trace}),
              1)
        << run.output();
    EXPECT_NE(run.output().find(script + ": line 4: the game never reported 'dialog shown "
                                         "no_such_dialog' (waited from frame 8 to the end of "
                                         "the run)"),
              std::string::npos)
        << run.output();
    const std::vector<std::string> expected = {"5\tkey\tpress 0x1E A", "6\tkey\trelease 0x1E A",
                                               "8\tkey\tpress 0x30 B", "9\tkey\trelease 0x30 B"};
    EXPECT_EQ(inputLines(zdtest::readFile(trace)), expected) << zdtest::readFile(trace);

    // Without a trace file the waits hear the game all the same.
    const std::string met = run.writeFile("met.txt", "5 key A\nwait key press 0x1E\n3 quit\n");
    EXPECT_EQ(run.run({"--headless", "--frames", "30", "--fixed-dt", "0.016", "--input", met}), 0)
        << run.output();
}
