// What the logic service hands the graphics device: the engine's draw
// registry drawn by the default draw callback when the game sets no render
// callback, and the picture Print Screen asks for, taken once the frame is
// drawn.
#include "support/file/FileTestSupport.h"
#include "support/graphics/GraphicsTestSupport.h"
#include "support/logic/ProfileTestSupport.h"

#include "Platform.h"
#include "SceneObject.h"
#include "TextConversions.h"
#include "graphics/DrawItems.h"
#include "graphics/ImageDecoding.h"
#include "input/Input.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IGraphics.h"
#include "logic/Logic.h"
#include "logic/Timer.h"
#include "math/Matrix4.h"
#include "support/input/ScriptedDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// A graphics device that writes down the calls the logic makes of it.
class cRecordingGraphics final : public iGraphics
{
  public:
    // Each device call appended in order; the tests compare the whole vector with an exact
    // expected sequence, so any extra or missing call fails them.
    std::vector<std::string> calls;
    // File names passed to saveScreenshot, one entry per call, kept apart from the call log so a
    // test can check the path.
    std::vector<std::u16string> screenshots;

    void beginFrame() override { calls.push_back("begin"); }
    void renderFrame() override { calls.push_back("render"); }
    void endFrame() override { calls.push_back("end"); }
    float getScale() override { return 1.0f; }
    bool isFullscreen() override { return false; }
    uint32_t getTextureMemory() override { return 0; }
    int getHeight() override { return 640; }
    int getWidth() override { return 960; }
    void requestModeSwitch(bool) override {}
    bool isModeSwitchRequested() override { return false; }
    uint32_t getReservedSpriteCount() override { return 0; }
    uint32_t reserveSprites(uint32_t count) override { return count; }
    // The area decides the logged word: maxX and maxY both zero log "screenshot whole", any other
    // area logs "screenshot part". It returns true, so the logic always sees the save succeed.
    bool saveScreenshot(const std::u16string& fileName, const cRect& area) override
    {
        screenshots.push_back(fileName);
        calls.push_back(area.maxX == 0.0f && area.maxY == 0.0f ? "screenshot whole"
                                                               : "screenshot part");
        return true;
    }
    // std::to_string prints the float with six decimals, so a mesh time of 7.0f logs "mesh
    // 7.000000".
    void drawMesh(const sMeshInstance* instance, int flags) override
    {
        calls.push_back("mesh " + std::to_string(instance->time) + " flags " +
                        std::to_string(flags));
    }
    // Quads are told apart by the x of their first corner, truncated to int. quadAtX gives every
    // corner that x, so quadAtX(10) logs "quad 10". The texture is only tested against null.
    void drawQuad(const sQuad& quad, cTexture* texture, int flags) override
    {
        calls.push_back("quad " + std::to_string(int(quad.corners[0].x)) +
                        (texture != nullptr ? " textured" : " plain") + " flags " +
                        std::to_string(flags));
    }
    // No expected sequence in these tests contains "named", so any call here makes a comparison
    // fail.
    void drawQuadNamed(const sQuad&, const std::string&, int) override { calls.push_back("named"); }
    void drawDebugText(const std::u16string&) override {}
    cRect* getWindowRect(cRect& out) override
    {
        out = cRect();
        return &out;
    }
    void setWireframe(bool) override {}
    void setSpareFlag(bool) override {}
    bool getSpareFlag() override { return false; }
    void getAlphaMask(const std::string&, std::vector<std::vector<bool>>&) override {}
    void getColorMask(const std::string&, std::vector<cColor>&, int&, int&) override {}
    // m_identity is default-constructed, and MathSpatialTest shows a default cMatrix4 maps each
    // point to itself.
    const cMatrix4* getViewMatrix() override { return &m_identity; }
    bool windowFitsDesktop() override { return true; }
    void windowToScene(const cVector2& in, cVector2& out) override { out = in; }
    void sceneToScreen(const cVector2& in, cVector2& out) override { out = in; }
    const cMatrix4* getScreenTransform() override { return &m_identity; }
    const cMatrix4* getProjectionMatrix() override { return &m_identity; }
    bool isImageData(const uint8_t*, int) override { return false; }
    platform::gpu::iDevice* getDevice() override { return nullptr; }

