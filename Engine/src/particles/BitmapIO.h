// Decoding the pictures an effect file carries: Truevision TGA (true-colour,
// greyscale and colour-mapped, raw or run-length encoded) decoded here, every
// other image handed to the engine's PNG-family decoder. The result is 32-bit
// pixels in the order blue, green, red, alpha, rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BlazeParticles
{

class CBitmapIO
{
  public:
    // TGA pictures with more pixels than this are refused (4096 x 4096).
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

    // Decodes the image bytes; alpha is the alpha of pixels that carry none.
    // False (and an empty image) when the picture cannot be decoded.
    bool Load(const uint8_t* data, size_t size, uint8_t alpha);
    static bool IsTGA(const uint8_t* data, size_t size);
    bool LoadTGA(const uint8_t* data, size_t size, uint8_t alpha);
    void Clear();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    std::vector<uint8_t> TakePixels() { return std::move(m_pixels); }

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace BlazeParticles
