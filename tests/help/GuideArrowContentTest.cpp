// The shipped guide's arrows against the shipped screens: for every hint whose
// target stands at a fixed place of the 960 x 640 screen, the arrow the guide
// chooses lies whole on the screen through its bobbing, and the play button's
// arrow keeps its tip on the button.
#include "help/GameGuide.h"
#include "support/ContentFolders.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "Conversions.h"
#include "common/gfxRenderer.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace guidearrowcontent
{

using contentTest::readText;
using contentTest::shipped;

struct sBox {
    float x = 0, y = 0, width = 0, height = 0;
    bool holds(float px, float py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

// The first "out" sprite of a battle button of game/game.xml: its box on screen.
sBox battleButton(const Engine::cXML& game, const char* name)
{
    Engine::cXML* element = nullptr;
    Engine::cXML* button = nullptr;
    Engine::cXML* out = nullptr;
    if (!game.getChild(name, element) || !element->getChild("button", button) ||
        !button->getChild("out", out))
        return {};
    Engine::cVector2 at, size;
    fromWString(at, out->getAttribute("position"));
    fromWString(size, out->getAttribute("sprite_size"));
    return {at.x, at.y, size.x, size.y};
}

TEST(GuideArrowContent, ArrowsOfHintsAtFixedTargetsStayWholeOnTheScreen)
{
    registerGuiWidgets();
    const int32_t width = g_screenWidth, height = g_screenHeight;
    g_screenWidth = 960;
    g_screenHeight = 640;
    const std::string guideText = readText(shipped / "game/game_guide/game_guid.xml");
    const Engine::cXML layout(guideText.c_str(), guideText.size());
    const std::string gameText = readText(shipped / "game/game.xml");
    const Engine::cXML game(gameText.c_str(), gameText.size());

    // Each arrow's corner box from its tip: the hotspot and the picture's size.
    Engine::cXML* arrows = nullptr;
    ASSERT_TRUE(layout.getChild("arrows", arrows));
    struct sArrowShape {
        std::string tag;
        float hotX = 0, hotY = 0, width = 0, height = 0;
    };
    std::vector<sArrowShape> shapes;
    Engine::tXMLNodeList images;
    arrows->getChildren("image", images);
    for (const auto& image : images) {
        Engine::cVector2 hot;
        Engine::cRect rect;
        fromWString(hot, image->getAttribute("hotspot"));
        fromWString(rect, image->getAttribute("rect"));
        std::string tag;
        fromWString(tag, image->getAttribute("tag"));
        ASSERT_GT(rect.maxX, 0.0f);
        shapes.push_back({tag, hot.x, hot.y, rect.maxX, rect.maxY});
    }

    // The targets at fixed places: the guide gets the top-left corner of
    // each button's picture (the play box's hint point, the call button's
    // screen position).
    struct sTarget {
        const char* hint;
        sBox button;
        bool tipOnButton;
    };
    const std::vector<sTarget> targets = {
        {"on_play", battleButton(game, "btnplay"), true},
        {"invoke_next_wave", battleButton(game, "invoke_wave"), false},
    };
    cGameGuide guide(&layout);
    for (const sTarget& target : targets) {
        SCOPED_TRACE(target.hint);
        ASSERT_GT(target.button.width, 0.0f);
        guide.close();
        guide.showAtPosition(target.hint, {target.button.x, target.button.y}, false);
        guiObject* arrow = guide.getArrow().getShownArrow();
        ASSERT_NE(arrow, nullptr);
        const sArrowShape* shape = nullptr;
        for (const sArrowShape& each : shapes)
            if (guide.getArrow().getChild(each.tag) == arrow)
                shape = &each;
        ASSERT_NE(shape, nullptr);
        // Two seconds cover the bob's whole swing.
        for (int step = 0; step < 100; ++step) {
            guide.update(0.02f);
            const Engine::cVector2 tip = arrow->getPosition();
            const float left = tip.x - shape->hotX, top = tip.y - shape->hotY;
            EXPECT_TRUE(left >= 0.0f && top >= 0.0f && left + shape->width <= 960.0f &&
                        top + shape->height <= 640.0f)
                << shape->tag << " at " << left << ", " << top;
            if (target.tipOnButton) {
                EXPECT_TRUE(target.button.holds(tip.x, tip.y)) << tip.x << ", " << tip.y;
            }
            if (HasFailure())
                break;
        }
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

} // namespace guidearrowcontent
