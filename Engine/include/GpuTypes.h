// The numbers the game's drawing code speaks: render states, texture-stage
// states, blend factors, comparisons, stencil operations, primitive types,
// pixel and vertex formats. They keep the values of the device interface the
// game was written against, so code above this layer reads like the calls it
// makes; each backend translates them at its own border.
#pragma once

#include <cstdint>

namespace Engine::platform::gpu
{

// Results: 0 is success, negative values are failures.
using tResult = int32_t;
constexpr tResult kOk = 0;
constexpr tResult kErrInvalidCall = -2005530516;
constexpr tResult kErrOutOfVideoMemory = -2005532292;
constexpr tResult kErrDeviceLost = -2005530520;
constexpr tResult kErrDeviceNotReset = -2005530519;
constexpr tResult kErrNotAvailable = -2005530518;

enum eRenderState : uint32_t {
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsDitherEnable = 26,
    kRsAlphaBlendEnable = 27,
    kRsStencilEnable = 52,
    kRsStencilFail = 53,
    kRsStencilZFail = 54,
    kRsStencilPass = 55,
    kRsStencilFunc = 56,
    kRsStencilRef = 57,
    kRsStencilMask = 58,
    kRsStencilWriteMask = 59,
    kRsTextureFactor = 60,
    kRsLighting = 137,
    kRsAmbient = 139,
    kRsVertexBlend = 151,
    kRsIndexedVertexBlendEnable = 167,
    kRsColorWriteEnable = 168,
    kRsBlendOp = 171,
};
// Both quad batchers (the engine's cGraphics::drawQuad and the game's
// gfxRenderer) index four vertices per quad with 16-bit indices, which reach
// 65536 vertices: no batch of either holds more quads than this.
constexpr uint32_t kMaxQuadsPerBatch = 16384;

constexpr uint32_t kRenderStateCount = 256;

enum eTextureStageState : uint32_t {
    kTssColorOp = 1,
    kTssColorArg1 = 2,
    kTssColorArg2 = 3,
    kTssAlphaOp = 4,
    kTssAlphaArg1 = 5,
    kTssAlphaArg2 = 6,
    kTssTexCoordIndex = 11,
    kTssAddressU = 13,
    kTssAddressV = 14,
    kTssMagFilter = 16,
    kTssMinFilter = 17,
    kTssMipFilter = 18,
};
constexpr uint32_t kTextureStageStateCount = 32;
constexpr uint32_t kStageCount = 2;

enum eTextureOp : uint32_t {
    kTopDisable = 1,
    kTopSelectArg1 = 2,
    kTopSelectArg2 = 3,
    kTopModulate = 4,
    kTopModulate2x = 5,
    kTopModulate4x = 6,
    kTopAdd = 7,
    kTopAddSigned = 8,
    kTopSubtract = 10,
};

enum eTextureArg : uint32_t {
    kTaDiffuse = 0,
    kTaCurrent = 1,
    kTaTexture = 2,
    kTaTFactor = 3,
    kTaSelectMask = 0x0F,
    kTaComplement = 0x10,
    kTaAlphaReplicate = 0x20,
};

enum eTextureAddress : uint32_t {
    kTaddressWrap = 1,
    kTaddressMirror = 2,
    kTaddressClamp = 3,
    kTaddressBorder = 4
};
enum eTextureFilter : uint32_t {
    kFilterNone = 0,
    kFilterPoint = 1,
    kFilterLinear = 2,
    kFilterAnisotropic = 3
};

enum eBlend : uint32_t {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
    kBlendSrcAlphaSat = 11,
    kBlendBothSrcAlpha = 12,
    kBlendBothInvSrcAlpha = 13,
};

enum eBlendOp : uint32_t {
    kBlendOpAdd = 1,
    kBlendOpSubtract = 2,
    kBlendOpRevSubtract = 3,
    kBlendOpMin = 4,
    kBlendOpMax = 5
};

enum eCompare : uint32_t {
    kCmpNever = 1,
    kCmpLess = 2,
    kCmpEqual = 3,
    kCmpLessEqual = 4,
    kCmpGreater = 5,
    kCmpNotEqual = 6,
    kCmpGreaterEqual = 7,
    kCmpAlways = 8,
};

enum eStencilOp : uint32_t {
    kStencilKeep = 1,
    kStencilZero = 2,
    kStencilReplace = 3,
    kStencilIncrSat = 4,
    kStencilDecrSat = 5,
    kStencilInvert = 6,
    kStencilIncr = 7,
    kStencilDecr = 8,
};

enum eCull : uint32_t { kCullNone = 1, kCullCw = 2, kCullCcw = 3 };
enum eFill : uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };

