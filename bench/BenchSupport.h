// What the graphics benchmarks share: a host without a window for a headless
// or offscreen cGraphics, and a plain white atlas page.
#pragma once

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
