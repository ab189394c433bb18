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

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

void copyTree(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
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
        const int code = zdtest::runProgram(zdtest::guiDialogsDemo(), args, output, 90);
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
