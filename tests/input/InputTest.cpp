// The input service over scripted devices: input codes, handler registries,
// characters and key-down codes, the primary pointer, axes and hats, and what
// each device read result makes the service do.
#include "input/Input.h"
#include "support/input/ScriptedDevices.h"

#include "Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Engine;
using inputTest::cScriptedDevices;

namespace
{

// Everything the handlers hear, one line per call.
std::vector<std::string> g_heard;

// Records which registration fired. The instance is a C string: either the code's decimal name set
// by listen, or a static label.
void onButton(void* instance)
{
    g_heard.push_back("button " + std::string(static_cast<const char*>(instance)));
}
void onChar(uint16_t c, void* instance)
{
    // A null instance leaves the suffix off. That is why handlers added with nullptr expect bare
    // lines such as "char 97".
    g_heard.push_back(
        "char " + std::to_string(c) +
        (instance != nullptr ? " " + std::string(static_cast<const char*>(instance)) : ""));
}
void onKeyDown(int key, void*)
{
    g_heard.push_back("keydown " + std::to_string(key));
}
void onAxis(int code, int value, void*)
{
    g_heard.push_back("axis " + std::to_string(code) + " " + std::to_string(value));
}

// Each test gets a new cInput that owns its own scripted devices, so no handlers, queues or
// pointer state carry over between tests.
class Input : public ::testing::Test
{
  protected:
    Input()
    {
        // g_heard is global and outlives the fixture, so it is emptied here before each test.
        g_heard.clear();
        auto devices = std::make_unique<cScriptedDevices>();
        // The raw pointer is taken before the move, because the unique_ptr is empty once cInput
        // owns the devices. m_devices is then used only to script input for that cInput.
        m_devices = devices.get();
        m_input = std::make_unique<cInput>(sEngineParams{}, std::move(devices));
    }

    // Registers a handler that names the code it was registered under.
    void listen(int code)
    {
        // The names live in a deque because each handler keeps a pointer to its string's
        // characters. A deque's push_back leaves earlier elements where they are, while a vector
        // could reallocate and leave those pointers dangling.
        m_names.push_back(std::to_string(code));
        m_input->addKeyHandler(code, &onButton, const_cast<char*>(m_names.back().c_str()));
    }

    cScriptedDevices* m_devices = nullptr;
    std::unique_ptr<cInput> m_input;
    std::deque<std::string> m_names;
};

} // namespace

TEST_F(Input, KeyNames)
{
    // Each entry pairs a code with its expected name; an empty name means the code has none. 0x53
    // and 0xB3 share a name. The code -1 and codes from 256 up are out of range and also give an
    // empty name.
    const std::map<int, std::string> table = {
        {0x01, "Esc"},      {0x0B, "0"},
        {0x0E, "Back"},     {0x1C, "Enter"},
        {0x1D, "L Ctr"},    {0x2B, "\\"},
        {0x39, "Space"},    {0x44, "F10"},
        {0x46, "Scrol"},    {0x53, "NumPad ."},
        {0x56, "OEM_102"},  {0x64, "F13"},
        {0x8D, "NumPad ="}, {0x9C, "NumPad Enter"},
        {0xB3, "NumPad ."}, {0xB7, "SYSRQ"},
        {0xB8, "R Alt"},    {0xC5, "Pause"},
        {0xD3, "Delete"},   {0xED, "MediaSelect"},
        {0x00, ""},         {0x54, ""},
        {0xFF, ""},         {-1, ""},
        {256, ""},          {1000, ""},
    };
    for (const auto& [code, name] : table)
        EXPECT_EQ(m_input->getKeyName(code), name) << code;
    int named = 0;
    // Counts the named codes across the whole 0..255 range, so a name added or lost anywhere shows
    // up even if it is missing from the table.
    for (int code = 0; code < 256; ++code)
        named += m_input->getKeyName(code).empty() ? 0 : 1;
    EXPECT_EQ(named, 144);
}

