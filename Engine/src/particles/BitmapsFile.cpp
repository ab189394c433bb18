/*
 * Serves shared atlas files to effects. The loader reads a file's bytes through its reader, which
 * is readDiskFile by default, and caches one BlazeBitmapsFile per name hash. It counts Open calls
 * against Release calls and deletes a file when its count reaches zero. Load checks the whole file
 * before keeping any of it and makes one texture from the atlas pixels. Lookups then find an image
 * by the hash of its name.
 */
#include "particles/BitmapsFile.h"

#include "particles/KitArchive.h"
#include "particles/KitLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace BlazeParticles
{

namespace
{

// Atlases with more pixels than this are refused (4096 x 4096).
constexpr uint64_t kMaxAtlasPixels = uint64_t(1) << 24;
// Files larger than this are not read.
constexpr std::streamoff kMaxFileBytes = 256 * 1024 * 1024;

// Opening at the end makes tellg report the size, so files of unknown size or over kMaxFileBytes
// are refused before any allocation.
bool readDiskFile(const char* name, std::vector<uint8_t>& bytes)
{
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes)
        return false;
    in.seekg(0);
    bytes.resize(size_t(size));
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

} // namespace

// A one-at-a-time hash whose bytes are sign-extended first, so bytes from 0x80 upwards add large
// values. Find only matches hashes that the file stored in this same form. Null and the empty name
// both hash to 0.
uint32_t nameHash(const char* name)
{
    uint32_t h = 0;
    if (name != nullptr) {
        for (const char* c = name; *c != 0; ++c) {
            h += uint32_t(int32_t(static_cast<int8_t>(*c)));
            h += h << 10;
            h ^= h >> 6;
        }
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

BlazeBitmapsFile::BlazeBitmapsFile(std::string name, BlazeGraphics::IDevice* device)
    : m_name(std::move(name)), m_device(device)
{
}

bool BlazeBitmapsFile::Load(const uint8_t* data, size_t size)
{
    try {
        Kit::CArchive archive(data, size);
        // An image record is three dwords (12 bytes) and a frame is four floats (16 bytes); these
        // are the sizes ReadCount is given.
        const uint32_t imageCount = archive.ReadCount(12, "images");
        std::vector<sImage> images(imageCount);
        for (sImage& image : images) {
            image.hash = archive.ReadDword();
            image.firstFrame = archive.ReadDword();
            image.frameCount = archive.ReadDword();
        }
        const uint32_t frameCount = archive.ReadCount(16, "frames");
        std::vector<sFrame> frames(frameCount);
        for (sFrame& frame : frames) {
            frame.left = archive.ReadFloat();
            frame.top = archive.ReadFloat();
            frame.right = archive.ReadFloat();
            frame.bottom = archive.ReadFloat();
        }
        // The sum is taken in 64 bits, so a first frame of 0xFFFFFFFF with two frames cannot wrap
        // round to 1 and pass.
        for (const sImage& image : images) {
            if (uint64_t(image.firstFrame) + image.frameCount > frameCount)
                throw Kit::CException("an image's frames lie beyond the frame table");
        }
        const uint32_t width = archive.ReadDword();
        const uint32_t height = archive.ReadDword();
        const uint64_t pixelCount = uint64_t(width) * height;
        if (pixelCount > kMaxAtlasPixels)
            throw Kit::CException("the atlas is too large");
        // The pixels stay where they are: the texture is made from the bytes.
        const uint8_t* pixels = data + archive.GetPosition();
        archive.Skip(size_t(pixelCount) * 4);
        if (archive.GetRemaining() != 0)
            throw Kit::CException("bytes follow the atlas");

        // A texture that cannot be created leaves the file without one, but its tables stay and
        // Load still returns true.
        m_images = std::move(images);
        m_frames = std::move(frames);
        m_width = width;
        m_height = height;
        if (m_device != nullptr && pixelCount > 0) {
            const BlazeGraphics::CBitmap bitmap(pixels, int(width), int(height), 0);
            if (m_device->CreateTexture(m_texture, bitmap, 0) < 0)
                m_texture.reset();
        }
        return true;
    } catch (const Kit::CException& error) {
        Kit::GetLog().Printf("(EE) Shared bitmaps file '%s' refused: %s", m_name.c_str(),
                             error.what());
        m_images.clear();
        m_frames.clear();
        m_width = m_height = 0;
        return false;
    }
}

// A binary search, so the stored image table must be ordered by ascending hash; when hashes are
// equal, any one of those images may be returned.
const BlazeBitmapsFile::sImage* BlazeBitmapsFile::Find(const char* image) const
{
    const uint32_t h = nameHash(image);
    size_t lo = 0, hi = m_images.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (m_images[mid].hash < h)
            lo = mid + 1;
        else if (m_images[mid].hash > h)
            hi = mid;
        else
            return &m_images[mid];
    }
    return nullptr;
}

int BlazeBitmapsFile::GetFrameCount(const char* image)
{
    const sImage* found = Find(image);
    return found != nullptr ? int(std::min<uint32_t>(found->frameCount, INT32_MAX)) : 0;
}

BlazeGraphics::ITexture* BlazeBitmapsFile::GetFrame(const char* image, int frame, int* width,
                                                    int* height, float* left, float* top,
                                                    float* right, float* bottom)
{
    const sImage* found = Find(image);
    // All six output pointers are written unchecked. Load's range check keeps firstFrame + frame
    // inside m_frames.
    if (found == nullptr || frame < 0 || uint32_t(frame) >= found->frameCount)
        return nullptr;
    const sFrame& f = m_frames[found->firstFrame + uint32_t(frame)];
    *left = f.left;
    *top = f.top;
    *right = f.right;
    *bottom = f.bottom;
    // The frame's share of the atlas, truncated: a frame from 0.25 to 0.5 across a 1024-wide atlas
    // gives 256. Values are clamped to ±1e9 and non-finite ones become 0, which keeps the int
    // conversion defined.
    const double w = std::trunc((double(f.right) - f.left) * m_width);
    const double h = std::trunc((double(f.bottom) - f.top) * m_height);
    *width = std::isfinite(w) ? int(std::clamp(w, -1.0e9, 1.0e9)) : 0;
    *height = std::isfinite(h) ? int(std::clamp(h, -1.0e9, 1.0e9)) : 0;
    return m_texture.get();
}

BlazeBitmapsFileLoader::BlazeBitmapsFileLoader(BlazeGraphics::IDevice* device, tFileReader reader)
    : m_device(device), m_reader(reader ? std::move(reader) : tFileReader(readDiskFile))
{
}

// Files still open belong to their users, who release them.
BlazeBitmapsFileLoader::~BlazeBitmapsFileLoader()
{
    // release() gives up ownership without deleting, so clearing the map leaves those files alive.
    for (auto& entry : m_cache)
        static_cast<void>(entry.second.release());
}

IBlazeBitmapsFile* BlazeBitmapsFileLoader::Open(const char* file, const char*)
{
    const uint32_t h = nameHash(file);
    auto found = m_cache.find(h);
    if (found == m_cache.end()) {
        // A file that cannot be read, or that fails Load, is still cached empty, so later opens of
        // the name return it without reading it again. Names with equal hashes share one entry.
        auto loaded = std::make_unique<BlazeBitmapsFile>(file != nullptr ? file : "", m_device);
        std::vector<uint8_t> bytes;
        if (file != nullptr && m_reader(file, bytes))
            loaded->Load(bytes.data(), bytes.size());
        else
            Kit::GetLog().Printf("(EE) Unable to open shared bitmaps file '%s'",
                                 file != nullptr ? file : "");
        found = m_cache.emplace(h, std::move(loaded)).first;
    }
    ++found->second->m_refs;
    return found->second.get();
}

void BlazeBitmapsFileLoader::Release(IBlazeBitmapsFile* file)
{
    // A linear search by pointer; a pointer not in the cache is ignored. Erasing the entry
    // destroys the file and its texture.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->second.get() == file) {
            if (--it->second->m_refs <= 0)
                m_cache.erase(it);
            return;
        }
    }
}

std::unique_ptr<IBlazeBitmapsFileLoader> CreateBitmapsFileLoader(BlazeGraphics::IDevice* device,
                                                                 tFileReader reader)
{
    return std::make_unique<BlazeBitmapsFileLoader>(device, std::move(reader));
}

} // namespace BlazeParticles
