// Scripted input travels the player's path end to end: script -> native
// events -> the platform's event pump -> window messages and device state ->
// the input service -> the registered callbacks, frame by frame.
#include "input/PlatformInputDevices.h"
#include "input/Input.h"

#include "Math.h"
#include "Trace.h"
#include "support/platform/MainWindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::platform;

namespace
{

// The callbacks record into this list. SetUp and each frame clear it, so frame returns only that
// frame's calls.
std::vector<std::string> g_calls;

// The user pointer is the listened code itself, so the record is that code in decimal. A press of
// A, 256 + 0x1E, shows as "286".
void onScriptButton(void* code)
{
    g_calls.push_back(std::to_string(reinterpret_cast<intptr_t>(code)));
}
void onScriptChar(uint16_t c, void*)
{
    // Keeps only the low byte of the unit, which is enough for the ASCII text the scripts type.
    g_calls.push_back(std::string("char ") + char(c));
}
void onScriptKeyDown(int key, void*)
{
    // Receives the value that pushKeyDown was given from the key-down message. Scripted A and B
    // arrive as 65 and 66.
    g_calls.push_back("vk " + std::to_string(key));
}

class InputFromScript : public cMainWindowTest
{
  protected:
    void SetUp() override
    {
        cMainWindowTest::SetUp();
        g_calls.clear();
        // The service is built without a devices object, so it reads the platform devices that the
        // window fixture drives.
        m_input = std::make_unique<cInput>(sEngineParams{});
        m_input->addCharHandler(&onScriptChar, nullptr);
        m_input->addKeyDownHandler(&onScriptKeyDown, nullptr);
    }
    void TearDown() override
    {
        m_input.reset();
        cMainWindowTest::TearDown();
    }

    // Registers onScriptButton for one code, with the code as its user pointer so that each call
    // can say which code fired.
    void listen(int code)
    {
        m_input->addKeyHandler(code, &onScriptButton, reinterpret_cast<void*>(intptr_t(code)));
    }

    // One frame as the engine runs it: the window procedure hands key-downs
    // and characters to the service, then the frame step updates it.
    std::vector<std::string> frame(uint64_t index)
    {
        g_calls.clear();
        // play returns the messages that the event pump produced for this frame. They are routed
        // before update, so key-downs and characters reach the handlers ahead of the frame's
        // button callbacks.
        for (const sWindowMessage& m : play(index)) {
            // The engine's window procedure takes the devices with the focus.
            if (m.message == kMsgActivate && m.wParam == kWaInactive)
                m_input->unacquireDevices();
            else if (m.message == kMsgActivate)
                m_input->acquireDevices();
            else if (m.message == kMsgKeyDown)
                m_input->pushKeyDown(uint32_t(m.wParam));
            else if (m.message == kMsgChar)
                m_input->pushChar(uint16_t(m.wParam));
        }
        m_input->update();
        return g_calls;
    }

    std::unique_ptr<cInput> m_input;
};

} // namespace

TEST_F(InputFromScript, PressesReleasesAndTypingReachTheCallbacksInOrder)
{
    ASSERT_TRUE(m_input->acquireDevices());
    const int a = 0x1E, b = 0x30;
    // Key codes are 256 + scan code for a press and the bare scan code for a release. Mouse
    // buttons use 520 + button for a press and 512 + button for a release, as the expectations
    // below show.
    for (int code : {256 + a, a, 256 + b, b, 520, 512, 521, 513})
        listen(code);
    load("1 key A\n"
         "3 text hi\n"
         "4 keydown B\n"
         "4 keyup B\n"
         "5 move 40 30\n"
         "5 down left\n"
         "6 down right\n"
         "7 up right\n"
         "8 up left\n");

    // "key A" presses in frame 1 and releases in frame 2. The key-down message reaches the handler
    // as "vk 65" before update fires the press code 286.
    EXPECT_EQ(frame(1), (std::vector<std::string>{"vk 65", "286"}));
    EXPECT_TRUE(m_input->isKeyDown(a));
    EXPECT_TRUE(m_input->wasKeyPressed());
    EXPECT_EQ(frame(2), (std::vector<std::string>{"30"}));
    EXPECT_FALSE(m_input->isKeyDown(a));
    EXPECT_EQ(frame(3), (std::vector<std::string>{"char h", "char i"}));
    // A press and a release in the same frame both fire: 304 is 256 + 0x30 and 48 is 0x30.
    EXPECT_EQ(frame(4), (std::vector<std::string>{"vk 66", "304", "48"}))
        << "a press and release within one frame both arrive";

    EXPECT_EQ(frame(5), (std::vector<std::string>{"520"}));
    cVector2 at;
    // No pointer mapping is set, so the scene position equals the scripted client position.
    ASSERT_TRUE(m_input->getPointerPosition(0, &at));
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 30.0f);
    EXPECT_EQ(frame(6), (std::vector<std::string>{"521"}));
    EXPECT_EQ(frame(7), (std::vector<std::string>{"513"}));
    EXPECT_TRUE(m_input->isPointerDown()) << "the right button left the drag alone";
    EXPECT_EQ(frame(8), (std::vector<std::string>{"512"}));
    EXPECT_FALSE(m_input->isPointerDown());
}

