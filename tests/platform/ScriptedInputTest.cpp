/*
 * Tests cScriptedInput, which turns a text script of frame-numbered commands into timed events and
 * pushes them into the window message queue. parse and load build the event list, expanding click
 * and key into a press and a later release and splitting the script into parts at wait lines;
 * inject pushes everything due up to a frame, observe feeds the game reports that end waits, and
 * pushNow sends one command at once. The round-trip tests use the cMainWindowTest fixture, whose
 * load, play, drain and inputState compare pushed events with the messages and input state that
 * follow.
 */
#include "support/platform/MainWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace Engine::platform;

namespace
{

// One event as the parser should produce it; line is the script line it came from, shared by every
// event that one line expands into.
struct sExpected {
    uint64_t frame;
    std::string command;
    std::vector<std::string> args;
    int line;
};

// The size is asserted first so the loop never reads past either list; each mismatch is tagged
// with its index.
void expectEvents(const cScriptedInput& script, const std::vector<sExpected>& expected)
{
    const auto& events = script.events();
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(events[i].command, expected[i].command) << i;
        EXPECT_EQ(events[i].args, expected[i].args) << i;
        EXPECT_EQ(events[i].line, expected[i].line) << i;
    }
}

} // namespace

TEST(ScriptedInput, ParsesEveryCommandAndExpandsClicksAndKeys)
{
    cScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("# a comment\r\n"
                             "\n"
                             "   \t\n"
                             "0 move 10 -20   # trailing comment\n"
                             "0 click 5 6 right\n"
                             "1 key escape\n"
                             "1 down\n"
                             "2 up middle\n"
                             "2 wheel 3\n"
                             "3 keydown LSHIFT\n"
                             "3 keyup DIK_LSHIFT\n"
                             "4 text  two  spaces # kept\r\n"
                             "5 focus lost\n"
                             "5 focus gained\n"
                             "6 minimize\n"
                             "6 maximize\n"
                             "6 restore\n"
                             "7 close\n"
                             "7 quit",
                             error))
        << error;
    expectEvents(script, {
                             {0, "move", {"10", "-20"}, 4},
                             {0, "move", {"5", "6"}, 5},
                             {0, "down", {"right"}, 5},
                             {1, "up", {"right"}, 5},
                             {1, "keydown", {"escape"}, 6},
                             {1, "down", {}, 7},
                             {2, "keyup", {"escape"}, 6},
                             {2, "up", {"middle"}, 8},
                             {2, "wheel", {"3"}, 9},
                             {3, "keydown", {"LSHIFT"}, 10},
                             {3, "keyup", {"DIK_LSHIFT"}, 11},
                             {4, "text", {" two  spaces # kept"}, 12},
                             {5, "focus", {"lost"}, 13},
                             {5, "focus", {"gained"}, 14},
                             {6, "minimize", {}, 15},
                             {6, "maximize", {}, 16},
                             {6, "restore", {}, 17},
                             {7, "close", {}, 18},
                             {7, "quit", {}, 19},
                         });
    // Nothing has been injected yet, so the script is not finished.
    EXPECT_FALSE(script.finished());
}

