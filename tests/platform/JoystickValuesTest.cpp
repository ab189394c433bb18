/*
 * Checks that joystick axis readings keep their sign while the positive side is stretched so 32767
 * reaches 32768, and that hat bit patterns become angles in hundredths of a degree or -1.
 */
#include <gtest/gtest.h>

#include "platform/JoystickValues.h"

using namespace Engine::platform;

TEST(JoystickValues, AxesSpanTheFullSignedRange)
{
    EXPECT_EQ(joystickAxisValue(-32768), -32768);
    EXPECT_EQ(joystickAxisValue(0), 0);
    EXPECT_EQ(joystickAxisValue(32767), 32768);
    EXPECT_EQ(joystickAxisValue(-100), -100);
    // Every 97th positive reading is sampled; each may land on itself or one above, never further.
    for (int raw = 1; raw < 32767; raw += 97) {
        EXPECT_GE(joystickAxisValue(int16_t(raw)), raw);
        EXPECT_LE(joystickAxisValue(int16_t(raw)), raw + 1);
    }
}

TEST(JoystickValues, HatsInHundredthsOfADegree)
{
    struct sCase {
        uint32_t bits;
        int32_t value;
    };
    const sCase cases[] = {
        {0x00, -1},    {0x01, 0},     {0x03, 4500},  {0x02, 9000}, {0x06, 13500}, {0x04, 18000},
        {0x0C, 22500}, {0x08, 27000}, {0x09, 31500}, {0x05, -1},   {0x0A, -1},    {0x0F, -1},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(joystickHatValue(c.bits), c.value) << c.bits;
}
