// The program's window and presentation as a player meets them: Alt+Enter
// switches to full screen and back, the choice is stored in the per-user
// settings and the next start honours it, on OpenGL (SDL's offscreen driver)
// and headless alike. The screenshots show what was presented each time.
#include <gtest/gtest.h>

#include "support/ProgramGl.h"

#include "file/CryptFile.h"
#include "file/MemoryFile.h"
#include "graphics/ImageDecoding.h"
#include "xml/XML.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

struct sPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
};

sPicture readPicture(const std::string& path)
{
    const std::string png = zdtest::readFile(path);
    sPicture picture;
    if (png.empty())
        return picture;
    decodePngFamily(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture.width,
                    picture.height, picture.bgra);
    return picture;
}

// The stored "fullscreen" setting, read as the game reads its files: the
// enciphered layer removed, then the XML.
std::string storedFullscreen(const zdtest::cProgramRunner& run)
{
    const std::string bytes = zdtest::readFile(run.path("user/Zirudorave/sys/settings.xml"));
    cCryptFile file(
        std::make_unique<cMemoryFile>(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    std::string plain;
    char block[4096];
    for (int got; (got = file.read(block, int(sizeof block))) > 0;)
        plain.append(block, size_t(got));
    cXML document;
    std::string error;
    if (!document.load(plain, error))
        return "unreadable: " + error;
    cXML* graphics = nullptr;
    if (!document.getChild("graphics", graphics) || graphics == nullptr)
        return "no graphics section";
    const std::u16string& value = graphics->getAttribute("fullscreen");
    return std::string(value.begin(), value.end());
}

// Alt held, Enter pressed, Alt released: the full-screen toggle.
std::string altEnterAt(int frame)
{
    return std::to_string(frame) + " keydown LMENU\n" + std::to_string(frame + 1) +
           " key RETURN\n" + std::to_string(frame + 3) + " keyup LMENU\n";
}

bool hasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Every pixel the same opaque colour: what a headless run, which draws no
// picture, presents of the whole back buffer.
bool evenlyDrawn(const sPicture& picture)
{
    if (picture.bgra.size() < 4 || picture.bgra[3] != 0xFF)
        return false;
    for (size_t i = 4; i < picture.bgra.size(); i += 4)
        if (std::memcmp(picture.bgra.data(), picture.bgra.data() + i, 4) != 0)
            return false;
    return true;
}

// The splash picture, scaled to the screen, covers every pixel: the whole
// back buffer was presented opaque, and it holds a picture, not one colour.
bool wholePictureShown(const sPicture& picture)
{
    if (picture.bgra.size() < 8)
        return false;
    bool varied = false;
    for (size_t i = 0; i < picture.bgra.size(); i += 4) {
        if (picture.bgra[i + 3] != 0xFF)
            return false;
        varied = varied || std::memcmp(picture.bgra.data(), picture.bgra.data() + i, 3) != 0;
    }
    return varied;
}

// Two frames of the same screen in the same window size, pixel for pixel.
bool samePicture(const sPicture& a, const sPicture& b)
{
    return a.width == b.width && a.height == b.height && !a.bgra.empty() && a.bgra == b.bgra;
}

class ProgramGraphics : public ::testing::TestWithParam<bool>
{
  protected:
    bool headless() const { return GetParam(); }
    // The whole back buffer was presented: evenly without pictures, else the
    // splash across every pixel.
    bool presented(const sPicture& picture) const
    {
        return headless() ? evenlyDrawn(picture) : wholePictureShown(picture);
    }

    // Runs the program for the frames with the script; a run that finds no
    // OpenGL context skips the test.
    void play(const std::string& script, int frames, const std::vector<std::string>& shots)
    {
        std::vector<std::string> args = {"--frames", std::to_string(frames), "--fixed-dt", "0.02",
                                         "--trace",  run.path("trace.txt")};
        if (!script.empty())
            args.insert(args.end(), {"--input", run.writeFile("script.txt", script)});
        for (const std::string& shot : shots)
            args.insert(args.end(),
                        {"--screenshot", shot + ":" + run.path("shot" + shot + ".png")});
        int code = 0;
        if (headless()) {
            args.insert(args.begin(), "--headless");
            code = run.run(args);
        } else {
            // Mesa keeps state made for a window-size change in its own globals
            // and never frees it; once SDL unloads the driver at exit, the leak
            // checker of sanitised builds reports it as lost (the offscreen run
            // turns it off). The headless runs check the game's own code for
            // leaks with the same scripts.
            const zdtest::sOffscreenRun result = zdtest::runOffscreen(run, args);
            if (result.noOpenGl)
                GTEST_SKIP() << "no OpenGL context here: " << run.output();
            code = result.code;
        }
        ASSERT_EQ(0, code) << run.output();
        trace = zdtest::readFile(run.path("trace.txt"));
    }
    sPicture shot(const std::string& frame)
    {
        return readPicture(run.path("shot" + frame + ".png"));
    }

    zdtest::cProgramRunner run;
    std::string trace;
};

TEST_P(ProgramGraphics, AltEnterSwitchesToFullScreenAndBackInOneRun)
{
    play(altEnterAt(10) + altEnterAt(40), 80, {"5", "30", "70"});
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_TRUE(hasLine(trace, "11\twindow\tfullscreen toggle")) << trace;
    EXPECT_TRUE(hasLine(trace, "41\twindow\tfullscreen toggle")) << trace;
    for (const char* frame : {"5", "30", "70"})
        EXPECT_TRUE(hasLine(trace, std::string(frame) + "\tscreenshot\tsaved " + run.path("shot") +
                                       frame + ".png"))
            << trace;

    const sPicture windowed = shot("5"), full = shot("30"), back = shot("70");
    EXPECT_EQ(960u, windowed.width);
    EXPECT_EQ(640u, windowed.height);
    // Full screen presents at the desktop's own resolution, which is larger.
    EXPECT_GT(full.width, 960u);
    EXPECT_GT(full.height, 640u);
    EXPECT_TRUE(presented(full));
    EXPECT_EQ(960u, back.width);
    EXPECT_EQ(640u, back.height);
    // The splash still shows, so the window looks as it did before.
    EXPECT_TRUE(samePicture(windowed, back));
    EXPECT_EQ("0", storedFullscreen(run));
}

TEST_P(ProgramGraphics, TheStoredModeIsTheNextStartsMode)
{
    play(altEnterAt(10), 30, {});
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ("1", storedFullscreen(run));

    // The next start opens in full screen; Alt+Enter brings the window back.
    play(altEnterAt(10), 40, {"5", "30"});
    ASSERT_FALSE(HasFatalFailure());
    const sPicture first = shot("5"), later = shot("30");
    EXPECT_GT(first.width, 960u);
    EXPECT_TRUE(presented(first));
    EXPECT_EQ(960u, later.width);
    EXPECT_EQ(640u, later.height);
    EXPECT_EQ("0", storedFullscreen(run));
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramGraphics, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Headless" : "OpenGl";
                         });

} // namespace
