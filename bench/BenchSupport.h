// What the graphics benchmarks share: a host without a window for a headless
// or offscreen cGraphics, a plain white atlas page, and a headless renderer.
#pragma once

#include "common/gfxRenderer.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsHost.h"
#include "graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

class cBenchHost final : public Engine::iGraphicsHost
{
  public:
    void* nativeWindow() override { return nullptr; }
    void desktopSize(int& w, int& h) override { w = 1920, h = 1080; }
    void workArea(int& w, int& h) override { w = 1920, h = 1040; }
    void frameExtent(int& w, int& h) override { w = 0, h = 0; }
    void placeWindow(bool, int, int) override {}
    void showWindow() override {}
    bool windowRect(Engine::cRect&) override { return false; }
};

// A 256 x 256 texture of opaque white texels.
inline std::unique_ptr<Engine::cTexture> whitePage()
{
    std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 0, 1, 0, 1};
    raw.resize(8 + 256 * 256 * 4, 0xFF);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(raw);
    return std::make_unique<Engine::cTexture>(bytes, int(bytes->size()));
}

// A headless cGraphics on a host without a window.
class cHeadlessGraphics
{
  public:
    cHeadlessGraphics() : graphics(setupFor(m_host)) {}
    cHeadlessGraphics(const cHeadlessGraphics&) = delete;
    cHeadlessGraphics& operator=(const cHeadlessGraphics&) = delete;

  private:
    static Engine::sGraphicsSetup setupFor(cBenchHost& host)
    {
        Engine::sGraphicsSetup setup;
        setup.host = &host;
        setup.headless = true;
        return setup;
    }

    cBenchHost m_host;

  public:
    Engine::cGraphics graphics;
};

// A headless cGraphics with the game's renderer over it (room for 20,000
// quads on a 960 x 640 screen), gone with the object.
class cHeadlessRenderer
{
  public:
    cHeadlessRenderer()
    {
        Engine::sGraphicsSetup setup;
        setup.host = &m_host;
        setup.headless = true;
        m_graphics = std::make_unique<Engine::cGraphics>(setup);
        renderer = gfxRenderer::getInstance();
        renderer->init(20000, 960, 640);
    }
    ~cHeadlessRenderer() { gfxRenderer::destroyInstance(); }
    cHeadlessRenderer(const cHeadlessRenderer&) = delete;
    cHeadlessRenderer& operator=(const cHeadlessRenderer&) = delete;

    // The end of a frame: the renderer's batches go to the device.
    void present()
    {
        renderer->endFrame();
        m_graphics->getDevice()->present();
    }

    gfxRenderer* renderer = nullptr;

  private:
    cBenchHost m_host;
    std::unique_ptr<Engine::cGraphics> m_graphics;
};
