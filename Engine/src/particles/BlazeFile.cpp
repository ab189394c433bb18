/*
 * Reads a .blaze effect file and serves its emitters. Read checks the ID and the version, then
 * reads the meshes, the shapes and the emitter prototypes in that order, and drops the frames of
 * shapes that no layer uses. A CBlazeParticleShape holds its frames either as image bytes stored
 * in the file or as frames of a shared bitmaps file, which is opened through the library's loader.
 * Textures are made separately, by CreateTextures after Read.
 */
#include "particles/BlazeFile.h"

#include "particles/BitmapIO.h"
#include "particles/Emitter.h"
#include "particles/KitLog.h"
#include "particles/ParticleLibrary.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace BlazeParticles
{

namespace
{

constexpr uint32_t kBlazeId = 0x5A414C42;
constexpr size_t kMinShapeBytes = 18;
// Lower bounds on the bytes one shape, emitter or stored frame takes, passed to ReadCount along
// with the count they bound.
constexpr size_t kMinEmitterBytes = 19 * 36;
constexpr size_t kFrameBytes = 12;

[[noreturn]] void refuse(const char* format, const char* text)
{
    char message[300];
    std::snprintf(message, sizeof message, format, text);
    throw CBlazeException(message);
}

} // namespace

CBlazeParticleShape::~CBlazeParticleShape()
{
    // Only a shape that opened a shared bitmaps file holds both pointers, and this Release pairs
    // with that Open.
    if (m_pBitmapsFile != nullptr && m_pLoader != nullptr)
        m_pLoader->Release(m_pBitmapsFile);
}

void CBlazeParticleShape::Read(Kit::CArchive& archive, uint32_t version)
{
    uint32_t frameCount = 0;
    // Before version 0x28000 the frame count comes ahead of the name. From that version on, a
    // flags dword follows the ID, and its bit 1 sends the frames to a shared bitmaps file.
    if (version < 0x28000)
        frameCount = archive.ReadCount(kFrameBytes, "frames");
    m_name = archive.ReadString();
    m_id = archive.ReadInt();
    bool framesHere = true;
    if (version >= 0x28000) {
        const uint32_t sourceFlags = archive.ReadDword();
        if ((sourceFlags & 1) != 0) {
            framesHere = false;
            const std::string bitmapsName = archive.ReadString();
            m_pLoader = m_pOwner->GetLibrary()->GetBitmapsFileLoader();
            if (m_pLoader == nullptr)
                refuse("Shape '%s' needs a shared bitmaps file, and no loader is set",
                       m_name.c_str());
            // Empty names go out as null; if the loader returns no file, the shape has no frames.
            m_pBitmapsFile = m_pLoader->Open(bitmapsName.empty() ? nullptr : bitmapsName.c_str(),
                                             m_name.empty() ? nullptr : m_name.c_str());
            const int count =
                m_pBitmapsFile != nullptr ? m_pBitmapsFile->GetFrameCount(m_name.c_str()) : 0;
            m_frames.resize(size_t(std::max(count, 0)));
            // Frame sizes are known now; a frame without pixels would divide
            // by zero when the quad size is derived from it.
            for (size_t i = 0; i < m_frames.size(); ++i) {
                CBlazeParticleShapeFrame& frame = m_frames[i];
                int w = 0, h = 0;
                m_pBitmapsFile->GetFrame(m_name.c_str(), int(i), &w, &h, &frame.m_left,
                                         &frame.m_top, &frame.m_right, &frame.m_bottom);
                // The shape is already in its file's list, so its destructor still releases the
                // opened file after this throw.
                if (w <= 0 || h <= 0)
                    refuse("Shape '%s' has an atlas frame without width or height", m_name.c_str());
                // The longer side becomes 64 and the other keeps the ratio: a 128 by 32 frame
                // gives 64 by 16, and a square one gives 64 by 64.
                frame.m_width = h < w ? 64.0f : 64.0f * float(w) / float(h);
                frame.m_height = h < w ? 64.0f * float(h) / float(w) : 64.0f;
            }
        } else {
            frameCount = archive.ReadCount(kFrameBytes, "frames");
        }
    }
    if (framesHere) {
        m_frames.resize(frameCount);
        for (CBlazeParticleShapeFrame& frame : m_frames) {
            // Each stored frame holds its image bytes, counted at one byte apiece, then its width
            // and height.
            const uint32_t bytes = archive.ReadCount(1, "image bytes");
            archive.ReadBytes(frame.m_file, bytes);
            frame.m_width = archive.ReadFloat();
            frame.m_height = archive.ReadFloat();
        }
    }
    m_loops = archive.ReadInt();
    m_speed = archive.ReadFloat();
    m_reverse = archive.ReadBool();
    m_pingPong = archive.ReadBool();
    if (version >= 0x25000)
        m_randomStart = archive.ReadBool();
}

int CBlazeParticleShape::GetFrameIndex(float t, int startFrame) const
{
    const int64_t n = int64_t(m_frames.size());
    // With zero or one frame, or with a speed of 0, one frame is held; the start frame is clamped
    // into range first.
    if (n <= 1)
        return 0;
    const int64_t s = std::clamp<int64_t>(startFrame, 0, n - 1);
    if (m_speed == 0.0f)
        return int(s);
    // Ping-pong goes up and back without repeating the end frames, so a period is n - 1 steps.
    // With 4 frames, steps 0 to 6 give 0, 1, 2, 3, 2, 1, 0; step 4 has r = 1 in odd cycle 1, which
    // is mirrored to 2.
    const int64_t period = m_pingPong ? n - 1 : n;
    // The product of two floats is exact in a double. The usual ages count
    // well under 2^31 frames: a 32-bit truncation and division give the
    // same numbers there.
    const double product = double(m_speed) * double(t);
    int64_t k, cycle, r;
    // With fewer than 1e9 steps and n under 2^30, k stays below 2^31. NaN fails the comparison and
    // goes to the other path, where it counts as zero steps.
    if (product < 1.0e9 && n < (int64_t(1) << 30)) {
        // Not above zero (and NaN) counts no steps.
        k = s + (product > 0.0 ? int32_t(product) : 0);
        cycle = uint32_t(k) / uint32_t(period);
        r = uint32_t(k) % uint32_t(period);
    } else {
        const double steps = std::trunc(product);
        k = s + int64_t(std::isfinite(steps) ? std::clamp(steps, 0.0, 1.0e15) : 0.0);
        cycle = k / period;
        r = k % period;
    }
    if (m_pingPong) {
        if (cycle % 2 == 1)
            r = n - 1 - r;
        cycle /= 2;
    }
    // A ping-pong cycle counts as up and back. With 4 frames, speed 10, t of 0.5 and one loop, k
    // is 5 and the cycle is 1, so frame 0 is returned.
    if (m_loops != 0 && cycle >= m_loops)
        return 0;
    if (m_reverse)
        r = n - 1 - r;
    return int(r);
}

void CBlazeParticleShape::CreateTextures()
{
    CBlazeParticleLibrary* library = m_pOwner->GetLibrary();
    BlazeGraphics::IDevice* device = library->GetDevice();
    if (device == nullptr)
        return;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        CBlazeParticleShapeFrame& frame = m_frames[i];
        // Frames that already have a texture are skipped, so a call after a thrown failure only
        // makes the missing ones.
        if (frame.GetTexture() != nullptr)
            continue;
        // Atlas frames only borrow the bitmaps file's texture, and they refresh their coordinates
        // from it.
        if (m_pBitmapsFile != nullptr) {
            int w = 0, h = 0;
            frame.m_atlasTexture =
                m_pBitmapsFile->GetFrame(m_name.c_str(), int(i), &w, &h, &frame.m_left,
                                         &frame.m_top, &frame.m_right, &frame.m_bottom);
            continue;
        }
        if (frame.m_file.empty())
            continue;
        std::unique_ptr<BlazeGraphics::CBitmap> bitmap;
        // pixels is declared outside the branch so that it outlives CreateBitmap and CreateTexture
        // in this iteration.
        std::vector<uint8_t> pixels;
        int result;
        // With kLibraryEncodedImages set, the device decodes the stored bytes itself; otherwise
        // CBitmapIO decodes them, using alpha 255 for pixels that carry none.
        if ((library->GetFlags() & kLibraryEncodedImages) != 0) {
            result =
                device->CreateBitmap(bitmap, frame.m_file.data(), int(frame.m_file.size()), 0, 1);
        } else {
            CBitmapIO image;
            if (!image.Load(frame.m_file.data(), frame.m_file.size(), 255))
                throw BlazeGraphics::CBlazeGraphicsException("Unable to load bitmap", -1);
            pixels = image.TakePixels();
            result =
                device->CreateBitmap(bitmap, pixels.data(), image.GetWidth(), image.GetHeight(), 0);
        }
        if (result >= 0 && bitmap != nullptr)
            result = device->CreateTexture(frame.m_texture, *bitmap, 0);
        if (result < 0)
            throw BlazeGraphics::CBlazeGraphicsException("Can't create shape texture", result);
    }
}

