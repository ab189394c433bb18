// Layouts are content: random trees of widget elements with odd attribute
// values (empty, negative, huge, not numbers) must load, route the pointer,
// update and draw without crashing or reading out of bounds.
#include "support/ui/guiWidgetsTestSupport.h"

#include "support/file/FileTestSupport.h"
#include "ui/guiAnimation.h"
#include "ui/guiButton.h"
#include "ui/guiButtonEx.h"
#include "ui/guiCheckBox.h"
#include "ui/guiImage.h"
#include "ui/guiMultiText.h"
#include "ui/guiText.h"
#include "ui/guiTiledImage.h"
#include "ui/guiUnion.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace widgetTest;

namespace
{

// Names for the widgets placed directly under the screen; every one is registered before the loop,
// so each top-level pick is a known element.
const char* const kElements[] = {"image",    "tiled_image", "button",     "button_ex",
                                 "checkbox", "text",        "multi_text", "animation"};
// Names used only for nested elements, mixing part names with widget names so that children land
// where their parent may not expect them.
const char* const kChildren[] = {"button", "group",    "out",  "pressed", "disabled", "caption",
                                 "sounds", "particle", "back", "icon",    "win"};
// Any attribute can be paired with any value from kValues, so a numeric attribute may get "abc"
// and a colour may get "3 4".
const char* const kAttributes[] = {
    "deep",    "visible", "enable", "position",      "anchor",         "rect",    "sprite_size",
    "hotspot", "color",   "alpha",  "tile_size",     "tiles_count",    "extents", "frames",
    "fps",     "mode",    "state",  "group_id",      "pressed_offset", "click",   "name",
    "delta",   "string",  "speed",  "string_before", "align",          "size",    "multiline"};
// Values that stress parsing: empty, extremes, nan and inf, wrong counts of numbers, a comma
// separator and printf-style specifiers.
const char* const kValues[] = {"",
                               "0",
                               "1",
                               "-1",
                               "7",
                               "1e30",
                               "-1e30",
                               "nan",
                               "inf",
                               "3 4",
                               "0 0",
                               "-5 -5",
                               "1,2",
                               "abc",
                               "FF00FF",
                               "1e9 1e9",
                               "12 0",
                               "0 0 40 20",
                               "-3 -3 -9 -9",
                               "99999999999",
                               "%s%n%d",
                               "2 2 1e20 1e20"};

// N is deduced from the array, so a table can grow without a count to update.
template <typename T, size_t N> const char* pick(fileTest::cTestRandom& random, T (&table)[N])
{
    return table[random.below(N)];
}

// Builds one element as text with 0 to 5 attributes; the same attribute name can come twice on one
// element.
std::string randomElement(fileTest::cTestRandom& random, const char* name, int depth)
{
    std::string xml = std::string("<") + name;
    const uint32_t attributes = random.below(6);
    for (uint32_t i = 0; i < attributes; ++i)
        xml += std::string(" ") + pick(random, kAttributes) + "=\"" + pick(random, kValues) + "\"";
    xml += ">";
    // Only elements above depth 3 get children, so a tree has at most four levels and the
    // recursion ends.
    if (depth < 3) {
        const uint32_t children = random.below(4);
        for (uint32_t i = 0; i < children; ++i)
            xml += randomElement(random, pick(random, kChildren), depth + 1);
    }
    return xml + "</" + name + ">";
}

} // namespace

TEST(guiWidgetsRobustnessTest, RandomLayoutsLoadRouteUpdateAndDraw)
{
    rendererTest::cRendererFixture renderer;
    cTrace trace;
    cPointer pointer;
    for (auto registerElements : {&guiImage::registerElements, &guiTiledImage::registerElements,
                                  &guiButton::registerElements, &guiButtonEx::registerElements,
                                  &guiCheckBox::registerElements, &guiText::registerElements,
                                  &guiMultiText::registerElements, &guiAnimation::registerElements})
        registerElements();

    // A fixed seed makes every run build the same 300 layouts, so a failing round can be
    // reproduced.
    fileTest::cTestRandom random(20240611);
    int made = 0;
    for (int round = 0; round < 300; ++round) {
        std::string layout = R"(<screen size="800 600" hotspot="0 0">)";
        // Between 1 and 5 top-level widgets per layout.
        const uint32_t widgets = 1 + random.below(5);
        for (uint32_t i = 0; i < widgets; ++i)
            layout += randomElement(random, pick(random, kElements), 0);
        layout += "</screen>";
        auto document = parseXml(layout);
        guiUnion screen(1);
        screen.load(document.get());
        // The free id minus one is summed as this round's count of widgets.
        made += screen.getFreeId() - 1;
        for (int frame = 0; frame < 4; ++frame) {
            // Even frames press at a point within 0 to 59 on each axis and odd frames release, so
            // every press is followed by a release.
            if (frame % 2 == 0)
                pointer.press(float(random.below(60)), float(random.below(60)));
            else
                pointer.release();
            screen.update(0.05f);
            screen.draw();
            // Flushing after each draw submits that frame's batched drawing.
            renderer.renderer->flush();
        }
        // Reloads resources after the frames, on a screen built from the same odd attributes.
        screen.reloadResources();
    }
    // More than 300 over 300 rounds means the layouts did not simply fail to load.
    EXPECT_GT(made, 300) << "the layouts really made widgets";
}
