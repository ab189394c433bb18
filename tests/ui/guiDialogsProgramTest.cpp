// End to end: the dialogs program runs on the engine, headless and on
// offscreen OpenGL, with the generated art and fonts of the build. Scripted
// input opens a dialog over the screen, scrolls its list with the wheel, by
// dragging and with its scroll buttons, switches tabs, moves a slider, types
// a name (with a non-ASCII letter, a Cyrillic word, a backspace and a
// character the font lacks), confirms, and closes the dialog with the back
// key; the trace shows each step. On OpenGL two frames are compared with
// pictures checked by eye: the screen's radial bars at 25, 50 and 75 % before
// the dialog opens, and the dialog in the middle of its appear effect, at a
// fixed time.
#include "support/BuildPaths.h"
#include "support/ProgramRunner.h"
#include "support/file/FileTestSupport.h"
#include "support/ui/GoldenPicture.h"
#include "support/ui/GoldenPictureScreens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

void copyTree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::unique_ptr<Engine::cXML> demoLayout(const std::string& name)
{
    const std::string text =
        zdtest::readFile(std::string(zdtest::sourceDir()) + "/tests/data/ui/" + name);
    return std::make_unique<Engine::cXML>(text.data(), text.size());
}

// The screen's radial bars as its layout places them: each "radial_N" fan
// drawn once, around its position, over N per cent of its circle.
std::string radialBarsProblems(const zdtest::gui::sDrawnScreen& screen)
{
    std::string problems;
    const std::unique_ptr<Engine::cXML> layout = demoLayout("dialogs_demo_screen.xml");
    size_t bars = 0;
    for (const auto& [element, bar] : layout->children()) {
        if (element != "radial_progress")
            continue;
        ++bars;
        const std::string tag = wideToUtf8(bar->getAttribute("tag"));
        const std::vector<int> at = zdtest::gui::numbersOf(bar->getAttribute("position"));
        const std::string share = tag.substr(tag.find('_') + 1);
        const auto drawn = std::count_if(
            screen.pies.begin(), screen.pies.end(), [&](const zdtest::gui::sDrawnItem& pie) {
                return at.size() == 2 && pie.x == at[0] && pie.y == at[1] && pie.what == share;
            });
        if (drawn != 1)
            problems += tag + " is not drawn once at " + share + " %; ";
    }
    if (bars == 0 || screen.pies.size() != bars)
        problems += std::to_string(screen.pies.size()) + " fans drawn for " + std::to_string(bars) +
                    " bars; ";
    return problems;
}

// The dialog while it appears: zoomed around the screen's middle to neither
// nothing nor its full size, over the screen's own pictures, with every
// picture its layout shows at first where the layout puts it (inside a list,
// from the list's corner): the first tab selected, in its group's look, with
// its page; every other button in its "out" look.
std::string appearingDialogProblems(const zdtest::gui::sDrawnScreen& screen)
{
    std::string problems;
    if (screen.zooms.size() != 1 || screen.zooms[0].x != 480 || screen.zooms[0].y != 320)
        problems += std::to_string(screen.zooms.size()) + " zoomed dialogs; ";
    else if (const int zoom = std::stoi(screen.zooms[0].what); zoom <= 0 || zoom == 100)
        problems += "the dialog is zoomed to " + screen.zooms[0].what + " %; ";
    const std::unique_ptr<Engine::cXML> layout = demoLayout("dialogs_demo_dialog.xml");
    std::string firstTab;
    struct sPending {
        const Engine::cXML* node;
        int x, y;
        bool selected, inGroup;
    };
    std::vector<sPending> pending = {{layout.get(), 0, 0, false, false}};
    size_t expected = 0;
    while (!pending.empty()) {
        const auto [node, x, y, selected, inGroup] = pending.back();
        pending.pop_back();
        for (const auto& [element, child] : node->children()) {
            if (element == "button_ex" && firstTab.empty())
                firstTab = wideToUtf8(child->getAttribute("tag"));
            const std::u16string trigger = child->getAttribute("trigger");
            if (element == "pressed" || element == "disabled" ||
                (element == "group" && !selected) || (element == "out" && selected && !inGroup) ||
                (!trigger.empty() && wideToUtf8(trigger) != firstTab))
                continue;
            const std::vector<int> at = zdtest::gui::numbersOf(child->getAttribute("position"));
            const bool list = element == "list" && at.size() == 2;
            pending.push_back({child.get(), x + (list ? at[0] : 0), y + (list ? at[1] : 0),
                               selected || (element == "button_ex" &&
                                            wideToUtf8(child->getAttribute("tag")) == firstTab),
                               inGroup || element == "group"});
            const std::string picture = wideToUtf8(child->getAttribute("texture"));
            if (picture.empty() || at.size() != 2)
                continue;
            ++expected;
            const bool drawn = std::any_of(screen.pictures.begin(), screen.pictures.end(),
                                           [&](const zdtest::gui::sDrawnItem& item) {
                                               return item.what == picture && item.x == x + at[0] &&
                                                      item.y == y + at[1];
                                           });
            if (!drawn)
                problems += wideToUtf8(child->getAttribute("tag")) + " " + element + " (" +
                            picture + ") is not drawn; ";
        }
    }
    if (expected == 0)
        problems += "no picture in the dialog's layout; ";
    for (const char* under : {"ui/panel_dark.png", "ui/button_green_out.png"})
        if (screen.countPictures(under) != 1)
            problems += std::string("the screen's ") + under + " is not drawn once; ";
    return problems;
}

} // namespace

