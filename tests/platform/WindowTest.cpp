/*
 * Tests the main window's translation of scripted input into Windows-style window messages. The
 * fixture loads a script of "frame command" lines, and play(frame) returns the messages that frame
 * produced. inputState(), takeButtonEvents() and takeRelativeMotion() expose the device state kept
 * alongside. Keys become virtual-key codes and dik codes, text becomes UTF-16 char messages, and
 * focus and size changes become activation and system-command messages. Further tests cover posted
 * messages, the button-event cap, the window helpers, and how createMainWindow chooses the SDL
 * video driver.
 */
#include "support/platform/MainWindowFixture.h"

#include "Platform.h"
#include "platform/KeyCodes.h"
#include "support/platform/LeftoverVideo.h"
#include "support/platform/ScopedEnv.h"

#include <utility>

using namespace Engine::platform;

namespace
{

using tMessage = std::pair<uint32_t, uint64_t>;

// Mouse moves are dropped so expectations list only keys, characters and window events, each as
// its (message, wParam) pair.
std::vector<tMessage> kinds(const std::vector<sWindowMessage>& messages)
{
    std::vector<tMessage> out;
    for (const sWindowMessage& m : messages)
        if (m.message != kMsgMouseMove)
            out.emplace_back(m.message, m.wParam);
    return out;
}

// An empty subclass that gives these tests their own fixture name over cMainWindowTest.
class cWindowTest : public cMainWindowTest
{
};

} // namespace

TEST_F(cWindowTest, KeysBecomeVirtualKeysAndDeviceState)
{
    struct sCase {
        const char* name;
        uint32_t vk;
    };
    // Left and right Shift, and left and right Control, share one virtual key each, and
    // NUMPADENTER shares RETURN's; only their dik codes differ.
    const sCase cases[] = {
        {"ESCAPE", 0x1B},   {"A", 'A'},          {"Z", 'Z'},           {"5", '5'},
        {"F1", 0x70},       {"F12", 0x7B},       {"LEFT", 0x25},       {"UP", 0x26},
        {"RIGHT", 0x27},    {"DOWN", 0x28},      {"RETURN", 0x0D},     {"NUMPADENTER", 0x0D},
        {"SPACE", 0x20},    {"TAB", 0x09},       {"BACK", 0x08},       {"DELETE", 0x2E},
        {"INSERT", 0x2D},   {"HOME", 0x24},      {"END", 0x23},        {"PRIOR", 0x21},
        {"NEXT", 0x22},     {"NUMPAD0", 0x60},   {"NUMPAD7", 0x67},    {"MULTIPLY", 0x6A},
        {"ADD", 0x6B},      {"SUBTRACT", 0x6D},  {"DECIMAL", 0x6E},    {"DIVIDE", 0x6F},
        {"MINUS", 0xBD},    {"EQUALS", 0xBB},    {"COMMA", 0xBC},      {"PERIOD", 0xBE},
        {"SLASH", 0xBF},    {"SEMICOLON", 0xBA}, {"APOSTROPHE", 0xDE}, {"GRAVE", 0xC0},
        {"LBRACKET", 0xDB}, {"RBRACKET", 0xDD},  {"BACKSLASH", 0xDC},  {"LSHIFT", 0x10},
        {"RSHIFT", 0x10},   {"LCONTROL", 0x11},  {"RCONTROL", 0x11},   {"CAPITAL", 0x14},
        {"PAUSE", 0x13},    {"SYSRQ", 0x2C},     {"LWIN", 0x5B},       {"APPS", 0x5D},
    };
    for (const sCase& c : cases) {
        const int dik = dikFromName(c.name);
        // The key goes down on frame 0 and up on frame 1, so the held state can be checked in
        // between.
        load("0 keydown " + std::string(c.name) + "\n1 keyup " + c.name + "\n");
        const auto pressed = only(play(0), kMsgKeyDown);
        ASSERT_EQ(pressed.size(), 1u) << c.name;
        EXPECT_EQ(pressed[0].wParam, c.vk) << c.name;
        // The scan code in bits 16..23 and the extended flag in bit 24, as Windows gives them.
        EXPECT_EQ((pressed[0].lParam >> 16) & 0x1FF, (dik & 0x7F) | ((dik & 0x80) << 1)) << c.name;
        EXPECT_TRUE(inputState().keys[size_t(dik)]) << c.name;
        EXPECT_TRUE(only(play(1), kMsgKeyDown).empty()) << c.name;
        EXPECT_FALSE(inputState().keys[size_t(dik)]) << c.name;

        // The press and the release are both queued, in order, as keyboard button events numbered
        // by the dik.
        std::vector<sButtonEvent> events;
        takeButtonEvents(events);
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0].device, eInputDevice::Keyboard);
        EXPECT_EQ(events[0].button, dik);
        EXPECT_TRUE(events[0].pressed);
        EXPECT_EQ(events[1].button, dik);
        EXPECT_FALSE(events[1].pressed);
    }
}

