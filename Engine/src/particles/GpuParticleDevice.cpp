// The kit's device over the engine's GPU layer (standing in for the device
// the kit was written for): A8R8G8B8 textures, a dynamic vertex buffer, one
// static quad index buffer, blend states by the kit's table. Every state
// change and draw first lets the sprite renderer flush its queue, so sprites
// and particles reach the screen in the order they were issued.
#include "GpuDevice.h"
#include "blazeparticles/BlazeGpuDevice.h"

#include <cstring>

namespace BlazeParticles
{

namespace gpu = Engine::platform::gpu;

namespace
{

// Holds a GPU texture for the kit. SetTexture casts the kit's texture pointer back to this type to
// reach the GPU texture, so every texture given to SetTexture must come from CreateTexture.
class CTexture_D3D8 : public BlazeGraphics::ITexture
{
  public:
    explicit CTexture_D3D8(std::unique_ptr<gpu::iTexture> texture) : m_texture(std::move(texture))
    {
    }
    gpu::iTexture* Get() const { return m_texture.get(); }

  private:
    std::unique_ptr<gpu::iTexture> m_texture;
};

// Keeps the kit's format flags and the vertex stride beside the GPU buffer, because RenderQuads2
// reads both back when it binds the buffer and sets the vertex format.
class CVertexBuffer_D3D8 : public BlazeGraphics::IVertexBuffer2
{
  public:
    CVertexBuffer_D3D8(std::unique_ptr<gpu::iVertexBuffer> buffer, unsigned flags, int vertexSize)
        : m_buffer(std::move(buffer)), m_flags(flags), m_vertexSize(vertexSize)
    {
    }
    int SetData(const void* data, int offset, int bytes, int) override
    {
        // Rejects negative offsets and empty writes. The end is summed in 64 bits so it cannot
        // wrap: offset 0x7fffff00 plus 0x200 bytes gives 0x80000100, which still exceeds the
        // buffer size.
        if (offset < 0 || bytes <= 0 || uint64_t(offset) + uint64_t(bytes) > m_buffer->size())
            return gpu::kErrInvalidCall;
        void* target = nullptr;
        const gpu::tResult result = m_buffer->lock(uint32_t(offset), uint32_t(bytes), &target);
        // A failed lock's code is returned unchanged, and nothing is copied.
        if (result < 0)
            return result;
        std::memcpy(target, data, size_t(bytes));
        return m_buffer->unlock();
    }
    uint8_t* BeginWrite() override
    {
        void* target = nullptr;
        // Locks the whole buffer (offset 0, length 0) for direct writes. A second BeginWrite
        // before EndWrite gets null, as does a failed lock, so the two calls must alternate.
        if (m_writing || m_buffer->lock(0, 0, &target) < 0)
            return nullptr;
        m_writing = true;
        return static_cast<uint8_t*>(target);
    }
    int EndWrite(int bytes) override
    {
        // The byte count is only checked against the buffer size. Without an open write the call
        // fails and does not unlock.
        if (!m_writing || bytes < 0 || uint64_t(bytes) > m_buffer->size())
            return gpu::kErrInvalidCall;
        m_writing = false;
        return m_buffer->unlock();
    }
    gpu::iVertexBuffer* Get() const { return m_buffer.get(); }
    unsigned GetFlags() const { return m_flags; }
    int GetVertexSize() const { return m_vertexSize; }

  private:
    std::unique_ptr<gpu::iVertexBuffer> m_buffer;
    unsigned m_flags;
    int m_vertexSize;
    // True from a successful BeginWrite until its EndWrite.
    bool m_writing = false;
};

class CIndexBuffer_D3D8 : public BlazeGraphics::IIndexBuffer
{
  public:
    explicit CIndexBuffer_D3D8(std::unique_ptr<gpu::iIndexBuffer> buffer)
        : m_buffer(std::move(buffer))
    {
    }
    int Lock() override
    {
        void* data = nullptr;
        const gpu::tResult result = m_buffer->lock(0, 0, &data);
        // After a failed lock GetData gives null until the next successful Lock.
        m_data = result < 0 ? nullptr : static_cast<uint16_t*>(data);
        return result;
    }
    int Unlock() override
    {
        // Cleared before unlocking so GetData never hands out memory that is no longer locked.
        m_data = nullptr;
        return m_buffer->unlock();
    }
    uint16_t* GetData() override { return m_data; }
    gpu::iIndexBuffer* Get() const { return m_buffer.get(); }