void CBlazeParticleShape::ReleaseTextures()
{
    for (CBlazeParticleShapeFrame& frame : m_frames) {
        // Owned textures are freed; an atlas pointer is only forgotten, because its texture stays
        // with the bitmaps file.
        frame.m_texture.reset();
        frame.m_atlasTexture = nullptr;
    }
}

CBlazeFile::~CBlazeFile() = default;

void CBlazeFile::Read(Kit::CArchive& archive)
{
    if (archive.ReadDword() != kBlazeId)
        throw CBlazeException("Invalid .blaze file ID");
    m_version = archive.ReadDword();
    if (m_version < kBlazeFirstVersion)
        throw CBlazeException(
            "File was saved using old Blaze editor. Please, update this .blaze file.");
    if (m_version > kBlazeLastVersion)
        throw CBlazeException("File was saved using new Blaze editor. Please, make sure your are "
                              "using SDK from the same distribution.");
    m_meshes.Read(archive, m_version);

    const uint32_t shapeCount = archive.ReadCount(kMinShapeBytes, "shapes");
    for (uint32_t i = 0; i < shapeCount; ++i) {
        // m_shapes owns each shape before the shape reads, so a throw in Read still leaves it to
        // be destroyed with the file.
        m_shapes.push_back(std::make_unique<CBlazeParticleShape>(this));
        m_shapes.back()->Read(archive, m_version);
    }
    const uint32_t emitterCount = archive.ReadCount(kMinEmitterBytes, "emitters");
    if (emitterCount == 0)
        throw CBlazeException("The file holds no emitter");
    for (uint32_t i = 0; i < emitterCount; ++i) {
        m_prototypes.push_back(std::make_unique<CBlazeParticleEmitterPrototype>(this, nullptr));
        m_prototypes.back()->Read(archive, m_version, 0);
        // Emitters are made by their names, passed as C strings: a name
        // holding a zero byte could never be passed whole. An empty one can:
        // it is handed out as null, and null finds it.
        const std::string& name = m_prototypes.back()->m_name;
        if (name.find('\0') != std::string::npos)
            refuse("The name of emitter '%s...' holds a zero byte", name.c_str());
    }

    // A shape that no visited layer of any prototype points at loses its frames; each shape is
    // checked against every layer.
    if ((m_pLibrary->GetFlags() & kLibraryKeepUnusedShapes) == 0) {
        for (const auto& shape : m_shapes) {
            bool used = false;
            for (const auto& prototype : m_prototypes)
                prototype->VisitLayers([&](const CBlazeParticleLayer& layer) {
                    used = used || layer.m_pShape == shape.get();
                });
            if (!used)
                shape->DropFrames();
        }
    }
    if (m_pLibrary->GetDevice() != nullptr)
        m_meshes.CreateVertexBuffers(*m_pLibrary->GetDevice());

    // Thirteen dwords end the file; they are read and not kept.
    for (int i = 0; i < 13; ++i)
        archive.ReadDword();
}

