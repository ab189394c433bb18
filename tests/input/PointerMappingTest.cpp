// One pointer mapping for the whole engine: a click in full screen on a wide
// desktop lands on the same scene point whether the logic's mouse position or
// the input service's pointer position is asked. The click travels the
// player's path (script, event pump, frame step).
#include "input/Input.h"

#include "logic/Logic.h"
#include "math/Vector2.h"
#include "support/graphics/GraphicsTestSupport.h"
#include "support/platform/MainWindowFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class PointerMapping : public cMainWindowTest
{
  protected:
    void SetUp() override
    {
        cMainWindowTest::SetUp();
        m_graphics.settings.setSetting("graphics", "fullscreen", "1");
        m_graphics.create();
        m_input = std::make_unique<cInput>(sEngineParams{});
        m_input->setPointerMapping(&graphicsPointerMapping);
        ASSERT_TRUE(m_input->acquireDevices());
        m_logic = std::make_unique<cLogic>();
    }
    void TearDown() override
    {
        m_logic.reset();
        m_input.reset();
        m_graphics.graphics.reset();
        cMainWindowTest::TearDown();
    }

    void frame(uint64_t index)
    {
        play(index);
        m_logic->frameStep();
    }

    graphicsTest::sGraphicsFixture m_graphics;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cLogic> m_logic;
};

TEST_F(PointerMapping, FullScreenClickMapsAlikeThroughLogicAndInput)
{
    ASSERT_TRUE(m_graphics.graphics->isFullscreen());
    ASSERT_FLOAT_EQ(m_graphics.graphics->getScale(), 1.8f);
    struct sCase {
        int x, y;
        cVector2 scene;
    };
    // The 4:3 area of a 1920 x 1080 desktop starts 240 pixels in and is 1.8
    // times the 800 x 600 scene; dividing by the scale alone would put the
    // first click at 633, 300.
    const sCase cases[] = {
        {1140, 540, cVector2(500, 300)},
        {240, 0, cVector2(0, 0)},
        {1681, 1079, cVector2(1441.0f / 1.8f, 1079.0f / 1.8f)},
        {100, 9, cVector2(-140.0f / 1.8f, 9.0f / 1.8f)},
    };
    std::string script;
    uint64_t at = 1;
    for (const sCase& c : cases) {
        script +=
            std::to_string(at) + " click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        at += 2;
    }
    load(script);
    at = 1;
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        frame(at);
        cVector2 pointer;
        ASSERT_TRUE(m_input->isPointerDown(0, &pointer));
        EXPECT_EQ(pointer, m_logic->getMousePosition());
        EXPECT_FLOAT_EQ(pointer.x, c.scene.x);
        EXPECT_FLOAT_EQ(pointer.y, c.scene.y);
        frame(at + 1);
        EXPECT_FALSE(m_input->isPointerDown());
        at += 2;
    }
}

} // namespace
