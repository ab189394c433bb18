// Shared bitmaps files: one atlas texture holding the pictures of many
// effects, each picture a list of frames given as rectangles in texture
// coordinates. The loader opens each file once, shares it among every effect
// file naming it and deletes it with its last user.
#pragma once

#include "blazeparticles/BlazeParticles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BlazeParticles
{

class BlazeBitmapsFile : public IBlazeBitmapsFile
{
  public:
    struct sImage {
        uint32_t hash;
        uint32_t firstFrame;
        uint32_t frameCount;
    };
    struct sFrame {
        float left, top, right, bottom;
    };

    BlazeBitmapsFile(std::string name, BlazeGraphics::IDevice* device);

    // Reads the file's bytes. A damaged file (counts beyond its bytes, frame
    // ranges beyond the frame table, trailing bytes) is refused whole: the
    // file then has no images, frames or texture, and false comes back.
    bool Load(const uint8_t* data, size_t size);

    const char* GetName() override { return m_name.c_str(); }
    int GetFrameCount(const char* image) override;
    BlazeGraphics::ITexture* GetFrame(const char* image, int frame, int* width, int* height,
                                      float* left, float* top, float* right,
                                      float* bottom) override;

    int m_refs = 0;
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    bool HasTexture() const { return m_texture != nullptr; }

  private:
    const sImage* Find(const char* image) const;

    std::string m_name;
    BlazeGraphics::IDevice* m_device;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<sImage> m_images;
    std::vector<sFrame> m_frames;
    std::unique_ptr<BlazeGraphics::ITexture> m_texture;
};

class BlazeBitmapsFileLoader : public IBlazeBitmapsFileLoader
{
  public:
    BlazeBitmapsFileLoader(BlazeGraphics::IDevice* device, tFileReader reader);
    ~BlazeBitmapsFileLoader() override;

    IBlazeBitmapsFile* Open(const char* file, const char* image) override;
    void Release(IBlazeBitmapsFile* file) override;

  private:
    BlazeGraphics::IDevice* m_device;
    tFileReader m_reader;
    std::map<uint32_t, std::unique_ptr<BlazeBitmapsFile>> m_cache;
};

} // namespace BlazeParticles