  private:
    cMatrix4 m_identity;
};

// Sets the x of every corner and leaves the rest default, so the log line of a drawn quad tells
// which quad it was.
sQuad quadAtX(float x)
{
    sQuad quad;
    for (sQuadCorner& corner : quad.corners)
        corner.x = x;
    return quad;
}

// A drawable of the draw registry showing a mesh, a list of quads or its own
// quad (with a second one), at a draw depth.
class cDrawable final : public cSceneObject
{
  public:
    explicit cDrawable(float depth) : m_depth(depth) {}

    // Each getter returns null while its flag is off, or while the list is empty. The registry
    // then sees no drawing of that kind.
    float getDrawDepth() const override { return m_depth; }
    const sMeshInstance* getDrawnMesh() override { return hasMesh ? &mesh : nullptr; }
    const std::vector<sQuad>* getDrawnQuads() override { return quads.empty() ? nullptr : &quads; }
    const sQuad* getDrawnQuad() override { return hasQuad ? &quad : nullptr; }
    const sQuad* getSecondQuad() override { return hasSecond ? &second : nullptr; }
    cTexture* getDrawnTexture() override { return texture; }
    int getDrawFlags() const override { return flags; }

    // Public so each test can fill a drawable before handing it to addToDraw.
    bool hasMesh = false;
    sMeshInstance mesh;
    std::vector<sQuad> quads;
    bool hasQuad = false;
    sQuad quad;
    bool hasSecond = false;
    sQuad second;
    cTexture* texture = nullptr;
    int flags = 0;

  private:
    float m_depth;
};

class LogicDrawTest : public ::testing::Test
{
  protected:
    // The manual clock is installed before cInput and cTimer are built, and the destructor removes
    // it only after both are gone.
    LogicDrawTest()
    {
        platform::setClock(&m_clock);
        // cInput takes ownership of the scripted devices; the raw pointer is taken before the move
        // so tests can still press and release keys.
        auto devices = std::make_unique<inputTest::cScriptedDevices>();
        m_devices = devices.get();
        m_input = std::make_unique<cInput>(sEngineParams{}, std::move(devices));
        m_timer = std::make_unique<cTimer>(sFrameLimits{15.0f, 200.0f});
    }
    // Teardown runs in reverse order of setup: timer, input, registries, then the clock.
    ~LogicDrawTest() override
    {
        m_timer.reset();
        m_input.reset();
        clearRegistries();
        platform::setClock(nullptr);
    }

    platform::cManualClock m_clock{1'000'000};
    // Never named by the tests; it lives as long as each test does.
    profileTest::cProfileWorld m_files;
    cRecordingGraphics m_graphics;
    inputTest::cScriptedDevices* m_devices = nullptr;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
};

// Key code the tests press and release as Print Screen on the keyboard device.
constexpr uint32_t kPrintScreen = 0xB7;

} // namespace