  private:
    std::unique_ptr<gpu::iIndexBuffer> m_buffer;
    uint16_t* m_data = nullptr;
};

// Pre-transformed position wins over plain xyz. The highest texture-set flag present gives the
// count, so Tex1 together with Tex2 yields 2 sets, shifted into the format's count field.
uint32_t fvfOf(unsigned flags)
{
    uint32_t fvf = 0;
    if ((flags & BlazeGraphics::kVertexXyzRhw) != 0)
        fvf |= gpu::kFvfXyzRhw;
    else if ((flags & BlazeGraphics::kVertexXyz) != 0)
        fvf |= gpu::kFvfXyz;
    if ((flags & BlazeGraphics::kVertexDiffuse) != 0)
        fvf |= gpu::kFvfDiffuse;
    uint32_t sets = 0;
    if ((flags & BlazeGraphics::kVertexTex4) != 0)
        sets = 4;
    else if ((flags & BlazeGraphics::kVertexTex3) != 0)
        sets = 3;
    else if ((flags & BlazeGraphics::kVertexTex2) != 0)
        sets = 2;
    else if ((flags & BlazeGraphics::kVertexTex1) != 0)
        sets = 1;
    return fvf | sets << gpu::kFvfTexCountShift;
}

bool blendOf(int value, uint32_t& out)
{
    // The kit's blend numbers 0 to 8 index this table in order.
    static const uint32_t table[] = {
        gpu::kBlendZero,         gpu::kBlendOne,          gpu::kBlendDestColor,
        gpu::kBlendInvDestColor, gpu::kBlendSrcAlpha,     gpu::kBlendInvSrcAlpha,
        gpu::kBlendDestAlpha,    gpu::kBlendInvDestAlpha, gpu::kBlendSrcAlphaSat};
    // Out-of-range values return false and leave out untouched.
    if (value < 0 || value >= int(std::size(table)))
        return false;
    out = table[value];
    return true;
}

class CGraphicsDevice_D3D8 : public BlazeGraphics::IDevice
{
  public:
    CGraphicsDevice_D3D8(gpu::iDevice& device, IRendererLink* link, int quadCapacity)
        : m_device(device), m_link(link), m_quadCapacity(quadCapacity)
    {
        // The index buffer is filled once with two triangles per quad: quad i uses vertices 4i to
        // 4i+3 as (0, 2, 3) and (0, 1, 2), so quad 2 gets 8, 10, 11, 8, 9, 10. Any failure to
        // create or lock it throws, so a constructed device always holds the filled buffer.
        const int result = CreateIndexBuffer(m_quads, 6 * quadCapacity);
        if (result < 0 || m_quads == nullptr || m_quads->Lock() < 0)
            throw BlazeGraphics::CBlazeGraphicsException("Can't create quad index buffer", result);
        uint16_t* indices = m_quads->GetData();
        for (int i = 0; i < quadCapacity; ++i) {
            const auto base = uint16_t(4 * i);
            const uint16_t quad[6] = {base, uint16_t(base + 2), uint16_t(base + 3),
                                      base, uint16_t(base + 1), uint16_t(base + 2)};
            std::memcpy(indices + 6 * i, quad, sizeof quad);
        }
        m_quads->Unlock();
    }

    int SetRenderState(int state, int value) override
    {
        // Only alpha blending is acted on; any other state is ignored but still reports success.
        if (state == BlazeGraphics::kRenderStateAlphaBlend) {
            FlushSprites();
            SetState(gpu::kRsAlphaBlendEnable, value != 0 ? 1 : 0);
        }
        return 0;
    }

    int SetBlendFunc(int source, int destination) override
    {
        uint32_t src, dst;
        // An unknown blend value returns 0 without flushing sprites or changing any state.
        if (!blendOf(source, src) || !blendOf(destination, dst))
            return 0;
        FlushSprites();
        SetState(gpu::kRsSrcBlend, src);
        SetState(gpu::kRsDestBlend, dst);
        return 0;
    }

    int CreateVertexBuffer2(std::unique_ptr<BlazeGraphics::IVertexBuffer2>& out, int vertexCount,
                            int vertexSize, unsigned formatFlags, int) override
    {
        // Caps a buffer at 64 MiB. The product is taken in 64 bits, so it cannot overflow before
        // the check, and a passing size fits the 32-bit size argument.
        if (vertexCount <= 0 || vertexSize <= 0 ||
            int64_t(vertexCount) * vertexSize > int64_t(64) * 1024 * 1024)
            return gpu::kErrInvalidCall;
        std::unique_ptr<gpu::iVertexBuffer> buffer;
        const gpu::tResult result = m_device.createVertexBuffer(uint32_t(vertexCount * vertexSize),
                                                                fvfOf(formatFlags), true, buffer);
        if (result < 0)
            return result;
        out = std::make_unique<CVertexBuffer_D3D8>(std::move(buffer), formatFlags, vertexSize);
        return 0;
    }

    // Two bytes per 16-bit index.
    int CreateIndexBuffer(std::unique_ptr<BlazeGraphics::IIndexBuffer>& out,
                          int indexCount) override
    {
        // At most six indices for each of 65536 quads; each index takes two bytes.
        if (indexCount <= 0 || indexCount > 65536 * 6)
            return gpu::kErrInvalidCall;
        std::unique_ptr<gpu::iIndexBuffer> buffer;
        const gpu::tResult result =
            m_device.createIndexBuffer(uint32_t(indexCount) * 2, false, buffer);
        if (result < 0)
            return result;
        out = std::make_unique<CIndexBuffer_D3D8>(std::move(buffer));
        return 0;
    }