enum eColorWrite : uint32_t {
    kWriteRed = 1,
    kWriteGreen = 2,
    kWriteBlue = 4,
    kWriteAlpha = 8,
    kWriteAll = 15
};

enum ePrimitive : uint32_t {
    kPrimPointList = 1,
    kPrimLineList = 2,
    kPrimLineStrip = 3,
    kPrimTriangleList = 4,
    kPrimTriangleStrip = 5,
    kPrimTriangleFan = 6,
};

// The world matrix is also world matrix 0 of the blend palette: world matrix
// n is kTransformWorld + n.
enum eTransform : uint32_t { kTransformView = 2, kTransformProjection = 3, kTransformWorld = 256 };
constexpr uint32_t kWorldMatrixCount = 256;
constexpr uint32_t worldMatrix(uint32_t n)
{
    return kTransformWorld + n;
}

// Values of kRsVertexBlend: how many weights each vertex carries.
enum eVertexBlend : uint32_t {
    kVertexBlendDisable = 0,
    kVertexBlend1Weights = 1,
    kVertexBlend2Weights = 2,
    kVertexBlend3Weights = 3,
    kVertexBlendTweening = 255,
    kVertexBlend0Weights = 256,
};

enum eLightType : uint32_t { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };
// Lights that light one draw at once; further enabled lights are left out.
constexpr uint32_t kMaxActiveLights = 8;

// Vertex-shader constant registers.
constexpr uint32_t kVertexShaderConstants = 96;

enum eFormat : uint32_t {
    kFormatUnknown = 0,
    kFormatA8R8G8B8 = 21,
    kFormatX8R8G8B8 = 22,
    kFormatR5G6B5 = 23,
    kFormatA1R5G5B5 = 25,
    kFormatA4R4G4B4 = 26,
    kFormatD15S1 = 73,
    kFormatD24S8 = 75,
    kFormatIndex16 = 101,
};

enum eClearFlags : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

// Flexible vertex format bits.
enum eVertexFormat : uint32_t {
    kFvfXyz = 0x002,
    kFvfXyzRhw = 0x004,
    kFvfXyzB1 = 0x006,
    kFvfXyzB2 = 0x008,
    kFvfXyzB3 = 0x00A,
    kFvfXyzB4 = 0x00C,
    kFvfXyzB5 = 0x00E,
    kFvfPositionMask = 0x00E,
    kFvfNormal = 0x010,
    kFvfPSize = 0x020,
    kFvfDiffuse = 0x040,
    kFvfSpecular = 0x080,
    kFvfTexCountMask = 0xF00,
    kFvfTexCountShift = 8,
    kFvfTex1 = 0x100,
    kFvfLastBetaUbyte4 = 0x1000,
};

// The quad vertex of every two-dimensional drawable: position, colour, one UV.
constexpr uint32_t kFvfQuad = kFvfXyz | kFvfDiffuse | kFvfTex1;

// Bytes per pixel of a texture format; 0 for formats textures are never made in.
inline uint32_t bytesPerPixel(uint32_t format)
{
    switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
        return 4;
    case kFormatR5G6B5:
    case kFormatA1R5G5B5:
    case kFormatA4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

// Vertices a draw of primitiveCount primitives of this type consumes.
inline uint32_t verticesForPrimitives(uint32_t type, uint32_t primitiveCount)
{
    switch (type) {
    case kPrimPointList:
        return primitiveCount;
    case kPrimLineList:
        return primitiveCount * 2;
    case kPrimLineStrip:
        return primitiveCount == 0 ? 0 : primitiveCount + 1;
    case kPrimTriangleList:
        return primitiveCount * 3;
    case kPrimTriangleStrip:
    case kPrimTriangleFan:
        return primitiveCount == 0 ? 0 : primitiveCount + 2;
    default:
        return 0;
    }
}

struct sPresentParameters {
    uint32_t width = 0;
    uint32_t height = 0;
    bool windowed = true;
    // Wait for the display's refresh when presenting.
    bool vsync = true;
};

struct sLockedRect {
    void* bits = nullptr;
    // Bytes from one row to the next.
    int32_t pitch = 0;
};

} // namespace Engine::platform::gpu