TEST_F(cWindowTest, EnterBackspaceAndEscapeTypeTheirControlCharacters)
{
    struct sCase {
        const char* name;
        std::vector<tMessage> expected;
    };
    const sCase cases[] = {
        {"ESCAPE", {{kMsgKeyDown, 0x1B}, {kMsgChar, 27}}},
        {"BACK", {{kMsgKeyDown, 0x08}, {kMsgChar, 8}}},
        {"RETURN", {{kMsgKeyDown, 0x0D}, {kMsgChar, 13}}},
        {"NUMPADENTER", {{kMsgKeyDown, 0x0D}, {kMsgChar, 13}}},
        {"TAB", {{kMsgKeyDown, 0x09}}},
        {"A", {{kMsgKeyDown, 'A'}}},
        {"DELETE", {{kMsgKeyDown, 0x2E}}},
    };
    for (const sCase& c : cases) {
        load("0 key " + std::string(c.name) + "\n");
        // Only Escape, Backspace and the two Enters add a char message; Tab, Delete and letters
        // give the key-down alone, since letters are typed through text.
        EXPECT_EQ(kinds(play(0)), c.expected) << c.name;
        // The following frame is played too, so nothing the key command leaves for it carries into
        // the next case.
        play(1);
    }
}

TEST_F(cWindowTest, AltEnterIsASystemKeyAndTypesNothing)
{
    // Alt alone, then Alt+Enter, then Ctrl+Alt+Enter; frames 2 to 4 only release and press
    // modifiers.
    load("0 keydown LMENU\n"
         "1 key RETURN\n"
         "3 keyup LMENU\n"
         "4 keydown LCONTROL\n"
         "4 keydown LMENU\n"
         "5 key RETURN\n");
    const std::vector<tMessage> alt = {{kMsgSysKeyDown, 0x12}};
    EXPECT_EQ(kinds(play(0)), alt);
    const std::vector<tMessage> altEnter = {{kMsgSysKeyDown, kVkReturn}};
    const auto messages = play(1);
    EXPECT_EQ(kinds(messages), altEnter);
    // Bit 29 of lParam is the context code Windows sets while Alt is held.
    EXPECT_NE(messages[0].lParam & (int64_t(1) << 29), 0) << "Alt context bit";
    play(2);
    play(3);
    play(4);
    // With Ctrl held too the chord is an ordinary key, as on Windows.
    const std::vector<tMessage> ctrlAltEnter = {{kMsgKeyDown, kVkReturn}, {kMsgChar, 13}};
    EXPECT_EQ(kinds(play(5)), ctrlAltEnter);
}

TEST_F(cWindowTest, TextArrivesAsUtf16Units)
{
    // A two-byte, a three-byte and a four-byte UTF-8 character, the last becoming a surrogate
    // pair; text runs to the end of the line, so the space and "#x" are typed too.
    load("0 text aé€\xF0\x9F\x98\x80 #x\n"
         "1 text 0123456789012345678901234567890123456789é\n");
    const std::vector<tMessage> expected = {
        {kMsgChar, u'a'},   {kMsgChar, u'é'}, {kMsgChar, u'€'}, {kMsgChar, 0xD83D},
        {kMsgChar, 0xDE00}, {kMsgChar, u' '}, {kMsgChar, u'#'}, {kMsgChar, u'x'}};
    EXPECT_EQ(kinds(play(0)), expected);
    // Longer than one native text event: split without cutting a character.
    std::u16string typed;
    for (const sWindowMessage& m : play(1))
        typed += char16_t(m.wParam);
    EXPECT_EQ(typed, u"0123456789012345678901234567890123456789é");
}