TEST_F(Input, ButtonEventsBecomeInputCodes)
{
    struct sCase {
        eInputDevice device;
        uint32_t offset;
        bool pressed;
        int code;
    };
    // Codes follow from device and offset. A keyboard press gives 256 + offset and a release gives
    // the bare offset (0x1E gives 286 or 30). A mouse press gives 520 + button and a release 512 +
    // button. A joystick press gives 1056 + button and a release 1024 + button (31 pressed gives
    // 1087).
    const sCase cases[] = {
        {eInputDevice::Keyboard, 0x1E, true, 256 + 0x1E},
        {eInputDevice::Keyboard, 0x1E, false, 0x1E},
        {eInputDevice::Keyboard, 0xFF, true, 511},
        {eInputDevice::Mouse, 0, true, 520},
        {eInputDevice::Mouse, 0, false, 512},
        {eInputDevice::Mouse, 2, true, 522},
        {eInputDevice::Mouse, 7, false, 519},
        {eInputDevice::Joystick, 0, true, 1056},
        {eInputDevice::Joystick, 5, false, 1029},
        {eInputDevice::Joystick, 31, true, 1087},
    };
    // listen names a handler by its code's value, so the catch-all handler shows up as "button
    // 1100". The expected lines have the specific handler first and the catch-all second.
    listen(kInputAnyButton);
    for (const sCase& c : cases)
        listen(c.code);
    for (const sCase& c : cases) {
        g_heard.clear();
        c.pressed ? m_devices->press(c.device, c.offset) : m_devices->release(c.device, c.offset);
        m_input->update();
        const std::vector<std::string> expected = {"button " + std::to_string(c.code),
                                                   "button 1100"};
        EXPECT_EQ(g_heard, expected) << c.code;
    }
    g_heard.clear();
    // Offsets just past each device's range: keyboard 300, mouse 8 and joystick 32. None of them
    // produces a code or reaches the catch-all.
    m_devices->press(eInputDevice::Keyboard, 300);
    m_devices->press(eInputDevice::Mouse, 8);
    m_devices->press(eInputDevice::Joystick, 32);
    m_input->update();
    EXPECT_TRUE(g_heard.empty()) << "offsets beyond the device's buttons are ignored";
}

TEST_F(Input, PressAndReleaseWithinOneFrameArriveInOrder)
{
    listen(256 + 0x30);
    listen(0x30);
    listen(520);
    listen(kInputAnyButton);
    m_devices->press(eInputDevice::Keyboard, 0x30);
    m_devices->release(eInputDevice::Keyboard, 0x30);
    m_devices->press(eInputDevice::Mouse, 0);
    m_input->update();
    // All three events come from a single update and arrive in the order they were scripted. Each
    // reaches its specific code before the catch-all: press 0x30 gives 304, release gives 48,
    // mouse press gives 520.
    const std::vector<std::string> expected = {"button 304",  "button 1100", "button 48",
                                               "button 1100", "button 520",  "button 1100"};
    EXPECT_EQ(g_heard, expected);
}

TEST_F(Input, RegistriesKeepPairsInTheOrderTheyWereAdded)
{
    // The labels are static so their addresses stay fixed, and std::less gives a total order even
    // for pointers into unrelated arrays.
    static char first[] = "first", second[] = "second";
    // Added against the order of their addresses: they run as they were added.
    const bool firstIsLower = std::less<const char*>()(first, second);
    char* low = firstIsLower ? first : second;
    char* high = firstIsLower ? second : first;
    // The handler with the higher address is added first. Expecting it to be heard first shows
    // that pairs run in the order they were added, not sorted by instance.
    m_input->addKeyHandler(260, &onButton, high);
    m_input->addKeyHandler(260, &onButton, low);
    // Adding the same pair again, adding a null function, and adding codes -5 and kInputCodeCount
    // all register nothing more. Only two lines are expected.
    m_input->addKeyHandler(260, &onButton, low);
    m_input->addKeyHandler(260, nullptr, low);
    m_input->addKeyHandler(-5, &onButton, low);
    m_input->addKeyHandler(kInputCodeCount, &onButton, low);
    // Keyboard offset 4 pressed gives code 256 + 4 = 260.
    m_devices->press(eInputDevice::Keyboard, 4);
    m_input->update();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"button " + std::string(high),
                                                 "button " + std::string(low)}));

    g_heard.clear();
    // After the low pair is removed, only the high one answers on the next press.
    m_input->removeKeyHandler(260, &onButton, low);
    m_devices->press(eInputDevice::Keyboard, 4);
    m_input->update();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"button " + std::string(high)}));

    g_heard.clear();
    m_input->clearAllKeyHandlers();
    m_devices->press(eInputDevice::Keyboard, 4);
    m_input->update();
    EXPECT_TRUE(g_heard.empty());
}

