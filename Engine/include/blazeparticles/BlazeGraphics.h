// The abstract device the particle kit draws through: textures made from
// 32-bit bitmaps, one dynamic vertex buffer, one quad index buffer, blend
// states and quad draws. Results follow the device convention: 0 success,
// negative failure. CreateGraphicsDevice (BlazeGpuDevice.h) implements it over
// the engine's GPU layer; tests may implement it to record calls.
#pragma once

#include <cstdint>
#include <memory>

namespace BlazeParticles::BlazeGraphics
{

// Kit blend values (SetBlendFunc).
enum eBlendValue : int {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDestColor = 2,
    kBlendInvDestColor = 3,
    kBlendSrcAlpha = 4,
    kBlendInvSrcAlpha = 5,
    kBlendDestAlpha = 6,
    kBlendInvDestAlpha = 7,
    kBlendSrcAlphaSat = 8,
};

// Kit vertex format flags (CreateVertexBuffer2).
enum eVertexFlag : unsigned {
    kVertexXyz = 0x1,
    kVertexXyzRhw = 0x4,
    kVertexDiffuse = 0x8,
    kVertexTex1 = 0x10000,
    kVertexTex2 = 0x20000,
    kVertexTex3 = 0x40000,
    kVertexTex4 = 0x80000,
};
// Position, colour, one u, v pair (24 bytes) and the same with rhw (28 bytes).
constexpr unsigned kFormatXyzColorUv = 0x10009;
constexpr unsigned kFormatXyzRhwColorUv = 0x1000D;

// Render state 0 switches alpha blending.
constexpr int kRenderStateAlphaBlend = 0;

class IDeviceObject
{
  public:
    virtual ~IDeviceObject() = default;
    virtual int Invalidate() { return 0; }
    virtual int Restore() { return 0; }
};

class ITexture : public IDeviceObject
{
  public:
    virtual void GetMemoryUsage(int* /*a*/, int* /*b*/) {}
};

class IVertexBuffer2 : public IDeviceObject
{
  public:
    // flags bit 0: the caller discards what the buffer held.
    virtual int SetData(const void* data, int offset, int bytes, int flags) = 0;
    // Writing in place: the buffer's whole memory to fill, null where the
    // buffer cannot be written directly (then the caller keeps its own copy
    // and hands it to SetData). The memory stays where it is for the
    // buffer's life; EndWrite gives the buffer the first bytes written and
    // must come before the buffer is drawn.
    virtual uint8_t* BeginWrite() { return nullptr; }
    virtual int EndWrite(int /*bytes*/) { return 0; }
};

class IIndexBuffer : public IDeviceObject
{
  public:
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    // The locked 16-bit indices; null while unlocked.
    virtual uint16_t* GetData() = 0;
};

// Pixels handed to the device: 4 bytes a pixel in the order blue, green, red,
// alpha, rows top first. The bitmap does not own its pixels.
class CBitmap
{
  public:
    CBitmap(const void* pixels, int width, int height, int flag)
        : m_pixels(pixels), m_width(width), m_height(height), m_flag(flag)
    {
    }
    virtual ~CBitmap() = default;
    const void* GetPixels() const { return m_pixels; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

  private:
    const void* m_pixels;
    int m_width;
    int m_height;
    int m_flag;
};

class IDevice
{
  public:
    virtual ~IDevice() = default;
    virtual int SetRenderState(int state, int value) = 0;
    // Unknown blend values change nothing.
    virtual int SetBlendFunc(int source, int destination) = 0;
    virtual int CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, int vertexCount,
                                    int vertexSize, unsigned formatFlags, int spare) = 0;
    // A buffer of indexCount 16-bit indices.
    virtual int CreateIndexBuffer(std::unique_ptr<IIndexBuffer>& out, int indexCount) = 0;
    virtual int CreateTexture(std::unique_ptr<ITexture>& out, const CBitmap& bitmap,
                              unsigned flags) = 0;
    virtual int CreateBitmap(std::unique_ptr<CBitmap>& out, const void* pixels, int width,
                             int height, int flag) = 0;
    virtual int SetWorldMatrix(const float* matrix3x4) = 0;
    virtual int SetTexture(int stage, ITexture* texture) = 0;
    virtual int RenderQuads2(IVertexBuffer2* buffer, int firstQuad, int quadCount, int flags) = 0;
    // 0: vertex colours hold alpha, red, green, blue from the high byte to the
    // low; otherwise alpha, blue, green, red.
    virtual int GetColorFormat() = 0;
};

} // namespace BlazeParticles::BlazeGraphics