// Drawables are registered out of depth order, yet the expected trace follows depths 1 to 5, so
// the registry draws by ascending depth. A mesh suppresses that drawable's quad list (no "quad
// 90"). A quad list suppresses its own quad (no "quad 99"). An own quad is followed by its second
// quad, both with the drawable's flags. The empty drawable adds nothing.
TEST_F(LogicDrawTest, WithoutARenderCallbackTheRegistryIsDrawnThroughTheDevice)
{
    cLogic logic;
    // Any non-null address will do: the recording device only checks the texture pointer against
    // null.
    cTexture* texture = reinterpret_cast<cTexture*>(&m_graphics);
    cDrawable meshAndQuads(1.0f);
    meshAndQuads.hasMesh = true;
    meshAndQuads.mesh.time = 7.0f;
    meshAndQuads.quads = {quadAtX(90)};
    meshAndQuads.flags = 3;
    cDrawable list(2.0f);
    list.quads = {quadAtX(10), quadAtX(20)};
    list.hasQuad = true;
    list.quad = quadAtX(99);
    list.texture = texture;
    cDrawable own(3.0f);
    own.hasQuad = true;
    own.quad = quadAtX(30);
    own.hasSecond = true;
    own.second = quadAtX(40);
    own.flags = 5;
    cDrawable single(4.0f);
    single.hasQuad = true;
    single.quad = quadAtX(50);
    cDrawable nothing(5.0f);
    for (cDrawable* drawable : {&own, &single, &nothing, &list, &meshAndQuads})
        addToDraw(drawable);

    // Only beginFrame, the draws and renderFrame are expected from renderStep; endFrame does not
    // appear.
    logic.renderStep();
    const std::vector<std::string> expected = {"begin",
                                               "mesh 7.000000 flags 3",
                                               "quad 10 textured flags 0",
                                               "quad 20 textured flags 0",
                                               "quad 30 plain flags 5",
                                               "quad 40 plain flags 5",
                                               "quad 50 plain flags 0",
                                               "render"};
    EXPECT_EQ(m_graphics.calls, expected);
}

// The press alone takes no picture. The release leads the next frame to save one shot, after the
// game's render callback and before endFrame. A third frame takes no further picture.
TEST_F(LogicDrawTest, PrintScreenSavesTheNextFrameIntoThePerUserFolder)
{
    cLogic logic;
    // The callback logs into the same vector, which shows where the screenshot falls relative to
    // the game's drawing.
    logic.setRenderCallback([this] { m_graphics.calls.push_back("game draws"); });
    m_devices->press(eInputDevice::Keyboard, kPrintScreen);
    m_clock.advanceMs(20);
    logic.frameStep();
    EXPECT_TRUE(m_graphics.screenshots.empty()) << "the press alone takes no picture";
    m_devices->release(eInputDevice::Keyboard, kPrintScreen);
    // Cleared so the expected trace covers only the frame after the release.
    m_graphics.calls.clear();
    m_clock.advanceMs(20);
    logic.frameStep();
    // With a render callback set, the logic is expected to call neither beginFrame nor renderFrame
    // in this frame; only the game's drawing, the shot and endFrame appear.
    const std::vector<std::string> expected = {"game draws", "screenshot whole", "end"};
    EXPECT_EQ(m_graphics.calls, expected);
    ASSERT_EQ(m_graphics.screenshots.size(), 1u);
    EXPECT_EQ(m_graphics.screenshots[0],
              iFileManager::instance()->getUserRoot() + u"screenshot.png");
    // The saved path is absolute, rooted at the per-user folder.
    EXPECT_EQ(m_graphics.screenshots[0].front(), u'/') << "never the current folder";
    m_clock.advanceMs(20);
    logic.frameStep();
    EXPECT_EQ(m_graphics.screenshots.size(), 1u) << "one picture per release";
}

TEST_F(LogicDrawTest, WithoutARenderCallbackThePictureIsTakenOnceTheFrameIsDrawn)
{
    // The registry only queues batches; renderFrame draws them onto the back
    // buffer, and the next beginFrame presents it.
    cLogic logic;
    // The comparison below depends on this single quad at x 50 being drawn before the shot.
    cDrawable single(1.0f);
    single.hasQuad = true;
    single.quad = quadAtX(50);
    addToDraw(&single);
    m_devices->press(eInputDevice::Keyboard, kPrintScreen);
    m_clock.advanceMs(20);
    logic.frameStep();
    m_devices->release(eInputDevice::Keyboard, kPrintScreen);
    m_graphics.calls.clear();
    m_clock.advanceMs(20);
    logic.frameStep();
    // Without a render callback the shot follows renderFrame, and no endFrame call is expected.
    const std::vector<std::string> expected = {"begin", "quad 50 plain flags 0", "render",
                                               "screenshot whole"};
    EXPECT_EQ(m_graphics.calls, expected);
}

