// End to end: the dialogs program runs on the engine, headless and on
// offscreen OpenGL, with the generated art and fonts of the build. Scripted
// input opens a dialog over the screen, scrolls its list with the wheel and by
// dragging, switches tabs, moves a slider, types a name (with a non-ASCII
// letter, a Cyrillic word, a backspace and a character the font lacks),
// confirms, and closes the dialog with the back key; the trace shows each step.
#include "support/ProgramRunner.h"
#include "support/file/FileTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{

int runDialogsDemo(const std::vector<std::string>& args, const std::string& outputPath)
{
    std::vector<std::string> argv = {ZD_GUI_DIALOGS_DEMO};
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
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

// "kind\ttext" of the trace lines of these kinds, in order.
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
    const std::filesystem::path built = std::filesystem::path(ZD_BINARY_DIR) / "data";
    const std::filesystem::path data = run.path("data");
    for (const char* folder : {"sys", "fonts", "ui"})
        copyTree(built / folder, data / folder);
    for (const char* file : {"atlases.xml", "textures.xml"})
        std::filesystem::copy_file(built / file, data / file);
    for (const char* layout :
         {"dialogs_demo_screen.xml", "dialogs_demo_dialog.xml", "dialogs_demo_parts.xml"})
        fileTest::writeBytes(
            (data / "ui" / layout).string(),
            fileTest::readBytes(std::string(ZD_SOURCE_DIR) + "/tests/data/ui/" + layout));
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
        if (headless) {
            args.push_back("--headless");
        } else {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // Mesa's offscreen driver keeps a few bytes in its own globals
            // once frames are drawn (see ProgramGraphicsTest); the headless
            // run checks the game's code for leaks with the same script.
            setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        }
        const int code = runDialogsDemo(args, output);
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        setenv("LSAN_OPTIONS", savedLsan.c_str(), 1);
        ASSERT_EQ(code, 0) << zdtest::readFile(output);

        const std::string lines = zdtest::readFile(trace);
        // A drag that came to rest before the release is a tap on the item
        // under the pointer, which moved with the content: it is selected.
        EXPECT_EQ(events(lines, {"dialog", "click", "demo"}),
                  (std::vector<std::string>{
                      "click\topen", "dialog\tshown demo_dialog", "demo\ttab page_list",
                      "demo\tlist 1.00", "demo\tlist 2.00", "demo\tlist 4.00", "demo\tselected 4",
                      "click\ttab_form", "demo\ttab page_form", "click\tvolume", "demo\tslider 50",
                      "demo\tname Zoë Лана", "demo\tname Zoë Лан", "demo\tname Zoë Лан!",
                      "click\tok", "demo\tconfirm Zoë Лан!", "dialog\thidden demo_dialog"}))
            << lines;
    }
}