TEST_F(cWindowTest, WindowEventsBecomeTheWindowProcedureMessages)
{
    load("0 focus lost\n"
         "1 focus gained\n"
         "2 minimize\n"
         "3 focus gained\n"
         "4 restore\n"
         "5 maximize\n"
         "6 close\n"
         "7 quit\n");
    // One inner list per frame, in the order its messages must arrive.
    const std::vector<std::vector<tMessage>> expected = {
        {{kMsgActivate, kWaInactive}, {kMsgActivateApp, 0}},
        {{kMsgActivateApp, 1}, {kMsgActivate, kWaActive}},
        {{kMsgSysCommand, kScMinimize}},
        // Activation of a minimised window carries the minimised flag.
        {{kMsgActivateApp, 1}, {kMsgActivate, kWaActiveWhileMinimized}},
        {{kMsgSysCommand, kScRestore}},
        {{kMsgSysCommand, kScMaximize}},
        // A close request is the game's to confirm: it never quits on its own.
        {{kMsgClose, 0}},
        {{kMsgQuit, 0}},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        EXPECT_EQ(kinds(play(frame)), expected[frame]) << "frame " << frame;
        // The minimised state follows the system commands: it is set on frame 2 and cleared by the
        // restore on frame 4.
        if (frame == 2) {
            EXPECT_TRUE(isMinimized());
        }
        if (frame == 4) {
            EXPECT_FALSE(isMinimized());
        }
    }
}

TEST_F(cWindowTest, LosingFocusReleasesHeldKeysAndButtons)
{
    // Shift and the right mouse button (mask 2) go down on frame 0, and losing focus on frame 1
    // must clear both.
    load("0 keydown LSHIFT\n0 down right\n1 focus lost\n");
    play(0);
    EXPECT_TRUE(inputState().keys[0x2A]);
    EXPECT_EQ(inputState().mouseButtons, 2u);
    play(1);
    EXPECT_FALSE(inputState().keys[0x2A]);
    EXPECT_EQ(inputState().mouseButtons, 0u);
}

TEST_F(cWindowTest, PostedMessagesGoAheadOfNativeOnes)
{
    load("0 key ESCAPE\n");
    // Native input for frame 0 is injected but not yet drained, and a message posted afterwards
    // still comes out first.
    m_script.inject(0);
    postMessage({kMsgQuit, 0, 0});
    const std::vector<tMessage> expected = {{kMsgQuit, 0}, {kMsgKeyDown, 0x1B}, {kMsgChar, 27}};
    EXPECT_EQ(kinds(drain()), expected);
}

TEST_F(cWindowTest, PointerMovesPressesAndWheel)
{
    load("0 move 100 50\n"
         "1 click 130 40 right\n"
         "3 wheel -2\n"
         "3 move -5 700\n");
    const auto moved = play(0);
    ASSERT_EQ(only(moved, kMsgMouseMove).size(), 1u);
    // lParam packs y into the high 16 bits and x into the low 16, e.g. (50 << 16) | 100.
    EXPECT_EQ(only(moved, kMsgMouseMove)[0].lParam, (50 << 16) | 100);
    play(1);
    EXPECT_EQ(inputState().mouseX, 130);
    EXPECT_EQ(inputState().mouseY, 40);
    // The click holds the right button (mask 2) during its frame and has released it by frame 2.
    EXPECT_EQ(inputState().mouseButtons, 2u);
    play(2);
    EXPECT_EQ(inputState().mouseButtons, 0u);
    play(3);
    int x = 0, y = 0;
    getCursorPosition(x, y);
    // Negative and out-of-window coordinates are passed through without clamping.
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 700);

    int dx = 0, dy = 0, wheel = 0;
    takeRelativeMotion(dx, dy, wheel);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, 700);
    // Each wheel step counts 120, so -2 gives -240; the second take returns zeros because taking
    // resets the totals.
    EXPECT_EQ(wheel, -240);
    takeRelativeMotion(dx, dy, wheel);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(wheel, 0);

    std::vector<sButtonEvent> events;
    takeButtonEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].device, eInputDevice::Mouse);
    // The right-button click is reported as mouse button 1, press then release.
    EXPECT_EQ(events[0].button, 1);
    EXPECT_TRUE(events[0].pressed);
    EXPECT_FALSE(events[1].pressed);
}

