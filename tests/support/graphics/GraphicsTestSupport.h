// A graphics device for tests: a fake desktop and window, settings held in
// memory, and the recording null device (or OpenGL offscreen).
#pragma once

#include "graphics/Graphics.h"
#include "graphics/GraphicsHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace graphicsTest
{

class cFakeHost final : public Engine::iGraphicsHost
{
  public:
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    int workWidth = 1920;
    int workHeight = 1040;
    int frameWidth = 8;
    int frameHeight = 30;
    std::vector<std::string> calls;

    void* nativeWindow() override { return nullptr; }
    void desktopSize(int& w, int& h) override
    {
        w = desktopWidth;
        h = desktopHeight;
    }
    void workArea(int& w, int& h) override
    {
        w = workWidth;
        h = workHeight;
    }
    void frameExtent(int& w, int& h) override
    {
        w = frameWidth;
        h = frameHeight;
    }
    void placeWindow(bool fullscreen, int w, int h) override
    {
        calls.push_back(std::string(fullscreen ? "fullscreen " : "window ") + std::to_string(w) +
                        "x" + std::to_string(h));
    }
    void showWindow() override { calls.push_back("show"); }
    bool windowRect(Engine::cRect& out) override
    {
        out = Engine::cRect(100, 50, 900, 650);
        return true;
    }
};

// Files served to the mask readers and the textures.
inline std::map<std::string, std::vector<uint8_t>>& files()
{
    static std::map<std::string, std::vector<uint8_t>> instance;
    return instance;
}

inline bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    auto it = files().find(path);
    if (it == files().end())
        return false;
    bytes = it->second;
    return true;
}

struct sGraphicsFixture {
    cFakeHost host;
    Engine::cGraphicsSettingsStore settings;
    std::unique_ptr<Engine::cGraphics> graphics;
    // The overlay text's face; empty: where Debian keeps it.
    std::string overlayFontPath;

    void create(bool offscreen = false)
    {
        Engine::sGraphicsSetup setup;
        setup.overlayFontPath = overlayFontPath;
        setup.host = &host;
        setup.settings = &settings;
        setup.headless = !offscreen;
        setup.offscreen = offscreen;
        setup.readFile = readFile;
        graphics = std::make_unique<Engine::cGraphics>(setup);
    }
    Engine::platform::gpu::iRecordingDevice& recorder()
    {
        return static_cast<Engine::platform::gpu::iRecordingDevice&>(*graphics->getDevice());
    }
    // One light configuration of one directional light shining into the
    // screen, half strength, over a dark grey ambient light.
    void oneDirectionalLight()
    {
        settings.setConstant("lightConfig", "count", "1");
        settings.setConstant("lights0", "count", "1");
        settings.setConstant("lights0", "ambient", "FF202020");
        settings.setConstant("lights0", "light_0_type", "3");
        settings.setConstant("lights0", "light_0_diffuse", "FFFFFF80");
        settings.setConstant("lights0", "light_0_direction", "0 0 1");
    }
};

} // namespace graphicsTest
