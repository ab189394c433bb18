// The projectiles' attribute reading: found by name among the element's
// attributes whatever the name's length, absent names read as empty and
// leave the value as it was.
#include "game/bullets/Attributes.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>

// The attribute names range from one letter to over a dozen, and the absent names include a
// prefix-sharing one ("zzz" beside "zz"), a long one and the empty one. Every lookup must return
// the stored UTF-16 text or an empty string.
TEST(ShotAttributes, NamesAreFoundWithoutAllocatingAndAbsentOnesChangeNothing)
{
    const char* const text = "<b a='1' constant_fly_time='1' parabola_amplitudes='3'"
                             " range_power_loss='0.25' zz='end'/>";
    const Engine::cXML element(text, std::strlen(text));
    struct sCase {
        const char* name;
        const char16_t* text;
    };
    const sCase cases[] = {{"a", u"1"},
                           {"constant_fly_time", u"1"},
                           {"parabola_amplitudes", u"3"},
                           {"range_power_loss", u"0.25"},
                           {"zz", u"end"},
                           {"absent_and_longer_than_a_short_string", u""},
                           {"zzz", u""},
                           {"", u""}};
    for (const sCase& c : cases) {
        // The counter spans only the lookup, so a zero count means the name is neither copied nor
        // turned into a temporary string. That holds even for a miss, which still returns a
        // reference to an empty string.
        zdtest::cAllocationCounter counter;
        const std::u16string& found = shotxml::attribute(element, c.name);
        EXPECT_EQ(counter.count(), 0u) << c.name;
        EXPECT_EQ(found, c.text) << c.name;
    }
    // Starting at 0.5 makes the successful read of 0.25 visible. The failed reads that follow must
    // return false and leave 0.25 in place.
    float loss = 0.5f;
    EXPECT_TRUE(shotxml::value(&element, "range_power_loss", loss));
    EXPECT_FLOAT_EQ(loss, 0.25f);
    EXPECT_FALSE(shotxml::value(&element, "range_power_gain", loss));
    EXPECT_FLOAT_EQ(loss, 0.25f);
    EXPECT_FALSE(shotxml::value(nullptr, "range_power_loss", loss));
}
