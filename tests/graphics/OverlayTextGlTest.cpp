// The graphics device's overlay text on OpenGL (SDL's offscreen driver), with
// every switch on: the frame-rate, triangle and pointer lines in the shipped
// white font colour over the frame's batches, the numbers those the trace
// reports. The picture was checked by eye (tests/data/graphics/overlay_text.png;
// ZD_WRITE_GOLDEN=1 writes it anew and fails).
#include "support/BuildPaths.h"
#include "support/graphics/BatchTestSupport.h"
#include "support/graphics/OffscreenGl.h"
#include "support/graphics/OverlayTestServices.h"
#include "support/ui/GoldenPicture.h"

#include "Platform.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;
using namespace batchTest;

namespace
{

const std::filesystem::path overlayGolden =
    std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "graphics" / "overlay_text.png";

void hearOverlay(void* lines, uint64_t, std::string_view kind, std::string_view text)
{
    if (kind == "overlay")
        static_cast<std::vector<std::string>*>(lines)->emplace_back(text);
}

} // namespace

TEST(OverlayTextGl, TheSwitchedOnLinesAreReadableOverTheFrame)
{
    platform::cManualClock clock;
    platform::setClock(&clock);
    std::vector<std::string> lines;
    traceSetListener(&hearOverlay, &lines);
    const graphicsTest::cOverlayLogic logic(59.5f, cVector2(412.0f, 287.5f));
    const graphicsTest::cOverlayTimer timer(60.25f);

    graphicsTest::sGraphicsFixture f;
    f.settings.setConstant("graphics", "show_fps", "1");
    f.settings.setConstant("graphics", "show_triangles", "1");
    f.settings.setConstant("graphics", "show_cursor_pos", "1");
    const auto why = offscreenGl::create([&] { f.create(true); });
    if (why) {
        traceSetListener(nullptr, nullptr);
        platform::setClock(nullptr);
        GTEST_SKIP() << "no OpenGL context: " << *why;
    }
    // A blue panel and a grey strip under the text: it is drawn over the batches.
    auto blue = solidTexture(2, 2, 40, 70, 160);
    auto grey = solidTexture(2, 2, 120, 120, 120);
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
    for (int i = 0; i < 3; ++i) {
        lines.clear();
        clock.advanceMs(100);
        f.graphics->beginFrame();
        f.graphics->drawQuad(quadAt(0, 0, 150, 60), blue.get(), 0);
        f.graphics->drawQuad(quadAt(0, 60, 150, 40), grey.get(), 0);
        f.graphics->renderFrame();
        if (i == 2) {
            ASSERT_TRUE(f.graphics->getDevice()->readBackBuffer(frame, width, height));
        }
        f.graphics->endFrame();
    }
    traceSetListener(nullptr, nullptr);
    platform::setClock(nullptr);

    EXPECT_EQ(lines, (std::vector<std::string>{"FPS: 6.66667", "PPS: 59.5", "TPS: 60.25",
                                               "Triangles: 4", "X: 412", "Y: 287.5"}));
    EXPECT_EQ(zdtest::gui::compareWithGolden(frame, width, height, {0, 0, 160, 112}, overlayGolden),
              "");
}