TEST(ScriptedInput, MalformedLinesAreRefusedWithTheirLineNumber)
{
    struct sCase {
        std::string text;
        const char* error;
    };
    // Frame numbers take no sign and must fit; frames may not decrease; mouse button names and
    // commands are case-sensitive while key names are not; 'AT' is refused with a different
    // message than an unknown name. The zero-byte case passes length 18 so the NUL and the 'b'
    // after it stay in the string.
    const sCase cases[] = {
        {"0 jump\n", "line 1: unknown command 'jump'"},
        {"# c\n\nx move 1 2\n", "line 3: 'x' is not a frame number"},
        {"-1 move 1 2\n", "line 1: '-1' is not a frame number"},
        {"+1 move 1 2\n", "line 1: '+1' is not a frame number"},
        {"99999999999999999999999 quit\n",
         "line 1: '99999999999999999999999' is not a frame number"},
        {"5 quit\n4 quit\n", "line 2: frame 4 comes after frame 5"},
        {"0\n", "line 1: a command must follow the frame number"},
        {"0 move 1\n", "line 1: 'move' takes 2 argument(s), got 1"},
        {"0 move 1 2 3\n", "line 1: 'move' takes 2 argument(s), got 3"},
        {"0 move 1 y\n", "line 1: 'move' needs two whole-number coordinates"},
        {"0 move 1.5 2\n", "line 1: 'move' needs two whole-number coordinates"},
        {"0 move 99999999999 2\n", "line 1: 'move' needs two whole-number coordinates"},
        {"0 click 1 2 thumb\n", "line 1: unknown mouse button 'thumb'"},
        {"0 down LEFT\n", "line 1: unknown mouse button 'LEFT'"},
        {"0 up left right\n", "line 1: 'up' takes 0 to 1 argument(s), got 2"},
        {"0 wheel\n", "line 1: 'wheel' takes 1 argument(s), got 0"},
        {"0 wheel up\n", "line 1: 'wheel' needs a whole number of notches"},
        {"0 key\n", "line 1: 'key' takes 1 argument(s), got 0"},
        {"0 key NOPE\n", "line 1: unknown key name 'NOPE'"},
        {"0 keydown AT\n", "line 1: key 'AT' has no key on this keyboard"},
        {"0 text\n", "line 1: 'text' needs the text to type"},
        {"0 text \n", "line 1: 'text' needs the text to type"},
        {"0 focus away\n", "line 1: 'focus' takes 'lost' or 'gained'"},
        {"0 minimize now\n", "line 1: 'minimize' takes 0 argument(s), got 1"},
        {"0 QUIT\n", "line 1: unknown command 'QUIT'"},
        {std::string("0 quit\n1 text a\0b\n", 18), "line 2: the line holds a zero byte"},
    };
    for (const sCase& c : cases) {
        cScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused script leaves no events behind.
        EXPECT_TRUE(script.events().empty()) << c.text;
    }
}

TEST(ScriptedInput, AFailedParseKeepsThePreviousScript)
{
    cScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("3 quit\n", error));
    // The refused text must not replace the events of the last successful parse.
    EXPECT_FALSE(script.parse("3 bogus\n", error));
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.events()[0].command, "quit");
}

TEST(ScriptedInput, LoadsAFileAndNamesItInErrors)
{
    const std::string dir =
        std::filesystem::temp_directory_path() / ("zirudorave-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = dir + "/good.txt";
    const std::string bad = dir + "/bad.txt";
    // The good file yields three events: keydown at 0, keyup at 1 and quit at 2.
    std::ofstream(good) << "0 key A\n2 quit\n";
    std::ofstream(bad) << "0 key A\n\n1 fly\n";

    cScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.load(good, error)) << error;
    EXPECT_EQ(script.events().size(), 3u);
    EXPECT_FALSE(script.load(bad, error));
    EXPECT_EQ(error, bad + ": line 3: unknown command 'fly'");
    EXPECT_FALSE(script.load(dir + "/missing.txt", error));
    EXPECT_EQ(error, dir + "/missing.txt: cannot open the input file");
    std::filesystem::remove_all(dir);
}

class cScriptedInputRoundTrip : public cMainWindowTest
{
};

