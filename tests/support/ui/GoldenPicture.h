// Compares a part of a screenshot with a committed picture that was checked
// by eye. ZD_WRITE_GOLDEN=1 writes the part as the new picture instead (with
// full alpha: the screenshot keeps the frame buffer's alpha, which viewers
// would show as paler colours). Colours may differ by a few steps on up to
// 0.1 % of the pixels, as rasterisers differ on edges; one 72-pixel radial bar
// filled 5 % more or less already changes more than that.
#pragma once

#include "graphics/ImageDecoding.h"
#include "graphics/PngWriter.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zdtest::gui
{

struct sPictureArea {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

inline std::vector<uint8_t> readPictureFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty when the area of the shot matches the golden picture; otherwise why not.
// differingShare raises the share of pixels that may differ, for pictures
// full of moving particles and units.
inline std::string compareWithGolden(const std::filesystem::path& shot, sPictureArea area,
                                     const std::filesystem::path& golden,
                                     double differingShare = 0.001)
{
    const std::vector<uint8_t> png = readPictureFile(shot);
    if (png.empty())
        return "no screenshot at " + shot.string();
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bgra;
    Engine::decodePngFamily(png.data(), png.size(), w, h, bgra);
    if (area.x + area.width > w || area.y + area.height > h)
        return "the screenshot is smaller than the compared area";
    std::vector<uint8_t> part;
    part.reserve(size_t(area.width) * area.height * 4);
    for (uint32_t y = area.y; y < area.y + area.height; ++y)
        for (uint32_t x = area.x; x < area.x + area.width; ++x) {
            const uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
            part.insert(part.end(), {p[0], p[1], p[2], 255});
        }

    if (const char* write = std::getenv("ZD_WRITE_GOLDEN"); write != nullptr && *write == '1') {
        const std::vector<uint8_t> out = Engine::encodePng(part.data(), area.width, area.height);
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
    const std::vector<uint8_t> expectedPng = readPictureFile(golden);
    if (expectedPng.empty())
        return "no picture at " + golden.string();
    uint32_t gw = 0, gh = 0;
    std::vector<uint8_t> expected;
    Engine::decodePngFamily(expectedPng.data(), expectedPng.size(), gw, gh, expected);
    if (gw != area.width || gh != area.height)
        return golden.string() + " has another size";
    size_t off = 0;
    for (size_t i = 0; i < part.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(part[i + c]) - int(expected[i + c])) > 6) {
                ++off;
                break;
            }
    if (static_cast<double>(off) > differingShare * static_cast<double>(area.width) * area.height)
        return std::to_string(off) + " pixels differ from " + golden.string();
    return {};
}

} // namespace zdtest::gui
