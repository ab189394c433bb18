// End to end: the widgets program runs headless on the engine with the test
// screen layout, scripted clicks travel the platform's event queue and the
// input service to the widgets, and the trace shows the clicks, the results
// the screen reported and the named sounds that played.
#include "support/BuildPaths.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "support/ProgramRunner.h"
#include "support/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(guiWidgetsProgramTest, ScriptedClicksReachButtonsAndCheckBoxWithTheirSounds)
{
    zdtest::cProgramRunner run;
    const std::string data = run.path("data");
    // The engine's own start files, from the game's data folder.
    for (const char* file : {"sys/constants.xml", "sys/settings.xml", "sys/strings.xml"})
        fileTest::writeBytes(
            data + "/" + file,
            fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + file));
    fileTest::writeBytes(data + "/ui/widgets_screen.xml",
                         fileTest::readBytes(std::string(zdtest::sourceDir()) +
                                             "/tests/data/ui/widgets_screen.xml"));
    const auto wave = zdtest::makeWave(1, 8000, 8, zdtest::toneSamples8(400, 8000, 440, 0.5));
    fileTest::writeBytes(data + "/sounds/click.wav", std::string(wave.begin(), wave.end()));
    fileTest::writeBytes(data + "/sounds/toggle.wav", std::string(wave.begin(), wave.end()));
    fileTest::writeBytes(data + "/sounds/soundmanager.xml",
                         R"(<soundmanager><sounds>
                              <click name="ui_button_click" soundfile="sounds/click.wav"/>
                              <toggle name="toggle" soundfile="sounds/toggle.wav"/>
                            </sounds></soundmanager>)");
    const std::string script =
        run.writeFile("input.txt", "# the out button, the check box twice, the\n"
                                   "# disabled-looking button, empty space\n"
                                   "5 click 60 220\n"
                                   "10 click 340 220\n"
                                   "15 click 340 220\n"
                                   "20 move 600 500\n"
                                   "20 down\n"
                                   "21 move 160 220\n"
                                   "22 up\n"
                                   "25 click 600 500\n");
    // Once headless on the recording device, once drawn on OpenGL without a display.
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "offscreen OpenGL");
        const std::string suffix = headless ? "headless" : "gl";
        const std::string trace = run.path("trace-" + suffix + ".txt");
        const std::string output = run.path("output-" + suffix + ".txt");
        std::vector<std::string> args = {"--layout",   "ui/widgets_screen.xml",
                                         "--frames",   "40",
                                         "--fixed-dt", "0.02",
                                         "--data",     data,
                                         "--user-dir", run.path("user-" + suffix),
                                         "--input",    script,
                                         "--trace",    trace};
        const char* previousDriver = std::getenv("SDL_VIDEODRIVER");
        const std::string savedDriver = previousDriver != nullptr ? previousDriver : "";
        if (headless)
            args.push_back("--headless");
        else
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const int code = zdtest::runProgram(zdtest::guiWidgetsDemo(), args, output);
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        ASSERT_EQ(code, 0) << zdtest::readFile(output);

        // Each click: its sound, then its release listener, then the screen's click
        // and the program's result. The press that began on empty space and was
        // released over a button is no click.
        const std::string lines = zdtest::readFile(trace);
        EXPECT_EQ(
            zdtest::traceEvents(lines, {"listener", "click", "result", "sound"}),
            (std::vector<std::string>{
                "sound\tui_button_click", "listener\tnormal", "click\tnormal", "result\tnormal",
                "sound\ttoggle", "listener\tmusic", "click\tmusic", "result\tmusic checked",
                "sound\ttoggle", "listener\tmusic", "click\tmusic", "result\tmusic unchecked"}))
            << lines;
    }
}
