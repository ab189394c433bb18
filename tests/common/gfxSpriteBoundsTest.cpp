// Sprites read from data files with absurd rectangles and sizes: the sizes
// they work with stay within the integers (no overflow, which UBSan reports),
// and a rectangle without width keeps its scale when given a size.
#include "support/xml/XMLTestSupport.h"

#include "common/gfxSprite.h"

#include <gtest/gtest.h>

TEST(gfxSpriteBoundsTest, HugeAndEmptyRectanglesStayInRange)
{
    struct sCase {
        const char* attributes;
        int width;
        int height;
    };
    const sCase cases[] = {
        {"rect='0 0 1e10 -1e12'", 65536, -65536},
        {"rect='0 0 40 20' sprite_size='3e9 10'", 65536, 10},
        {"rect='0 0 0 20' sprite_size='50 40'", 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto doc = xmltest::parseText(std::string("<main><s ") + c.attributes + "/></main>");
        const gfxSprite sprite(doc.get(), "s");
        EXPECT_EQ(sprite.drawnWidth(), c.width);
        EXPECT_EQ(sprite.drawnHeight(), c.height);
    }
}
