/*
 * Creates particle libraries, loads effect files from streams or paths, and draws staged particle
 * quads. A count of live libraries frees the shared particle pools and child lists only when the
 * last one is destroyed. InitGraphics makes the vertex buffer and the place quads are staged in.
 * DrawStaged uploads the m_pending staged vertices and draws them as quads, and DoneGraphics
 * releases the buffer again.
 */
#include "particles/ParticleLibrary.h"

#include "particles/BlazeFile.h"
#include "particles/Emitter.h"
#include "particles/EmitterPool.h"
#include "particles/KitArchive.h"
#include "particles/KitFile.h"
#include "particles/KitLog.h"
#include "particles/KitMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace BlazeParticles
{

namespace
{

// Libraries constructed minus libraries destroyed.
int liveLibraries = 0;
// Effect files larger than this are refused unread.
constexpr size_t kMaxBlazeFileBytes = 64 * 1024 * 1024;

// snprintf cuts the result to fit 600 bytes.
std::string formatText(const char* format, const char* text)
{
    char message[600];
    std::snprintf(message, sizeof message, format, text);
    return message;
}

} // namespace

std::unique_ptr<IBlazeParticleLibrary> CreateParticleLibrary(unsigned version, unsigned flags)
{
    if (version != kBlazeSdkVersion) {
        char message[200];
        // The caller's version is shown byte by byte: 0x010203 prints as 1.2.3.
        std::snprintf(message, sizeof message,
                      "Incompatible Blaze.dll and SDK version (DLL = %d.%d.%d, SDK = %d.%d.%d)",
                      int(version >> 16), int((version >> 8) & 0xFF), int(version & 0xFF), 1, 1,
                      15);
        throw CBlazeException(message);
    }
    return std::make_unique<CBlazeParticleLibrary>(flags);
}

CBlazeParticleLibrary::CBlazeParticleLibrary(unsigned flags) : m_flags(flags)
{
    ++liveLibraries;
}

CBlazeParticleLibrary::~CBlazeParticleLibrary()
{
    DoneGraphics();
    if (--liveLibraries == 0) {
        ReleaseParticlePool();
        ReleaseChildLists();
    }
}

std::unique_ptr<IBlazeFile> CBlazeParticleLibrary::LoadFromFile(Kit::CAbstractFile& source,
                                                                bool exactSize, const char* name)
{
    auto file = std::make_unique<CBlazeFile>(this);
    try {
        // Kit errors are logged with the name and rethrown as CBlazeException, and library errors
        // are logged and rethrown unchanged, so callers see only CBlazeException.
        Kit::CArchive archive(source);
        file->Read(archive);
        // Only a file read by path must end exactly where the effect data ends.
        if (exactSize && archive.GetRemaining() != 0)
            throw CBlazeException(formatText("Invalid or corrupted .blaze file '%s'", name));
    } catch (const Kit::CException& error) {
        Kit::GetLog().Printf("(EE) Effect file '%s' refused: %s", name, error.what());
        throw CBlazeException(error.what());
    } catch (const CBlazeException& error) {
        Kit::GetLog().Printf("(EE) Effect file '%s' refused: %s", name, error.what());
        throw;
    }
    return file;
}

// A stream may hold more after the file: its bytes are taken up to its end
// and read as a memory file.
std::unique_ptr<IBlazeFile> CBlazeParticleLibrary::LoadBlazeFile(IBlazeFileIO& stream)
{
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (;;) {
        const int got = stream.Read(chunk, int(sizeof chunk));
        if (got <= 0)
            break;
        // The min keeps a stream that reports more than it was asked from reading past the chunk.
        bytes.insert(bytes.end(), chunk, chunk + std::min<size_t>(size_t(got), sizeof chunk));
        // Checked after each chunk, so up to 4096 bytes beyond the limit are read before the
        // stream is refused.
        if (bytes.size() > kMaxBlazeFileBytes)
            throw CBlazeException("Effect stream is too long");
    }
    // The memory file reads the vector in place; both live until this call returns.
    Kit::CMemoryFile memory(bytes.data(), int(bytes.size()));
    return LoadFromFile(memory, false, "stream");
}

std::unique_ptr<IBlazeFile> CBlazeParticleLibrary::LoadBlazeFile(const char* path)
{
    const std::string name = path != nullptr ? path : "";
    Kit::CFile file;
    bool opened = false;
    try {
        // Open can throw when the stream's length is invalid; this is logged and treated as not
        // opened.
        opened = file.Open(path);
    } catch (const Kit::CException& error) {
        Kit::GetLog().Printf("(EE) %s", error.what());
    }
    // An unopened file gets -1, so it fails the same test as one over 64 MB.
    const int length = opened ? file.GetLength() : -1;
    if (length < 0 || size_t(length) > kMaxBlazeFileBytes) {
        const std::string message = formatText("Unable to open .blaze file '%s'", name.c_str());
        Kit::GetLog().Printf("(EE) %s", message.c_str());
        throw CBlazeException(message);
    }
    return LoadFromFile(file, true, name.c_str());
}

void CBlazeParticleLibrary::InitGraphics(BlazeGraphics::IDevice* device,
                                         IBlazeBitmapsFileLoader* loader)
{
    // Releasing first lets InitGraphics be called again without leaking the old buffer.
    DoneGraphics();
    m_device = device;
    m_loader = loader;
    // Without a device there is no buffer, and DrawStaged discards whatever is staged.
    if (m_device == nullptr)
        return;
    const bool shortVertices = (m_flags & kLibraryShortVertices) != 0;
    // Four vertices for each of the m_capacity quads.
    const int result = m_device->CreateVertexBuffer2(
        m_buffer, m_capacity * 4, GetVertexSize(),
        shortVertices ? BlazeGraphics::kFormatXyzColorUv : BlazeGraphics::kFormatXyzRhwColorUv, 0);
    if (result < 0 || m_buffer == nullptr) {
        m_buffer.reset();
        throw BlazeGraphics::CBlazeGraphicsException("Can't particles vertex buffer", result);
    }
    // If the buffer lends its memory, quads are written into it directly. Otherwise a zeroed
    // staging copy of the same size is used and handed over with SetData at draw time.
    m_stage = m_buffer->BeginWrite();
    m_inPlace = m_stage != nullptr;
    if (!m_inPlace) {
        m_staging.assign(size_t(m_capacity) * 4 * size_t(GetVertexSize()), 0);
        m_stage = m_staging.data();
    }
    m_pending = 0;
    m_currentTexture = nullptr;
    m_cachedAdditive = false;
    m_cachedSourceAlpha = false;
}

void CBlazeParticleLibrary::DoneGraphics()
{
    // Memory still lent is returned with 0 bytes written before the buffer goes.
    if (m_inPlace && m_buffer != nullptr)
        m_buffer->EndWrite(0);
    m_inPlace = false;
    m_stage = nullptr;
    m_staging.clear();
    m_staging.shrink_to_fit();
    m_buffer.reset();
    m_pending = 0;
    m_currentTexture = nullptr;
}

// The staged quads are drawn with the texture and blending they were staged
// for, whatever the sprites drawn in between left set.
void CBlazeParticleLibrary::DrawStaged()
{
    if (m_pending <= 0 || m_buffer == nullptr || m_device == nullptr) {
        m_pending = 0;
        return;
    }
    // m_pending counts vertices: 8 pending at a vertex size of 24 make 192 bytes, drawn as 2
    // quads.
    const int bytes = m_pending * GetVertexSize();
    const int result =
        m_inPlace ? m_buffer->EndWrite(bytes) : m_buffer->SetData(m_stage, 0, bytes, 1);
    if (result < 0) {
        m_pending = 0;
        throw BlazeGraphics::CBlazeGraphicsException("Can't copy data to particles vertex buffer",
                                                     result);
    }
    m_device->SetRenderState(BlazeGraphics::kRenderStateAlphaBlend, 1);
    // The source factor is source alpha or one, and the destination factor is one when additive or
    // inverse source alpha otherwise.
    m_device->SetBlendFunc(
        m_cachedSourceAlpha ? BlazeGraphics::kBlendSrcAlpha : BlazeGraphics::kBlendOne,
        m_cachedAdditive ? BlazeGraphics::kBlendOne : BlazeGraphics::kBlendInvSrcAlpha);
    m_device->SetTexture(0, m_currentTexture);
    m_device->RenderQuads2(m_buffer.get(), 0, m_pending / 4, 0);
    m_pending = 0;
    // The next quads go where these were; a buffer that no longer lends
    // the same memory is filled by copy from then on.
    if (m_inPlace) {
        // The buffer is lent again so staging restarts at its start. If it lends other memory or
        // none, the code falls back to copying from then on.
        uint8_t* again = m_buffer->BeginWrite();
        if (again != m_stage) {
            if (again != nullptr)
                m_buffer->EndWrite(0);
            m_inPlace = false;
            m_staging.assign(size_t(m_capacity) * 4 * size_t(GetVertexSize()), 0);
            m_stage = m_staging.data();
        }
    }
}

void CBlazeParticleLibrary::Flush()
{
    DrawStaged();
    // Also forgets the texture the drawn quads used.
    m_currentTexture = nullptr;
}

} // namespace BlazeParticles