    int CreateTexture(std::unique_ptr<BlazeGraphics::ITexture>& out,
                      const BlazeGraphics::CBitmap& bitmap, unsigned) override
    {
        if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || bitmap.GetPixels() == nullptr)
            return gpu::kErrInvalidCall;
        std::unique_ptr<gpu::iTexture> texture;
        gpu::tResult result =
            m_device.createTexture(uint32_t(bitmap.GetWidth()), uint32_t(bitmap.GetHeight()),
                                   gpu::kFormatA8R8G8B8, texture);
        if (result < 0)
            return result;
        gpu::sLockedRect locked;
        result = texture->lock(locked, false);
        // On a failed lock the new texture is destroyed with its unique_ptr and the error is
        // returned.
        if (result < 0)
            return result;
        // Copied row by row because the locked pitch may exceed width times 4. The bitmap's pixels
        // are read as tightly packed 4-byte pixels.
        const size_t rowBytes = size_t(bitmap.GetWidth()) * 4;
        const auto* source = static_cast<const uint8_t*>(bitmap.GetPixels());
        auto* target = static_cast<uint8_t*>(locked.bits);
        for (int row = 0; row < bitmap.GetHeight(); ++row)
            std::memcpy(target + size_t(row) * size_t(locked.pitch), source + row * rowBytes,
                        rowBytes);
        texture->unlock();
        out = std::make_unique<CTexture_D3D8>(std::move(texture));
        return 0;
    }

    int CreateBitmap(std::unique_ptr<BlazeGraphics::CBitmap>& out, const void* pixels, int width,
                     int height, int flag) override
    {
        out = std::make_unique<BlazeGraphics::CBitmap>(pixels, width, height, flag);
        return 0;
    }

    // World matrices are accepted and dropped, so mesh matrices sent by emitters have no effect
    // here.
    int SetWorldMatrix(const float*) override { return 0; }

    int SetTexture(int stage, BlazeGraphics::ITexture* texture) override
    {
        FlushSprites();
        auto* ours = static_cast<CTexture_D3D8*>(texture);
        // Only the stage's low bit is used, so stage 2 binds stage 0 and stage 3 binds stage 1. A
        // null texture unbinds the stage.
        m_device.setTexture(uint32_t(stage & 1), ours != nullptr ? ours->Get() : nullptr);
        return 0;
    }

    int RenderQuads2(BlazeGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount,
                     int) override
    {
        // Drawing nothing, or drawing without a buffer, is not an error.
        if (quadCount <= 0 || buffer == nullptr)
            return 0;
        // More quads than the shared index buffer was built for are refused.
        if (firstQuad < 0 || quadCount > m_quadCapacity)
            return gpu::kErrInvalidCall;
        FlushSprites();
        auto* vertices = static_cast<CVertexBuffer_D3D8*>(buffer);
        m_device.setStreamSource(vertices->Get(), uint32_t(vertices->GetVertexSize()));
        const uint32_t fvf = fvfOf(vertices->GetFlags());
        m_device.setVertexFormat(fvf);
        if (m_link != nullptr)
            m_link->VertexFormatChanged(fvf);
        auto* quads = static_cast<CIndexBuffer_D3D8*>(m_quads.get());
        // Setting the base vertex to 4 times firstQuad reuses the same index pattern for later
        // quads: with firstQuad 3, index 0 reads vertex 12.
        m_device.setIndices(quads->Get(), uint32_t(4 * firstQuad));
        // Each quad is 4 vertices and 2 triangles.
        m_device.drawIndexedPrimitive(gpu::kPrimTriangleList, 0, uint32_t(4 * quadCount), 0,
                                      uint32_t(2 * quadCount));
        return 0;
    }

    // Format 0 makes emitters pack blue into the lowest byte of each vertex colour.
    int GetColorFormat() override { return 0; }

  private:
    void FlushSprites()
    {
        // Without a renderer link there is no sprite queue to flush.
        if (m_link != nullptr)
            m_link->FlushSprites();
    }
    // Every layer sets its blending, mostly the one already set: a state the
    // device holds is not sent again.
    void SetState(uint32_t state, uint32_t value)
    {
        // Reading the state first means repeating a blend setting sends nothing to the GPU.
        if (m_device.getRenderState(state) != value)
            m_device.setRenderState(state, value);
    }

    gpu::iDevice& m_device;
    IRendererLink* m_link;
    // Quads covered by the index buffer; RenderQuads2 checks quadCount against it.
    int m_quadCapacity;
    // The shared quad index buffer built in the constructor.
    std::unique_ptr<BlazeGraphics::IIndexBuffer> m_quads;
};

} // namespace

std::unique_ptr<BlazeGraphics::IDevice> CreateGraphicsDevice(gpu::iDevice& device,
                                                             IRendererLink* link, int quadCapacity)
{
    // Capped at 16384 quads so the highest vertex index, 4 × 16384 − 1 = 65535, fits a 16-bit
    // index. Out-of-range values throw the same exception that a failed index buffer would.
    if (quadCapacity <= 0 || quadCapacity > 16384)
        throw BlazeGraphics::CBlazeGraphicsException("Can't create quad index buffer",
                                                     gpu::kErrInvalidCall);
    return std::make_unique<CGraphicsDevice_D3D8>(device, link, quadCapacity);
}

} // namespace BlazeParticles