TEST_F(cScriptedInputRoundTrip, RandomAndMutatedTextNeverBreaksParserOrPump)
{
    const std::string seed = "0 move 10 20\n1 click 5 5 left\n2 key RETURN\n3 text héllo\n"
                             "4 wheel -1\n5 focus lost\n6 keydown LMENU\n7 quit\n";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    // 3000 rounds from a fixed seed: each copies the seed script and makes 1 to 8 random inserts,
    // erasures or byte changes; every tenth round is then cut to under 64 bytes, all of them
    // random.
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        const int edits = 1 + round % 8;
        for (int i = 0; i < edits; ++i) {
            // at may equal the size, so an insert can append, while erase and overwrite skip that
            // position.
            const size_t at = size_t(random()) % (text.size() + 1);
            switch (random() % 3) {
            case 0:
                text.insert(at, 1, char(byte(random)));
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = char(byte(random));
                break;
            }
        }
        if (round % 10 == 0) {
            text.resize(size_t(random()) % 64);
            for (char& c : text)
                c = char(byte(random));
        }
        cScriptedInput script;
        std::string error;
        // A parsed script must have nondecreasing frames and be finished after injecting up to its
        // last frame; the pushed messages are drained before the next round.
        if (script.parse(text, error)) {
            uint64_t last = 0;
            for (const auto& event : script.events()) {
                EXPECT_GE(event.frame, last);
                last = event.frame;
            }
            script.inject(last);
            EXPECT_TRUE(script.finished());
            drain();
        } else {
            // rfind from position 0 only matches at the start, so every parse error must begin
            // with 'line '.
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
}

TEST_F(cScriptedInputRoundTrip, EscapeKeyComesBackAsKeyDownCharacterAndState)
{
    load("2 key ESCAPE\n");
    // Frame 1 comes before the key line, so nothing arrives and code 0x01 is still up.
    EXPECT_TRUE(play(1).empty());
    EXPECT_FALSE(inputState().keys[0x01]);

    const auto pressed = play(2);
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].message, uint32_t(kMsgKeyDown));
    // The key-down carries 0x1B, and the character message carries the same value, 27, in decimal.
    EXPECT_EQ(pressed[0].wParam, 0x1Bu);
    EXPECT_EQ(pressed[1].message, uint32_t(kMsgChar));
    EXPECT_EQ(pressed[1].wParam, 27u);
    EXPECT_TRUE(inputState().keys[0x01]);
    EXPECT_FALSE(m_script.finished());

    // The release at frame 3 is the last event, so only now is the script finished.
    EXPECT_TRUE(play(3).empty());
    EXPECT_FALSE(inputState().keys[0x01]);
    EXPECT_TRUE(m_script.finished());
}

TEST_F(cScriptedInputRoundTrip, InjectCatchesUpOnSkippedFrames)
{
    load("1 text a\n2 text b\n5 text c\n");
    std::u16string typed;
    // play(4) catches up on frames 1 and 2, so 'a' and 'b' arrive together while 'c' waits for
    // frame 5.
    for (const sWindowMessage& m : play(4))
        typed += char16_t(m.wParam);
    EXPECT_EQ(typed, u"ab");
    EXPECT_FALSE(m_script.finished());
    EXPECT_EQ(play(5).size(), 1u);
    // After the last line nothing more is pushed.
    EXPECT_TRUE(play(9).empty());
}

TEST_F(cScriptedInputRoundTrip, CommandsPushedAtOnceKeepThePointerAndButtonsBetweenCalls)
{
    cScriptedInput injector;
    std::string error;
    // pushNow takes a command without a frame number and pushes it at once.
    ASSERT_TRUE(injector.pushNow("move 30 40", error)) << error;
    ASSERT_TRUE(injector.pushNow("down", error)) << error;
    drain();
    EXPECT_EQ(inputState().mouseX, 30);
    EXPECT_EQ(inputState().mouseY, 40);
    // A 'down' with no button sets button mask 1 at the last moved-to position.
    EXPECT_EQ(inputState().mouseButtons, 1u);

    // A drag: the held button travels with the pointer until it is released.
    ASSERT_TRUE(injector.pushNow("move 50 45", error)) << error;
    drain();
    EXPECT_EQ(inputState().mouseX, 50);
    EXPECT_EQ(inputState().mouseButtons, 1u);
    ASSERT_TRUE(injector.pushNow("up", error)) << error;
    ASSERT_TRUE(injector.pushNow("keydown ESCAPE", error)) << error;
    drain();
    EXPECT_EQ(inputState().mouseButtons, 0u);
    EXPECT_TRUE(inputState().keys[0x01]);
    ASSERT_TRUE(injector.pushNow("keyup ESCAPE", error)) << error;
    drain();
    EXPECT_FALSE(inputState().keys[0x01]);
}

TEST(ScriptedInput, CommandsPushedAtOnceRefuseWhatSpansFramesOrIsMalformed)
{
    struct sCase {
        const char* command;
        const char* error;
    };
    const sCase cases[] = {
        {"click 5 5", "'click' spans two frames; press and release with down/up or keydown/keyup"},
        {"key A", "'key' spans two frames; press and release with down/up or keydown/keyup"},
        {"fly", "line 1: unknown command 'fly'"},
        {"move 1", "line 1: 'move' takes 2 argument(s), got 1"},
        {"", "a command is expected"},
        {"# nothing", "a command is expected"},
        {"keydown A\n1 keyup A", "one command without line breaks is expected"},
    };
    for (const sCase& c : cases) {
        cScriptedInput injector;
        std::string error;
        EXPECT_FALSE(injector.pushNow(c.command, error)) << c.command;
        EXPECT_EQ(error, c.error) << c.command;
    }
}

