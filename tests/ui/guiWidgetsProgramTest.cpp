// End to end: the widgets program runs headless on the engine with the test
// screen layout, scripted clicks travel the platform's event queue and the
// input service to the widgets, and the trace shows the clicks, the results
// the screen reported and the named sounds that played.
#include "support/ui/guiWidgetsTestSupport.h"

#include "support/ProgramRunner.h"
#include "support/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{

// Runs the widgets program with these arguments; its output goes to a file.
// Returns the exit code, -1 on a signal or after the time-out.
int runDemo(const std::vector<std::string>& args, const std::string& outputPath)
{
    std::vector<std::string> argv = {ZD_GUI_WIDGETS_DEMO};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The trace lines without their frame numbers, in order.
std::vector<std::string> events(const std::string& trace, const std::vector<std::string>& kinds)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string rest = line.substr(tab + 1);
        for (const std::string& kind : kinds)
            if (rest.rfind(kind + "\t", 0) == 0)
                out.push_back(rest);
    }
    return out;
}

} // namespace

TEST(guiWidgetsProgramTest, ScriptedClicksReachButtonsAndCheckBoxWithTheirSounds)
{
    zdtest::cProgramRunner run;
    const std::string data = run.path("data");
    // The engine's own start files, from the game's data folder.
    for (const char* file : {"sys/constants.xml", "sys/settings.xml", "sys/strings.xml"})
        fileTest::writeBytes(data + "/" + file,
                             fileTest::readBytes(std::string(ZD_SOURCE_DIR) + "/data/" + file));
    fileTest::writeBytes(
        data + "/ui/widgets_screen.xml",
        fileTest::readBytes(std::string(ZD_SOURCE_DIR) + "/tests/data/ui/widgets_screen.xml"));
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
        const int code = runDemo(args, output);
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        ASSERT_EQ(code, 0) << zdtest::readFile(output);

        // Each click: its sound, then its release listener, then the screen's click
        // and the program's result. The press that began on empty space and was
        // released over a button is no click.
        const std::string lines = zdtest::readFile(trace);
        EXPECT_EQ(
            events(lines, {"listener", "click", "result", "sound"}),
            (std::vector<std::string>{
                "sound\tui_button_click", "listener\tnormal", "click\tnormal", "result\tnormal",
                "sound\ttoggle", "listener\tmusic", "click\tmusic", "result\tmusic checked",
                "sound\ttoggle", "listener\tmusic", "click\tmusic", "result\tmusic unchecked"}))
            << lines;
    }
}