TEST_F(cWindowTest, ButtonEventsAreCappedLikeADeviceBuffer)
{
    // 600 press-and-release pairs queue 1200 events in a single frame.
    std::string script;
    for (int i = 0; i < 600; ++i)
        script += "0 keydown A\n0 keyup A\n";
    load(script);
    play(0);
    std::vector<sButtonEvent> events;
    takeButtonEvents(events);
    EXPECT_EQ(events.size(), kButtonEventCapacity);
    takeButtonEvents(events);
    // Events past kButtonEventCapacity are dropped rather than kept for the next take.
    EXPECT_TRUE(events.empty());
}

TEST_F(cWindowTest, WindowHelpersWorkOnTheHeadlessWindow)
{
    // The fixture's window is headless and has no OpenGL, yet it still has a native handle and
    // tracks its size.
    EXPECT_TRUE(hasMainWindow());
    EXPECT_FALSE(mainWindowHasOpenGl());
    EXPECT_NE(nativeWindowHandle(), nullptr);
    setWindowSize(800, 600);
    int width = 0, height = 0;
    getWindowSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(windowFitsDesktop(640, 480));
    EXPECT_FALSE(windowFitsDesktop(100000, 480));
    setWindowTitle(u"Zirudorave \u00e9");
    showWindow();
    raiseWindow();
    // With a window present, copying text succeeds.
    EXPECT_TRUE(Engine::copyToClipboard("linux"));
}

// No fixture is used, so no window exists and pollMessage yields only the posted message, once.
TEST(Window, WithoutAWindowOnlyPostedMessagesArrive)
{
    sWindowMessage message;
    EXPECT_FALSE(hasMainWindow());
    EXPECT_FALSE(pollMessage(message));
    postMessage({kMsgClose, 0, 0});
    ASSERT_TRUE(pollMessage(message));
    EXPECT_EQ(message.message, kMsgClose);
    EXPECT_FALSE(pollMessage(message));
    int width = -1, height = -1;
    getWindowSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_FALSE(isMinimized());
}

TEST(Window, HeadlessRunsForceTheDummyDriverOthersHonourTheVariable)
{
    // Video left over from earlier tests is shut down, so the driver choice below is really
    // exercised.
    platformTest::shutDownLeftoverVideo();
    cScopedEnv env;
    env.set("SDL_VIDEODRIVER", "no-such-driver");
    const sRunOptions saved = runOptions();
    sWindowDesc desc;
    desc.openGl = true;

    // When not headless, the bogus SDL_VIDEODRIVER is honoured, so video init fails and the error
    // is logged with "(EE)".
    runOptions().headless = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(createMainWindow(desc));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(EE) SDL_InitSubSystem(video)"),
              std::string::npos);
    EXPECT_FALSE(hasMainWindow());

    // Headless runs ignore the variable and force the dummy driver.
    runOptions().headless = true;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(createMainWindow(desc));
    // The dummy driver has no OpenGL: the window comes without, and says so.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(WW) SDL_CreateWindow with OpenGL"),
              std::string::npos);
    EXPECT_TRUE(hasMainWindow());
    EXPECT_FALSE(mainWindowHasOpenGl());
    destroyMainWindow();

    runOptions().headless = false;
    // Back to non-headless after the destroy, the bogus driver applies again and creation fails.
    EXPECT_FALSE(createMainWindow(desc));
    // Assigning the saved struct undoes every option changed above.
    runOptions() = saved;
}

TEST(Window, OffscreenDriverGivesAnOpenGlWindow)
{
    cScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    const sRunOptions saved = runOptions();
    runOptions().headless = false;
    sWindowDesc desc;
    desc.openGl = true;
    testing::internal::CaptureStderr();
    const bool created = createMainWindow(desc);
    const std::string printed = testing::internal::GetCapturedStderr();
    runOptions() = saved;
    // Skipped rather than failed where SDL has no offscreen driver.
    if (!created)
        GTEST_SKIP() << "no offscreen video driver here: " << printed;
    EXPECT_TRUE(mainWindowHasOpenGl()) << printed;
    // A successful OpenGL window prints no warning at all.
    EXPECT_EQ(printed, "");
    destroyMainWindow();
}