namespace
{
// The handlers receive only their instance pointer, so they reach the service through this global,
// which each test sets first.
cInput* g_input = nullptr;
void removeOther(void* instance)
{
    g_heard.push_back("remover");
    // Removes the other handler registered on code 300 with the same instance.
    g_input->removeKeyHandler(300, &onButton, instance);
}
} // namespace

TEST_F(Input, HandlersChangingRegistriesDoNotDisturbTheFrame)
{
    g_input = m_input.get();
    static char other[] = "other";
    m_input->addKeyHandler(300, &removeOther, other);
    m_input->addKeyHandler(300, &onButton, other);
    // Offset 44 pressed gives code 300.
    m_devices->press(eInputDevice::Keyboard, 300 - 256);
    m_input->update();
    // The removal made inside the first handler does not stop the second handler in the same
    // update. It only takes effect from the next update.
    EXPECT_EQ(g_heard.size(), 2u) << "both ran in the frame of the removal";
    g_heard.clear();
    m_devices->press(eInputDevice::Keyboard, 300 - 256);
    m_input->update();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"remover"}));
}

TEST_F(Input, CharactersAndKeyDownsAreDeliveredAtTheUpdate)
{
    static char box[] = "box";
    m_input->addCharHandler(&onChar, box);
    m_input->addKeyDownHandler(&onKeyDown, nullptr);
    // Characters and key-downs are queued. Nothing is delivered and wasKeyPressed stays false
    // until update runs; 'é' arrives as 233.
    m_input->pushChar(u'H');
    m_input->pushChar(u'é');
    m_input->pushKeyDown(0x0D);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_FALSE(m_input->wasKeyPressed());
    m_input->update();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"char 72 box", "char 233 box", "keydown 13"}));
    EXPECT_TRUE(m_input->wasKeyPressed());
    g_heard.clear();
    // A second update with nothing pushed delivers nothing, and wasKeyPressed drops back to false.
    m_input->update();
    EXPECT_TRUE(g_heard.empty()) << "the queues were emptied";
    EXPECT_FALSE(m_input->wasKeyPressed());
}

TEST_F(Input, QueuesHoldAThousandAndTwentyFourAndForgetUnheardInput)
{
    m_input->pushChar(u'x');
    // The character is dropped at this update because no handler exists yet. The handler added
    // afterwards does not receive it.
    m_input->update();
    m_input->addCharHandler(&onChar, nullptr);
    m_input->update();
    EXPECT_TRUE(g_heard.empty()) << "characters typed with no handler are discarded";

    // 1025 characters are pushed but only 1024 are delivered. The last one, '!', is lost, so the
    // last line heard is still 'a' (97).
    for (int i = 0; i < 1025; ++i)
        m_input->pushChar(uint16_t(i == 1024 ? u'!' : u'a'));
    m_input->update();
    ASSERT_EQ(g_heard.size(), 1024u);
    EXPECT_EQ(g_heard.back(), "char 97");
}

namespace
{
void closingBox(uint16_t c, void* instance)
{
    g_heard.push_back("box " + std::to_string(c));
    // On Enter (13) the handler removes its own pair during delivery.
    if (c == 13)
        g_input->removeCharHandler(&closingBox, instance);
}
} // namespace

// An edit box that closes on Enter removes its handler in the middle of the
// delivery; the characters after it are no longer its own.
TEST_F(Input, CharacterHandlerMayRemoveItselfWhileCharactersArrive)
{
    g_input = m_input.get();
    static char box[] = "box";
    m_input->addCharHandler(&closingBox, box);
    m_input->addCharHandler(&onChar, nullptr);
    for (uint16_t c : {u'a', u'\r', u'b'})
        m_input->pushChar(c);
    m_input->update();
    // Unlike key handlers, a character handler's removal applies to the next character in the same
    // update. 'b' reaches only onChar.
    const std::vector<std::string> expected = {"box 97", "char 97", "box 13", "char 13", "char 98"};
    EXPECT_EQ(g_heard, expected);
}

