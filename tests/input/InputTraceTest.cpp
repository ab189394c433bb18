// What the input service writes to the run's trace: one line per key, pointer
// button, wheel turn, requested click and typed character it hands over, in
// the order it hands them over, and nothing while the trace is off.
#include "input/InputTrace.h"

#include "input/Input.h"
#include "support/input/ScriptedDevices.h"

#include "Trace.h"
#include "math/Vector2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Engine;
using inputTest::cScriptedDevices;

namespace
{

// Each case pins one formatter's exact text. A key line gives the direction, the hex scan code and
// the name, and the name is left off when it is empty, as with 0x54. Pointer buttons 0, 1 and 2
// read left, right and middle, and any other button reads "button N". A character gives its code
// point, then its UTF-8 form only when that form cannot break the line or a column.
TEST(InputTraceText, LinesForEachKindOfInput)
{
    struct sCase {
        std::string text;
        std::string expected;
    };
    // Code points above FFFF take more hex digits (U+1F600). Control units, line and paragraph
    // separators, a lone surrogate and FFFF print only the code.
    const sCase cases[] = {
        {keyTraceText(true, 0x1E, "A"), "press 0x1E A"},
        {keyTraceText(false, 0x9C, "NumPad Enter"), "release 0x9C NumPad Enter"},
        {keyTraceText(true, 0x54, ""), "press 0x54"},
        {pointerTraceText(true, 0, cVector2(480, 320)), "press left 480 320"},
        {pointerTraceText(false, 1, cVector2(500.5f, -3)), "release right 500.5 -3"},
        {pointerTraceText(true, 2, cVector2(0, 0)), "press middle 0 0"},
        {pointerTraceText(true, 6, cVector2(1, 2)), "press button 6 1 2"},
        {wheelTraceText(-240), "wheel -240"},
        {charTraceText(u'A'), "U+0041 A"},
        {charTraceText(0xE9), "U+00E9 \xC3\xA9"},
        {charTraceText(0x20AC), "U+20AC \xE2\x82\xAC"},
        {charTraceText(0x1F600), "U+1F600 \xF0\x9F\x98\x80"},
        // Nothing that could break the line or the tab-separated columns.
        {charTraceText(u'\r'), "U+000D"},
        {charTraceText(u'\t'), "U+0009"},
        {charTraceText(u'\n'), "U+000A"},
        {charTraceText(0x85), "U+0085"},
        {charTraceText(0x2028), "U+2028"},
        {charTraceText(0xD83D), "U+D83D"},
        {charTraceText(0xFFFF), "U+FFFF"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// The scripted devices are handed to cInput by unique_ptr, so m_devices is a non-owning pointer
// that is valid only while m_input lives. The trace file name carries the process id so that
// concurrent test processes do not share a file.
class InputTrace : public ::testing::Test
{
  protected:
    InputTrace()
    {
        auto devices = std::make_unique<cScriptedDevices>();
        m_devices = devices.get();
        m_input = std::make_unique<cInput>(sEngineParams{}, std::move(devices));
        m_path = ::testing::TempDir() + "input-trace-" + std::to_string(getpid()) + ".txt";
    }
    ~InputTrace() override
    {
        // Closes the global trace before the file is removed, so the next test does not start with
        // a trace still open on this path.
        traceClose();
        std::remove(m_path.c_str());
    }

    // Reads the whole file again on each call, so the tests count on each line being in the file
    // by the time update returns.
    std::vector<std::string> lines() const
    {
        std::ifstream in(m_path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    cScriptedDevices* m_devices = nullptr;
    std::unique_ptr<cInput> m_input;
    std::string m_path;
};

TEST_F(InputTrace, OneLinePerDeliveredInputInDeliveryOrder)
{
    ASSERT_TRUE(traceOpen(m_path));
    traceSetFrame(7);
    // With this mapping the client point (1140, 540) becomes ((1140 - 240) / 2, 540 / 2) = (450,
    // 270), the scene point that both pointer lines expect.
    m_input->setPointerMapping([](const cVector2& client, cVector2& scene) {
        scene = cVector2((client.x - 240.0f) / 2.0f, client.y / 2.0f);
    });
    m_devices->pointerX = 1140;
    m_devices->pointerY = 540;
    // D83D followed by DE00 joins into one U+1F600 line. DC00 has no high unit before it and the
    // final D800 has nothing after it, so each stays a line of its own showing only its code.
    for (uint16_t unit : {u'a', u'\xE9', u'\xD83D', u'\xDE00', u'\xDC00', u'\r', u'\xD800'})
        m_input->pushChar(unit);
    m_devices->press(eInputDevice::Keyboard, 0x1C);
    m_devices->release(eInputDevice::Keyboard, 0x1C);
    m_devices->press(eInputDevice::Mouse, 0);
    // Button 1 is released without ever being pressed, and the release is still traced.
    m_devices->release(eInputDevice::Mouse, 1);
    m_devices->mouse.m_wheel = 120;
    m_input->requestClick();
    // The expected order is characters, then keys, then pointer buttons, then the requested click,
    // then the wheel. That order comes from the service, not from the order of the calls above.
    m_input->update();
    const std::vector<std::string> expected = {
        "7\tchar\tU+0061 a",
        "7\tchar\tU+00E9 \xC3\xA9",
        "7\tchar\tU+1F600 \xF0\x9F\x98\x80",
        "7\tchar\tU+DC00",
        "7\tchar\tU+000D",
        "7\tchar\tU+D800",
        "7\tkey\tpress 0x1C Enter",
        "7\tkey\trelease 0x1C Enter",
        "7\tpointer\tpress left 450 270",
        "7\tpointer\trelease right 450 270",
        "7\tclick\trequested",
        "7\tpointer\twheel 120",
    };
    EXPECT_EQ(lines(), expected);

    traceSetFrame(8);
    m_input->update();
    EXPECT_EQ(lines().size(), expected.size()) << "a quiet frame writes nothing";
}

TEST_F(InputTrace, SwappedButtonsAreTracedAsTheGameSeesThem)
{
    ASSERT_TRUE(traceOpen(m_path));
    traceSetFrame(3);
    // Physical button 1 is pressed with the buttons swapped. The trace names it left, the button
    // after swapping.
    m_devices->swapped = true;
    m_devices->pointerX = 10;
    m_devices->pointerY = 20;
    m_devices->press(eInputDevice::Mouse, 1);
    m_input->update();
    EXPECT_EQ(lines(), (std::vector<std::string>{"3\tpointer\tpress left 10 20"}));
}

TEST_F(InputTrace, NothingIsWrittenWhileTheTraceIsOff)
{
    m_input->pushChar(u'x');
    m_devices->press(eInputDevice::Keyboard, 0x1E);
    // This update consumes the pushed character and the key press while no trace is open. The
    // update after traceOpen then has nothing left to write.
    m_input->update();
    ASSERT_TRUE(traceOpen(m_path));
    m_input->update();
    EXPECT_TRUE(lines().empty()) << "what arrived before the trace opened is gone";
}

} // namespace