TEST(ScriptedInput, WaitLinesSplitTheScriptIntoPartsWhoseFramesStartAgain)
{
    cScriptedInput script;
    std::string error;
    // Wait lines have no frame, and the frames after one start again, so '5 key RETURN' may follow
    // '20 text a'.
    ASSERT_TRUE(script.parse("10 click 1 2\n"
                             "20 text a\n"
                             "wait dialog shown mission_over   # the battle's end\n"
                             "5 key RETURN\n"
                             "wait\tmode 2\n"
                             "wait battle\n"
                             "0 text b\n",
                             error))
        << error;
    expectEvents(script, {
                             {10, "move", {"1", "2"}, 1},
                             {10, "down", {}, 1},
                             {11, "up", {}, 1},
                             {20, "text", {"a"}, 2},
                             {5, "keydown", {"RETURN"}, 4},
                             {6, "keyup", {"RETURN"}, 4},
                             {0, "text", {"b"}, 7},
                         });
    // 'wait mode 2' and 'wait battle' are back to back, so part 2 is empty and '0 text b' is in
    // part 3.
    const std::vector<size_t> parts = {0, 0, 0, 0, 1, 1, 3};
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(script.events()[i].part, parts[i]) << i;
    struct sWaitCase {
        const char* kind;
        const char* text;
        int line;
        size_t partFirst;
        size_t pushedBefore;
    };
    // Each wait begins once its part's lines are played (the release of a
    // click on the last frame need not be).
    const sWaitCase waits[] = {
        {"dialog", "shown mission_over", 3, 0, 4}, {"mode", "2", 5, 4, 1}, {"battle", "", 6, 6, 0}};
    // Part 0 holds events 0 to 3, and all four count before the first wait; part 1 starts at 4 and
    // only its keydown counts, since its keyup is the release on the last frame; the empty part 2
    // starts at 6 with none. The wait text is the rest of the line without the comment, and a tab
    // separates like a space.
    ASSERT_EQ(script.waits().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(script.waits()[i].kind, waits[i].kind) << i;
        EXPECT_EQ(script.waits()[i].text, waits[i].text) << i;
        EXPECT_EQ(script.waits()[i].line, waits[i].line) << i;
        EXPECT_EQ(script.waits()[i].partFirst, waits[i].partFirst) << i;
        EXPECT_EQ(script.waits()[i].pushedBefore, waits[i].pushedBefore) << i;
    }

    // Frames restart after a wait but never decrease within a part; a wait
    // has no frame of its own and names what it waits for.
    struct sCase {
        const char* text;
        const char* error;
    };
    const sCase malformed[] = {
        {"5 quit\nwait mode 2\n1 quit\n0 quit\n", "line 4: frame 0 comes after frame 1"},
        {"5 wait mode 2\n", "line 1: 'wait' begins its line, without a frame number"},
        {"wait\n", "line 1: 'wait' needs the kind of report to wait for"},
        {"wait   # nothing\n", "line 1: 'wait' needs the kind of report to wait for"},
        {"wait mode 2\n0 jump\n", "line 2: unknown command 'jump'"},
    };
    for (const sCase& c : malformed) {
        cScriptedInput bad;
        EXPECT_FALSE(bad.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // pushNow refuses wait lines as well.
    EXPECT_FALSE(script.pushNow("wait mode 2", error));
}

TEST_F(cScriptedInputRoundTrip, AfterAWaitFramesCountFromTheAwaitedReport)
{
    load("2 text a\n"
         "4 click 10 10\n"
         "wait dialog shown own_shop\n"
         "3 text b\n"
         "wait sound click\n"
         "wait sound click\n"
         "0 text c\n");
    // Collects only the character messages played up to the frame, so the click's mouse messages
    // are left out.
    auto typed = [&](uint64_t frame) {
        std::u16string text;
        for (const sWindowMessage& m : only(play(frame), kMsgChar))
            text += char16_t(m.wParam);
        return text;
    };
    // A report before the lines ahead of the wait are played is not awaited.
    m_script.observe(1, "dialog", "shown own_shop");
    EXPECT_EQ(typed(2), u"a");
    // Still ignored: the click on frame 4, the last line ahead of the wait, has not been played.
    m_script.observe(2, "dialog", "shown own_shop");
    EXPECT_EQ(typed(3), u"");
    EXPECT_EQ(typed(4), u"");
    // Other kinds, other texts and longer words do not end the wait.
    m_script.observe(4, "mode", "shown own_shop");
    m_script.observe(4, "dialog", "shown own_shops");
    m_script.observe(4, "dialog", "hidden own_shop");
    m_script.observe(4, "dialog", "shown");
    for (uint64_t frame = 5; frame < 40; ++frame)
        EXPECT_EQ(typed(frame), u"") << frame;
    EXPECT_TRUE(m_script.waiting());
    // Until a match arrives, unmetWait names the line, the awaited text and frame 4, where the
    // click was played.
    EXPECT_EQ(m_script.unmetWait(),
              "line 3: the game never reported 'dialog shown own_shop' (waited from frame 4 to "
              "the end of the run)");

    // The report with more words after the awaited text ends it at frame 40;
    // "3 text b" comes three frames later.
    m_script.observe(40, "dialog", "shown own_shop tab=towers");
    EXPECT_EQ(typed(41), u"");
    EXPECT_EQ(typed(42), u"");
    EXPECT_EQ(typed(43), u"b");
    // Two waits for the same report need two reports, even in one frame.
    m_script.observe(50, "sound", "click");
    EXPECT_TRUE(m_script.waiting());
    m_script.observe(50, "sound", "click");
    // The second report ends the last wait, leaving the part with '0 text c', which is not pushed
    // until the next play.
    EXPECT_FALSE(m_script.waiting());
    EXPECT_EQ(m_script.unmetWait(), "");
    EXPECT_FALSE(m_script.finished());
    EXPECT_EQ(typed(51), u"c");
    EXPECT_TRUE(m_script.finished());
}

TEST(ScriptedInput, ARunEndingBeforeTheLinesAheadOfAWaitNamesTheWait)
{
    cScriptedInput script;
    std::string error;
    // The text line is due at frame 100 but the run stops at 50, so the wait never begins and the
    // report at 50 does not count.
    ASSERT_TRUE(script.parse("100 text a\nwait battle victory\n", error)) << error;
    script.inject(50);
    script.observe(50, "battle", "victory");
    EXPECT_TRUE(script.waiting());
    EXPECT_EQ(script.unmetWait(), "line 2: the run ended before the lines ahead of the wait for "
                                  "'battle victory' were played");
}

// A "screenshot" line asks for the picture of its frame the way --screenshot
// FRAME:FILE does, counted like any line after a wait; it pushes no input.
TEST(ScriptedInput, ScreenshotLinesAskForThePictureOfTheirFrame)
{
    // Screenshot lines add to the shared runOptions().screenshots, so the list is saved, cleared
    // and restored at the end.
    const sRunOptions saved = runOptions();
    runOptions().screenshots.clear();
    cScriptedInput script;
    std::string error;
    // The path with a space splits into two arguments, and that one bad line rejects the whole
    // script.
    EXPECT_FALSE(script.parse("4 screenshot first.png\nwait dialog shown own_shop\n"
                              "10 screenshot /tmp/shop picture.png\n",
                              error));
    EXPECT_EQ(error, "line 3: 'screenshot' takes 1 argument(s), got 2");
    ASSERT_TRUE(script.parse(
        "4 screenshot first.png\nwait dialog shown own_shop\n10 screenshot shop.png\n", error))
        << error;
    script.inject(3);
    EXPECT_TRUE(runOptions().screenshots.empty());
    script.inject(4);
    // The first part's last line plays at 4, so the report at 30 is awaited and '10 screenshot'
    // falls on frame 40.
    script.observe(30, "dialog", "shown own_shop");
    script.inject(39);
    script.inject(40);
    EXPECT_EQ(runOptions().screenshots,
              (std::vector<std::pair<uint64_t, std::string>>{{4, "first.png"}, {40, "shop.png"}}));
    EXPECT_TRUE(script.finished());
    // Like click and key, a screenshot needs a frame, so pushNow refuses it.
    EXPECT_FALSE(script.pushNow("screenshot now.png", error));
    EXPECT_EQ(error, "'screenshot' needs the frame of a script line");
    runOptions() = saved;
}