// The same on the graphics device of the null backend, whose back buffer
// reads as the colour it was last cleared with: renderFrame clears it with the
// back colour; a clear of another colour stands for what the buffer held before.
TEST(LogicDrawOnTheNullDevice, WithoutARenderCallbackThePictureIsTheDrawnFrame)
{
    platform::cManualClock clock{1'000'000};
    // Installed outside the inner scope so every object that uses the clock is destroyed before
    // the clock is removed.
    platform::setClock(&clock);
    {
        profileTest::cProfileWorld files;
        graphicsTest::sGraphicsFixture graphics;
        // Set before create; "FF336699" read as ARGB gives red 0x33, green 0x66 and blue 0x99.
        graphics.settings.setConstant("graphics", "back_color", "FF336699");
        graphics.create();
        auto devices = std::make_unique<inputTest::cScriptedDevices>();
        inputTest::cScriptedDevices* keys = devices.get();
        cInput input(sEngineParams{}, std::move(devices));
        cTimer timer(sFrameLimits{15.0f, 200.0f});
        cLogic logic;
        keys->press(eInputDevice::Keyboard, kPrintScreen);
        clock.advanceMs(20);
        logic.frameStep();
        // This fills the back buffer with another colour between the two frames. A shot taken
        // before renderFrame's clear would then show that colour instead of the back colour.
        graphics.graphics->getDevice()->clear(platform::gpu::kClearTarget, 0xFF00FF00u, 0.0f, 0);
        keys->release(eInputDevice::Keyboard, kPrintScreen);
        clock.advanceMs(20);
        logic.frameStep();

        const std::string shot =
            wideToUtf8(iFileManager::instance()->getUserRoot() + u"screenshot.png");
        const std::string png = fileTest::readBytes(shot);
        ASSERT_FALSE(png.empty()) << shot;
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> bgra;
        // Decoding yields 4 bytes per pixel in B, G, R, A order, so the first pixel's first three
        // bytes are expected as 0x99, 0x66, 0x33.
        decodePngFamily(reinterpret_cast<const uint8_t*>(png.data()), png.size(), width, height,
                        bgra);
        ASSERT_EQ(bgra.size(), size_t(width) * height * 4);
        ASSERT_FALSE(bgra.empty());
        EXPECT_EQ((std::vector<int>{bgra[0], bgra[1], bgra[2]}),
                  (std::vector<int>{0x99, 0x66, 0x33}))
            << "the frame's back colour, not what the buffer held before";
    }
    // Runs after the inner scope, once the logic, input and graphics are destroyed.
    clearRegistries();
    platform::setClock(nullptr);
}

// The logic is built in raw storage and destroyed, and the storage is zeroed. Then a Print Screen
// release is fed through input. A handler still registered by the dead logic would write into that
// storage and leave a non-zero byte.
TEST_F(LogicDrawTest, TheDestructorRemovesThePrintScreenHandler)
{
    // The logic lives in storage the test can look at after its destruction:
    // a handler left behind would write into it.
    alignas(cLogic) unsigned char storage[sizeof(cLogic)];
    // Placement new, so the memory outlives the object and stays readable after the explicit
    // destructor call.
    cLogic* logic = new (storage) cLogic();
    logic->~cLogic();
    std::memset(storage, 0, sizeof storage);
    m_devices->release(eInputDevice::Keyboard, kPrintScreen);
    // The release reaches any registered handler on this update.
    m_input->update();
    EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage),
                            [](unsigned char byte) { return byte == 0; }));
}