CBlazeParticleShape* CBlazeFile::FindShape(int id)
{
    for (const auto& shape : m_shapes) {
        if (shape->m_id == id)
            return shape.get();
    }
    return nullptr;
}

void CBlazeFile::CreateTextures()
{
    for (const auto& shape : m_shapes)
        shape->CreateTextures();
    if (m_pLibrary->GetDevice() != nullptr)
        m_meshes.CreateBitmaps(*m_pLibrary->GetDevice());
}

void CBlazeFile::ReleaseTextures()
{
    for (const auto& shape : m_shapes)
        shape->ReleaseTextures();
}

std::unique_ptr<IBlazeParticleEmitter> CBlazeFile::CreateEmitter(const char* name)
{
    auto* prototype = static_cast<CBlazeParticleEmitterPrototype*>(FindEmitter(name));
    // A null name looks for the emitter whose name is empty; finding none throws.
    if (prototype == nullptr)
        refuse("Unable to find Blaze emitter '%s'", name != nullptr ? name : "");
    return std::unique_ptr<IBlazeParticleEmitter>(CBlazeParticleEmitter::Make(*prototype, nullptr));
}

void CBlazeFile::RecycleEmitter(std::unique_ptr<IBlazeParticleEmitter> emitter)
{
    // Every emitter of the kit is a CBlazeParticleEmitter; only a top-level
    // one of this file has its prototype here.
    auto* own = static_cast<CBlazeParticleEmitter*>(emitter.get());
    // An emitter from another file, or one with a parent layer, is not recycled; returning here
    // lets the unique_ptr delete it.
    if (own == nullptr || own->GetPrototype().m_pFile != this ||
        own->GetPrototype().m_pParentLayer != nullptr)
        return;
    CBlazeParticleEmitter::Recycle(static_cast<CBlazeParticleEmitter*>(emitter.release()));
}