TEST(guiDialogsProgramTest, DialogListSliderTabsAndNameEntryFromScriptedInput)
{
    zdtest::cProgramRunner run;
    const std::filesystem::path built = std::filesystem::path(zdtest::binaryDir()) / "data";
    const std::filesystem::path data = run.path("data");
    for (const char* folder : {"sys", "fonts", "ui"})
        copyTree(built / folder, data / folder);
    for (const char* file : {"atlases.xml", "textures.xml"})
        std::filesystem::copy_file(built / file, data / file);
    for (const char* layout :
         {"dialogs_demo_screen.xml", "dialogs_demo_dialog.xml", "dialogs_demo_parts.xml"})
        fileTest::writeBytes(
            (data / "ui" / layout).string(),
            fileTest::readBytes(std::string(zdtest::sourceDir()) + "/tests/data/ui/" + layout));
    const std::string script = run.writeFile("input.txt", R"(# open the dialog
5 click 400 300
# the wheel: two items on
20 wheel -1
22 wheel -1
# drag the list up by two items, come to rest, let go
30 move 250 330
30 down
31 move 250 310
32 move 250 290
33 move 250 270
34 move 250 250
35 move 250 230
37 up
# the scroll buttons: one item on, one back
40 click 616 326
42 click 616 246
# the form tab, then its slider to the middle
45 click 440 165
50 move 220 260
50 down
51 move 270 260
52 move 320 260
53 move 370 260
55 up
# a name; the emoji has no glyph
60 text Zoë Лана
62 key BACK
64 text 😀!
# confirm, then back closes the dialog
70 click 600 405
80 key ESCAPE
)");
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "offscreen OpenGL");
        const std::string suffix = headless ? "headless" : "gl";
        const std::string trace = run.path("trace-" + suffix + ".txt");
        const std::string output = run.path("output-" + suffix + ".txt");
        std::vector<std::string> args = {
            "--frames", "110",         "--fixed-dt", "0.02",
            "--data",   data.string(), "--user-dir", run.path("user-" + suffix),
            "--input",  script,        "--trace",    trace};
        const char* previousDriver = std::getenv("SDL_VIDEODRIVER");
        const std::string savedDriver = previousDriver != nullptr ? previousDriver : "";
        const char* previousLsan = std::getenv("LSAN_OPTIONS");
        const std::string savedLsan = previousLsan != nullptr ? previousLsan : "";
        const std::string barsShot = run.path("bars.png");
        const std::string appearShot = run.path("appear.png");
        if (headless) {
            args.push_back("--headless");
        } else {
            // The dialog opens at frame 6 and takes 10 frames to appear.
            args.insert(args.end(),
                        {"--screenshot", "3:" + barsShot, "--screenshot", "9:" + appearShot});
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // Mesa's offscreen driver keeps a few bytes in its own globals
            // once frames are drawn (see ProgramGraphicsTest); the headless
            // run checks the game's code for leaks with the same script.
            setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        }
        const int code = zdtest::runProgram(zdtest::guiDialogsDemo(), args, output);
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        setenv("LSAN_OPTIONS", savedLsan.c_str(), 1);
        ASSERT_EQ(code, 0) << zdtest::readFile(output);

        const std::string lines = zdtest::readFile(trace);
        // A drag that came to rest before the release is a tap on the item
        // under the pointer, which moved with the content: it is selected.
        EXPECT_EQ(zdtest::traceEvents(lines, {"dialog", "click", "demo"}),
                  (std::vector<std::string>{
                      "click\topen", "dialog\tshown demo_dialog", "demo\ttab page_list",
                      "demo\tlist 1.00", "demo\tlist 2.00", "demo\tlist 4.00", "demo\tselected 4",
                      "demo\tlist 5.00", "demo\tlist 4.00", "click\ttab_form",
                      "demo\ttab page_form", "click\tvolume", "demo\tslider 50",
                      "demo\tname Zoë Лана", "demo\tname Zoë Лан", "demo\tname Zoë Лан!",
                      "click\tok", "demo\tconfirm Zoë Лан!", "dialog\thidden demo_dialog"}))
            << lines;
        if (!headless) {
            // The screen and the dialog as their layouts and the program's
            // fill shares give them.
            EXPECT_EQ(radialBarsProblems(zdtest::gui::drawnOnScreenshot(lines, barsShot)), "")
                << lines;
            EXPECT_EQ(appearingDialogProblems(zdtest::gui::drawnOnScreenshot(lines, appearShot)),
                      "")
                << lines;
            const std::filesystem::path goldens =
                std::filesystem::path(zdtest::sourceDir()) / "tests" / "data" / "ui";
            EXPECT_EQ(zdtest::gui::compareWithGolden(barsShot, {160, 440, 640, 120},
                                                     goldens / "radial_bars_25_50_75.png"),
                      "");
            EXPECT_EQ(zdtest::gui::compareWithGolden(appearShot, {300, 200, 360, 240},
                                                     goldens / "dialog_mid_appear.png"),
                      "");
        }
    }
}