TEST_F(InputFromScript, NothingArrivesWhileTheDevicesAreReleased)
{
    listen(256 + 0x1E);
    load("1 key A\n2 key A\n");
    ASSERT_TRUE(m_input->acquireDevices());
    ASSERT_TRUE(m_input->unacquireDevices());
    // The key-down message still reaches pushKeyDown, but with the devices released the update
    // fires no button callback and isKeyDown stays false.
    EXPECT_EQ(frame(1), (std::vector<std::string>{"vk 65"}))
        << "the update cannot take the devices back while the window is inactive";
    EXPECT_FALSE(m_input->isKeyDown(0x1E));
    ASSERT_TRUE(m_input->acquireDevices());
    EXPECT_EQ(frame(2), (std::vector<std::string>{"vk 65", "286"}));
}

TEST_F(InputFromScript, FirstUpdateAcquiresTheDevices)
{
    listen(256 + 0x1E);
    load("1 key A\n");
    // Frame 0 has nothing scripted. Its update takes the devices, so the press in frame 1 arrives
    // without a call to acquireDevices.
    EXPECT_TRUE(frame(0).empty());
    EXPECT_EQ(frame(1), (std::vector<std::string>{"vk 65", "286"}));
}

namespace
{

// Whether the window system was asked to keep the pointer in the main window.
bool windowGrabsThePointer()
{
    // Casts the platform handle to an SDL window and tests its mouse-grabbed flag. It answers
    // false when there is no window.
    auto* window = static_cast<SDL_Window*>(nativeWindowHandle());
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) != 0;
}

} // namespace

TEST_F(InputFromScript, TheExclusiveMouseHoldsThePointerWhileTheWindowHasTheFocus)
{
    ASSERT_TRUE(m_input->acquireDevices());
    EXPECT_FALSE(pointerHeld());
    m_input->setMouseExclusive(true);
    EXPECT_TRUE(pointerHeld());
    EXPECT_TRUE(windowGrabsThePointer());

    load("1 focus lost\n2 focus gained\n4 focus lost\n5 focus gained\n");
    // Frame 1 loses the focus. The grab is dropped, but the exclusive request stays recorded, so
    // frame 2's focus gain takes the pointer again.
    frame(1);
    EXPECT_FALSE(pointerHeld()) << "the pointer is let go with the focus";
    EXPECT_FALSE(windowGrabsThePointer());
    EXPECT_TRUE(m_input->isMouseExclusive());
    frame(2);
    EXPECT_TRUE(pointerHeld()) << "and taken again when the focus comes back";
    EXPECT_TRUE(windowGrabsThePointer());

    m_input->setMouseExclusive(false);
    EXPECT_FALSE(pointerHeld()) << "leaving exclusive use lets the pointer go";
    EXPECT_FALSE(windowGrabsThePointer());
    frame(4);
    frame(5);
    EXPECT_FALSE(pointerHeld()) << "a shared mouse is not held when the focus returns";
}

TEST_F(InputFromScript, ExclusiveUseAskedWhileTheWindowIsInactiveWaitsForTheFocus)
{
    load("1 focus lost\n2 focus gained\n");
    ASSERT_TRUE(m_input->acquireDevices());
    frame(1);
    // The request is stored while the window is inactive and takes effect at the next focus gain.
    // Destroying the service drops the grab.
    m_input->setMouseExclusive(true);
    EXPECT_FALSE(pointerHeld()) << "an inactive window holds no pointer";
    frame(2);
    EXPECT_TRUE(pointerHeld());
    m_input.reset();
    EXPECT_FALSE(pointerHeld()) << "the service lets the pointer go when it ends";
}

namespace
{

// The listener sees every trace line and keeps only the text of "debug" lines. lines is the vector
// passed to traceSetListener.
void collectExclusiveWarnings(void* lines, uint64_t, std::string_view kind, std::string_view text)
{
    if (kind == "debug")
        static_cast<std::vector<std::string>*>(lines)->emplace_back(text);
}

} // namespace

// The window system cannot take the joystick from other programs here: asking
// for it says so once and changes nothing else.
TEST_F(InputFromScript, TheJoystickCannotBeHeldExclusivelyAndSaysSoOnce)
{
    std::vector<std::string> lines;
    traceSetListener(&collectExclusiveWarnings, &lines);
    cPlatformInputDevices devices;
    // The requests are true, then false, then true, and exactly one debug line is expected across
    // all three. The pointer is also never held, so the joystick request does not touch the mouse
    // grab.
    devices.setExclusive(eInputDevice::Joystick, true);
    devices.setExclusive(eInputDevice::Joystick, false);
    devices.setExclusive(eInputDevice::Joystick, true);
    // Detaches the listener while lines is still in scope, since the listener holds its address.
    traceSetListener(nullptr, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("joystick is not supported"), std::string::npos) << lines[0];
    EXPECT_FALSE(pointerHeld());
}
