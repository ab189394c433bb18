// Compares a part of a screenshot with a committed picture that was checked
// by eye. ZD_WRITE_GOLDEN=1 writes the part as the new picture instead (with
// full alpha: the screenshot keeps the frame buffer's alpha, which viewers
// would show as paler colours) and fails: a picture compared with itself
// proves nothing, and the new one must be looked at before it is kept.
// Colours may differ by a few steps on up to 0.1 % of the pixels, as
// rasterisers differ on edges; one 72-pixel radial bar filled 5 % more or less
// already changes more than that. Only named areas where units and particles
// move may differ more; the rest of the picture (dialogs, the HUD) keeps the
// tight share. ZD_FAILED_SHOTS=DIR keeps the part of a failing shot in DIR.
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

inline constexpr double kStillPictureShare = 0.001;

// An area of the compared part (in the part's own pixels) where things move:
// its pixels count against its own share, not the picture's. A pixel belongs
// to the first listed area holding it, so an area with the still share listed
// first keeps a dialog tight inside a loose area around it.
struct sLooseArea {
    sPictureArea area;
    double differingShare = 0.01;
};

// Everything of a width x height part around a still dialog, loose.
inline std::vector<sLooseArea> looseAround(sPictureArea dialog, uint32_t width, uint32_t height,
                                           double differingShare)
{
    return {
        {{0, 0, width, dialog.y}, differingShare},
        {{0, dialog.y + dialog.height, width, height - dialog.y - dialog.height}, differingShare},
        {{0, dialog.y, dialog.x, dialog.height}, differingShare},
        {{dialog.x + dialog.width, dialog.y, width - dialog.x - dialog.width, dialog.height},
         differingShare}};
}

inline std::vector<uint8_t> readPictureFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty when the area of a decoded BGRA picture (width x height) matches the
// golden picture; otherwise why not. Outside the loose areas at most
// differingShare of the pixels may differ; inside each loose area at most its
// own share of that area's pixels.
inline std::string compareWithGolden(const std::vector<uint8_t>& bgra, uint32_t w, uint32_t h,
                                     sPictureArea area, const std::filesystem::path& golden,
                                     const std::vector<sLooseArea>& looseAreas = {},
                                     double differingShare = kStillPictureShare)
{
    if (bgra.size() < size_t(w) * h * 4 || area.x + area.width > w || area.y + area.height > h)
        return "the picture is smaller than the compared area";
    std::vector<uint8_t> part;
    part.reserve(size_t(area.width) * area.height * 4);
    for (uint32_t y = area.y; y < area.y + area.height; ++y)
        for (uint32_t x = area.x; x < area.x + area.width; ++x) {
            const uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
            part.insert(part.end(), {p[0], p[1], p[2], 255});
        }

    if (const char* write = std::getenv("ZD_WRITE_GOLDEN"); write != nullptr && *write == '1') {
        const std::vector<uint8_t> out = Engine::encodePng(part.data(), area.width, area.height);
        std::error_code folder;
        std::filesystem::create_directories(golden.parent_path(), folder);
        std::ofstream file(golden, std::ios::binary);
        if (!file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())))
            return "could not write the picture " + golden.string();
        return "wrote a new picture at " + golden.string() +
               ": look at it, then run again without ZD_WRITE_GOLDEN";
    }
    const std::vector<uint8_t> expectedPng = readPictureFile(golden);
    if (expectedPng.empty())
        return "no picture at " + golden.string();
    uint32_t gw = 0, gh = 0;
    std::vector<uint8_t> expected;
    Engine::decodePngFamily(expectedPng.data(), expectedPng.size(), gw, gh, expected);
    if (gw != area.width || gh != area.height)
        return golden.string() + " has another size";
    for (const sLooseArea& loose : looseAreas)
        if (loose.area.x + loose.area.width > area.width ||
            loose.area.y + loose.area.height > area.height)
            return "a loose area lies outside the compared part";
    // Per loose area and, last, for the rest: pixels that differ and pixels.
    std::vector<size_t> off(looseAreas.size() + 1, 0);
    std::vector<size_t> total(looseAreas.size() + 1, 0);
    for (uint32_t y = 0; y < area.height; ++y)
        for (uint32_t x = 0; x < area.width; ++x) {
            size_t bucket = looseAreas.size();
            for (size_t k = 0; k < looseAreas.size(); ++k) {
                const sPictureArea& a = looseAreas[k].area;
                if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
                    bucket = k;
                    break;
                }
            }
            ++total[bucket];
            const size_t i = (size_t(y) * area.width + x) * 4;
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(part[i + c]) - int(expected[i + c])) > 6) {
                    ++off[bucket];
                    break;
                }
        }
    std::string failures;
    for (size_t k = 0; k < off.size(); ++k) {
        const double share = k < looseAreas.size() ? looseAreas[k].differingShare : differingShare;
        if (static_cast<double>(off[k]) > share * static_cast<double>(total[k])) {
            const std::string where = k < looseAreas.size() ? " in loose area " + std::to_string(k)
                                      : looseAreas.empty()
                                          ? std::string()
                                          : std::string(" outside the loose areas");
            failures += (failures.empty() ? "" : "; ") + std::to_string(off[k]) + " of " +
                        std::to_string(total[k]) + " pixels" + where + " differ from " +
                        golden.string();
        }
    }
    // ZD_FAILED_SHOTS=DIR keeps the differing part there, to look at beside the golden.
    if (const char* keep = std::getenv("ZD_FAILED_SHOTS");
        keep != nullptr && *keep != 0 && !failures.empty()) {
        const std::vector<uint8_t> out = Engine::encodePng(part.data(), area.width, area.height);
        std::ofstream(std::filesystem::path(keep) / golden.filename(), std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
    return failures;
}

// The same for a screenshot file.
inline std::string compareWithGolden(const std::filesystem::path& shot, sPictureArea area,
                                     const std::filesystem::path& golden,
                                     const std::vector<sLooseArea>& looseAreas = {},
                                     double differingShare = kStillPictureShare)
{
    const std::vector<uint8_t> png = readPictureFile(shot);
    if (png.empty())
        return "no screenshot at " + shot.string();
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bgra;
    Engine::decodePngFamily(png.data(), png.size(), w, h, bgra);
    return compareWithGolden(bgra, w, h, area, golden, looseAreas, differingShare);
}

} // namespace zdtest::gui
