#include "support/platform/MainWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace Engine::platform;

namespace
{

struct sExpected {
    uint64_t frame;
    std::string command;
    std::vector<std::string> args;
    int line;
};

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
    EXPECT_FALSE(script.finished());
}

TEST(ScriptedInput, MalformedLinesAreRefusedWithTheirLineNumber)
{
    struct sCase {
        std::string text;
        const char* error;
    };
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
        EXPECT_TRUE(script.events().empty()) << c.text;
    }
}

TEST(ScriptedInput, AFailedParseKeepsThePreviousScript)
{
    cScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("3 quit\n", error));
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
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        const int edits = 1 + round % 8;
        for (int i = 0; i < edits; ++i) {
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
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
}

TEST_F(cScriptedInputRoundTrip, EscapeKeyComesBackAsKeyDownCharacterAndState)
{
    load("2 key ESCAPE\n");
    EXPECT_TRUE(play(1).empty());
    EXPECT_FALSE(inputState().keys[0x01]);

    const auto pressed = play(2);
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].message, uint32_t(kMsgKeyDown));
    EXPECT_EQ(pressed[0].wParam, 0x1Bu);
    EXPECT_EQ(pressed[1].message, uint32_t(kMsgChar));
    EXPECT_EQ(pressed[1].wParam, 27u);
    EXPECT_TRUE(inputState().keys[0x01]);
    EXPECT_FALSE(m_script.finished());

    EXPECT_TRUE(play(3).empty());
    EXPECT_FALSE(inputState().keys[0x01]);
    EXPECT_TRUE(m_script.finished());
}

TEST_F(cScriptedInputRoundTrip, InjectCatchesUpOnSkippedFrames)
{
    load("1 text a\n2 text b\n5 text c\n");
    std::u16string typed;
    for (const sWindowMessage& m : play(4))
        typed += char16_t(m.wParam);
    EXPECT_EQ(typed, u"ab");
    EXPECT_FALSE(m_script.finished());
    EXPECT_EQ(play(5).size(), 1u);
    EXPECT_TRUE(play(9).empty());
}

TEST_F(cScriptedInputRoundTrip, CommandsPushedAtOnceKeepThePointerAndButtonsBetweenCalls)
{
    cScriptedInput injector;
    std::string error;
    ASSERT_TRUE(injector.pushNow("move 30 40", error)) << error;
    ASSERT_TRUE(injector.pushNow("down", error)) << error;
    drain();
    EXPECT_EQ(inputState().mouseX, 30);
    EXPECT_EQ(inputState().mouseY, 40);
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
