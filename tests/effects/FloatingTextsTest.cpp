// Floating texts: the framing strings and offsets, rising and fading with
// the element's speeds, and removal when the opacity is spent.
#include "effects/FloatingTexts.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Builds the document from the string's bytes with their size passed explicitly; the caller owns
// the returned document.
std::unique_ptr<Engine::cXML> parse(const std::string& text)
{
    return std::make_unique<Engine::cXML>(text.c_str(), text.size());
}

} // namespace

TEST(FloatingTexts, TextsRiseFadeAndDisappear)
{
    // offset_pos moves every added text from where it is placed, so (100, 200) starts at (110,
    // 195); the number is framed as "+150 gold".
    auto element = parse(R"(<floating speed="40" speed_alpha="2" string_before="+"
                                      string_after=" gold" offset_pos="10 -5"/>)");
    cFloatingTexts texts(element.get());
    texts.addNumber(150, Engine::cVector2(100, 200));
    texts.addText(u"x", Engine::cVector2(0, 0));
    ASSERT_EQ(texts.getTexts().size(), 2u);
    EXPECT_EQ(texts.getTexts()[0].text, u"+150 gold");
    EXPECT_EQ(texts.getTexts()[0].position.x, 110.0f);
    EXPECT_EQ(texts.getTexts()[0].position.y, 195.0f);

    // At speed 40, 0.25 s lifts y by 10 (195 to 185); at speed_alpha 2 the opacity drops by 0.5.
    texts.update(0.25f);
    EXPECT_FLOAT_EQ(texts.getTexts()[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(texts.getTexts()[0].position.y, 185.0f);
    // After 0.45 s the opacity is 0.1, still above zero, so both texts remain while y rises
    // another 8.
    texts.update(0.2f);
    EXPECT_EQ(texts.getTexts().size(), 2u);
    EXPECT_FLOAT_EQ(texts.getTexts()[0].position.y, 177.0f);
    // The last 0.05 s spends the opacity, and both texts, added together, go together.
    texts.update(0.05f);
    EXPECT_TRUE(texts.getTexts().empty()) << "gone after half a second";
}

TEST(FloatingTexts, DefaultsLastOneSecondAndRandomShiftsStayInTheirBounds)
{
    // With no element a text rises one unit per second and lasts one second: at 0.99 s y is 2 -
    // 0.99 and the text remains, and 0.02 s more removes it.
    cFloatingTexts plain(nullptr);
    plain.addText(u"7", Engine::cVector2(1, 2));
    plain.update(0.99f);
    ASSERT_EQ(plain.getTexts().size(), 1u);
    EXPECT_NEAR(plain.getTexts()[0].position.y, 2.0f - 0.99f, 1e-5f);
    plain.update(0.02f);
    EXPECT_TRUE(plain.getTexts().empty());
    // Drawing must also work with no texts left.
    plain.draw();

    // Each text is shifted by a random amount between begin and end on each axis: x in [-4, 4], y
    // in [2, 6].
    auto element = parse(R"(<floating random_offset_begin="-4 2" random_offset_end="4 6"/>)");
    cFloatingTexts shifted(element.get());
    for (int i = 0; i < 50; ++i)
        shifted.addText(u"a", Engine::cVector2(0, 0));
    float minX = 100, maxX = -100;
    for (const auto& text : shifted.getTexts()) {
        EXPECT_GE(text.position.y, 2.0f);
        EXPECT_LE(text.position.y, 6.0f);
        minX = std::min(minX, text.position.x);
        maxX = std::max(maxX, text.position.x);
    }
    // Fifty texts reaching past -1 and past 1 show the x shift varies rather than being fixed.
    EXPECT_LT(minX, -1.0f);
    EXPECT_GT(maxX, 1.0f);
}