IBlazeParticleEmitterPrototype* CBlazeFile::FindEmitter(const char* name)
{
    const std::string_view wanted = name != nullptr ? name : "";
    for (const auto& prototype : m_prototypes) {
        if (prototype->m_name == wanted)
            return prototype.get();
    }
    return nullptr;
}

IBlazeParticleEmitterPrototype* CBlazeFile::GetEmitter(int index)
{
    if (index < 0 || size_t(index) >= m_prototypes.size())
        return nullptr;
    return m_prototypes[size_t(index)].get();
}

void CBlazeFile::RestoreTextures()
{
    for (const auto& shape : m_shapes) {
        for (CBlazeParticleShapeFrame& frame : shape->m_frames) {
            // Only owned textures are restored; atlas textures belong to their bitmaps files.
            if (frame.m_texture != nullptr)
                frame.m_texture->Restore();
        }
    }
}

int CBlazeFile::RenderEmitters(IBlazeParticleEmitter* const* emitters, int count)
{
    // Each emitter draws its own layers: a quad is only ever filled by the
    // layer its particle belongs to. Equal textures and blending still share
    // one draw through the library's staging.
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        // Null entries are skipped, and a count of zero or less draws nothing and returns 0.
        if (emitters[i] != nullptr)
            drawn += emitters[i]->Render();
    }
    return drawn;
}

void CBlazeFile::GetTextureMemory(int* a, int* b)
{
    for (const auto& shape : m_shapes) {
        for (CBlazeParticleShapeFrame& frame : shape->m_frames) {
            // The same two pointers go to every owned texture in turn; atlas textures are not
            // counted here.
            if (frame.m_texture != nullptr)
                frame.m_texture->GetMemoryUsage(a, b);
        }
    }
}

} // namespace BlazeParticles
