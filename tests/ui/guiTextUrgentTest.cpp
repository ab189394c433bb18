// Pulsing texts: the opacity falls and rises at the set speed, keeps the set
// colour, restarts on reset, and refuses a negative speed.
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/gfxFont.h"
#include "ui/guiTextUrgent.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Reads the colour the font will draw with. Only use it for a text whose element was found, since
// a missing element leaves the font null.
uint32_t fontColor(guiTextUrgent& text)
{
    return *text.getFont()->getColor();
}

} // namespace

TEST(guiTextUrgentTest, FadesOutAndBackInOneCycleEveryTwoOverSpeedSeconds)
{
    // Speed 2 with steps of 0.125 s changes the alpha by 0.25 a step. The full cycle from 1 to 0
    // and back takes 8 steps, 1 s = 2 / speed.
    auto parent = parseXml(R"(<hud><alert speed="2" color="80FF8000" string="!"/></hud>)");
    guiTextUrgent text(1, parent.get(), "alert");
    EXPECT_FLOAT_EQ(text.getSpeed(), 2.0f);

    // The first step finds the text opaque and turns the pulse downward.
    EXPECT_EQ(text.update(0.125f), 1);
    EXPECT_FLOAT_EQ(text.getAlpha(), 1.0f);
    // The pulse alpha replaces the colour's own 0x80, while the RGB part FF8000 is kept.
    EXPECT_EQ(fontColor(text), 0xFFFF8000u) << "the colour's own alpha is not used";
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
    for (float alpha : expected) {
        text.update(0.125f);
        EXPECT_NEAR(text.getAlpha(), alpha, 1e-6f);
    }
    // int(0.75 * 255) = int(191.25) = 191; the alpha byte is truncated, not rounded.
    EXPECT_EQ(fontColor(text) >> 24, uint32_t(int(0.75f * 255.0f)));
    EXPECT_EQ(fontColor(text) & 0x00FFFFFFu, 0x00FF8000u);

    // Reset makes the text opaque again, and the next step again only turns the pulse downward.
    // That is why two steps are needed to reach 0.75.
    text.reset();
    EXPECT_FLOAT_EQ(text.getAlpha(), 1.0f);
    text.update(0.125f);
    text.update(0.125f);
    EXPECT_NEAR(text.getAlpha(), 0.75f, 1e-6f) << "falls first again";
}

TEST(guiTextUrgentTest, DefaultsAndBadValues)
{
    cTrace trace;
    auto parent = parseXml(R"(<hud><calm string="a"/><odd speed="-3" string="b"/></hud>)");
    guiTextUrgent calm(1, parent.get(), "calm");
    // With no speed given it is 1. The first 0.5 s step only turns the pulse, the second lowers it
    // to 0.5, and int(0.5 * 255) = 127 gives 0x7F on white.
    EXPECT_FLOAT_EQ(calm.getSpeed(), 1.0f);
    calm.update(0.5f);
    calm.update(0.5f);
    EXPECT_EQ(*calm.getFont()->getColor(), 0x7FFFFFFFu) << "white by default";

    // A negative speed is replaced by 1 and a warning is traced.
    guiTextUrgent odd(2, parent.get(), "odd");
    EXPECT_FLOAT_EQ(odd.getSpeed(), 1.0f);
    EXPECT_TRUE(trace.has("debug", "(WW) guiTextUrgent"));

    guiTextUrgent missing(3, parent.get(), "none");
    EXPECT_EQ(missing.getFont(), nullptr);
    // Without its element the text still returns its id from update.
    EXPECT_EQ(missing.update(0.5f), 3);
}