TEST_F(Input, OnlyThePrimaryButtonMovesThePointer)
{
    struct sStep {
        uint32_t button;
        bool pressed;
        bool downAfter;
    };
    // Each case scripts mouse steps and checks after every update whether the pointer is down and
    // active. Both are expected to follow only the primary button.
    struct sCase {
        const char* name;
        bool swapped;
        std::vector<sStep> steps;
    };
    const sCase cases[] = {
        {"primary press and release", false, {{0, true, true}, {0, false, false}}},
        {"right click during a drag", false, {{0, true, true}, {1, true, true}, {1, false, true}}},
        {"middle release during a drag", false, {{0, true, true}, {2, false, true}}},
        {"swapped: right is primary", true, {{1, true, true}, {0, true, true}, {1, false, false}}},
        {"swapped: left is secondary", true, {{0, true, false}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets pointer state so a drag left over from the previous case cannot decide this one.
        m_input->clearPointerDown();
        // With swapped set, button 1 is primary. Pressing button 0 then neither sets nor clears
        // the pointer, and releasing button 1 ends the drag.
        m_devices->swapped = c.swapped;
        for (const sStep& step : c.steps) {
            step.pressed ? m_devices->press(eInputDevice::Mouse, step.button)
                         : m_devices->release(eInputDevice::Mouse, step.button);
            m_input->update();
            EXPECT_EQ(m_input->isPointerDown(), step.downAfter);
            EXPECT_EQ(m_input->isPointerActive(), step.downAfter);
        }
    }
}

TEST_F(Input, ACountOfPrimaryPressesTellsAReleaseAndPressWithinOneUpdate)
{
    m_devices->press(eInputDevice::Mouse, 0);
    m_input->update();
    ASSERT_TRUE(m_input->isPointerDown());
    // The count rises once per primary press. A release followed by a press within one update
    // still advances it, even though the button reads down before and after.
    const unsigned first = m_input->getPointerPressCount();
    EXPECT_EQ(first, 1u);

    // The button reads down at both updates, yet the count moved on.
    m_devices->release(eInputDevice::Mouse, 0);
    m_devices->press(eInputDevice::Mouse, 0);
    m_input->update();
    EXPECT_TRUE(m_input->isPointerDown());
    EXPECT_EQ(m_input->getPointerPressCount(), first + 1);

    // Other buttons and releases leave it alone.
    m_devices->press(eInputDevice::Mouse, 1);
    m_devices->release(eInputDevice::Mouse, 0);
    m_input->update();
    EXPECT_FALSE(m_input->isPointerDown());
    EXPECT_EQ(m_input->getPointerPressCount(), first + 1);
}

TEST_F(Input, SwappedButtonsDeliverSwappedCodes)
{
    m_devices->swapped = true;
    listen(520);
    listen(521);
    m_devices->press(eInputDevice::Mouse, 1);
    m_devices->press(eInputDevice::Mouse, 0);
    m_input->update();
    // With swapped buttons, physical button 1 is delivered as 520 and button 0 as 521, in the
    // order they were pressed.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"button 520", "button 521"}));
}

TEST_F(Input, PointerPositionOnlyWhilePrimaryIsDownAndThroughTheMapping)
{
    m_devices->pointerX = 301;
    m_devices->pointerY = -151;
    // Starting at (7, 7) shows whether a failed query left the output untouched.
    cVector2 at(7, 7);
    EXPECT_FALSE(m_input->getPointerPosition(0, &at));
    EXPECT_FLOAT_EQ(at.x, 7.0f);
    m_devices->press(eInputDevice::Mouse, 0);
    m_input->update();
    // Only pointer index 0 exists, and a null output is accepted while the primary button is down.
    EXPECT_FALSE(m_input->getPointerPosition(1, &at));
    EXPECT_TRUE(m_input->getPointerPosition(0, nullptr));
    ASSERT_TRUE(m_input->isPointerDown(0, &at));
    EXPECT_EQ(at, cVector2(301, -151)) << "without a mapping the client position stands";

    m_input->setPointerMapping([](const cVector2& client, cVector2& scene) {
        // Worked example: x = (301 - 240) / 1.8 = 61 / 1.8 ≈ 33.89 and y = -151 / 1.8 ≈ -83.89.
        // The expected floats show the mapped value is kept without rounding to whole numbers.
        scene = cVector2((client.x - 240.0f) / 1.8f, client.y / 1.8f);
    });
    ASSERT_TRUE(m_input->getPointerPosition(0, &at));
    EXPECT_FLOAT_EQ(at.x, 61.0f / 1.8f) << "mapped, not truncated";
    EXPECT_FLOAT_EQ(at.y, -151.0f / 1.8f);
    m_input->setPointerMapping(nullptr);
    ASSERT_TRUE(m_input->getPointerPosition(0, &at));
    EXPECT_EQ(at, cVector2(301, -151));
    // releasePointer ends the pointer state even though no release was scripted.
    m_input->releasePointer();
    EXPECT_FALSE(m_input->getPointerPosition(0, &at));
}

TEST_F(Input, RequestedClickAndWheelReset)
{
    listen(512);
    listen(520);
    m_input->addMouseAxisHandler(&onAxis, nullptr);
    m_input->requestClick();
    m_input->requestWheelReset();
    m_input->update();
    // The requested click arrives within one update as a press (520) then a release (512), and the
    // wheel reset as axis 530 with value 0. Neither repeats on the next update.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"button 520", "button 512", "axis 530 0"}));
    g_heard.clear();
    m_input->update();
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(Input, MouseMovementAndJoystickAxes)
{
    m_input->addMouseAxisHandler(&onAxis, nullptr);
    m_devices->mouse.m_x = 5;
    m_devices->mouse.m_wheel = -120;
    m_devices->stick.m_axes = {1, 2, 3, 4, 5, 6, 7, -32768};
    // Joystick axes and hats are set here but go unheard in this update because no joystick
    // handler exists yet.
    m_devices->stick.m_hats = {-1, 9000, -1, 0};
    m_input->update();
    // Mouse x 5 is delivered as code 528 and the wheel's -120 as 530. The stick's axes are not
    // heard.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"axis 528 5", "axis 530 -120"}));

    g_heard.clear();
    m_input->removeMouseAxisHandler(&onAxis, nullptr);
    m_input->addJoystickAxisHandler(&onAxis, nullptr);
    m_input->update();
    m_input->update();
    const std::vector<std::string> frame = {
        "axis 1088 1", "axis 1089 2", "axis 1090 3",      "axis 1091 4",    "axis 1092 5",
        "axis 1093 6", "axis 1094 7", "axis 1095 -32768", "axis 1097 9000", "axis 1099 0"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(g_heard, twice) << "every axis every frame; centred hats are silent";
}

TEST_F(Input, WithoutAJoystickItsStepsAreSkipped)
{
    // With no joystick, its handlers, buttons and exclusive setting have no effect, and acquiring
    // reports success.
    m_devices->joystick = false;
    m_input->addJoystickAxisHandler(&onAxis, nullptr);
    listen(1056);
    m_devices->press(eInputDevice::Joystick, 0);
    m_input->update();
    EXPECT_TRUE(g_heard.empty());
    EXPECT_FALSE(m_input->hasJoystick());
    m_input->setJoystickExclusive(true);
    EXPECT_FALSE(m_input->isJoystickExclusive());
    EXPECT_TRUE(m_input->acquireDevices()) << "a missing joystick counts as acquired";
}

TEST_F(Input, KeyboardStateIsReadOncePerFrame)
{
    // A set 0x80 bit marks the key as down.
    m_devices->keys[0x1E] = 0x80;
    EXPECT_TRUE(m_input->isKeyDown(0x1E));
    EXPECT_FALSE(m_input->isKeyDown(0x1F));
    EXPECT_FALSE(m_input->isKeyDown(-1));
    EXPECT_FALSE(m_input->isKeyDown(256));
    // Four queries, including the out-of-range ones, cost a single read. The state is read once
    // per update and then reused.
    EXPECT_EQ(m_devices->keyboardReads, 1);
    m_devices->keys[0x1E] = 0;
    EXPECT_TRUE(m_input->isKeyDown(0x1E)) << "the frame's snapshot";
    m_input->update();
    EXPECT_FALSE(m_input->isKeyDown(0x1E));
    EXPECT_EQ(m_devices->keyboardReads, 2);

    m_devices->keys[0x1E] = 0x80;
    m_devices->keyboardResult = eDeviceResult::NotAcquired;
    m_input->update();
    // A read that returns NotAcquired leaves every key reading up, even though the scripted key is
    // still down.
    EXPECT_FALSE(m_input->isKeyDown(0x1E)) << "a failed read leaves every key up";
}

TEST_F(Input, DeviceReadResultsDecideWhatIsDelivered)
{
    struct sCase {
        eDeviceResult result;
        bool delivered;
        int acquires;
    };
    listen(256 + 2);
    // Ok and BufferOverflow deliver the press. InputLost, NotAcquired and Failed deliver nothing,
    // and only NotAcquired leads to one acquire attempt.
    const sCase cases[] = {{eDeviceResult::Ok, true, 0},
                           {eDeviceResult::BufferOverflow, true, 0},
                           {eDeviceResult::InputLost, false, 0},
                           {eDeviceResult::NotAcquired, false, 1},
                           {eDeviceResult::Failed, false, 0}};
    for (const sCase& c : cases) {
        g_heard.clear();
        auto& keyboard = m_devices->of(eInputDevice::Keyboard);
        // The acquire count is reset so each case counts only its own attempts.
        keyboard.acquireCalls = 0;
        keyboard.result = c.result;
        m_devices->press(eInputDevice::Keyboard, 2);
        m_input->update();
        EXPECT_EQ(!g_heard.empty(), c.delivered) << int(c.result);
        EXPECT_EQ(keyboard.acquireCalls, c.acquires) << int(c.result);
    }
}

TEST_F(Input, AcquiringAndExclusiveUse)
{
    EXPECT_TRUE(m_input->acquireDevices());
    // A successful acquire discards the mouse's buffered data once and acquires the joystick once.
    EXPECT_EQ(m_devices->of(eInputDevice::Mouse).discardCalls, 1);
    EXPECT_EQ(m_devices->of(eInputDevice::Joystick).acquireCalls, 1);
    m_devices->acquireSucceeds = false;
    EXPECT_FALSE(m_input->acquireDevices());
    EXPECT_TRUE(m_input->unacquireDevices());
    EXPECT_EQ(m_devices->of(eInputDevice::Keyboard).unacquireCalls, 1);
    EXPECT_FALSE(m_devices->windowActive);
    // windowActive returns to true even though this acquire fails.
    m_input->acquireDevices();
    EXPECT_TRUE(m_devices->windowActive);

    m_input->setMouseExclusive(false);
    // Setting the mouse to non-exclusive when it already is logs nothing.
    EXPECT_TRUE(m_devices->log.empty()) << "no change, nothing done";
    m_input->setMouseExclusive(true);
    m_input->setJoystickExclusive(true);
    EXPECT_TRUE(m_input->isMouseExclusive());
    EXPECT_TRUE(m_input->isJoystickExclusive());
    EXPECT_EQ(m_devices->log, (std::vector<std::string>{"exclusive 1+", "exclusive 2+"}));
    EXPECT_TRUE(m_devices->of(eInputDevice::Mouse).acquired);
}

TEST_F(Input, CursorHandles)
{
    auto* arrow = reinterpret_cast<tCursorHandle>(0x20);
    EXPECT_EQ(m_input->getCursor(), nullptr);
    m_input->setCursor(arrow);
    // Setting the same cursor twice applies it only once, which the applied list confirms.
    m_input->setCursor(arrow);
    EXPECT_EQ(m_input->getCursor(), arrow);
    // restoreCursor applies the cursor the devices saved and makes it current.
    m_input->restoreCursor();
    EXPECT_EQ(m_input->getCursor(), m_devices->savedCursor);
    EXPECT_EQ(m_devices->appliedCursors,
              (std::vector<tCursorHandle>{arrow, m_devices->savedCursor}));
}

TEST_F(Input, OneServiceOnly)
{
    EXPECT_EQ(iInput::instance(), m_input.get());
    // While the fixture's instance exists, building a second cInput throws a const char*.
    EXPECT_THROW(cInput(sEngineParams{}, std::make_unique<cScriptedDevices>()), const char*);
    EXPECT_EQ(m_input->getEmptyText(), u"");
}
