// The tables that turn the game's state numbers into OpenGL enums: blend
// factors and operations, comparisons, stencil operations, primitive types,
// filters, address modes and texture upload formats.
#pragma once

#include "GpuTypes.h"

#include <GL/glcorearb.h>

namespace Engine::platform::gpu
{

struct sGlBlend {
    GLenum src;
    GLenum dst;
};

inline GLenum glBlendFactor(uint32_t blend)
{
    switch (blend) {
    case kBlendZero:
        return GL_ZERO;
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcColor:
        return GL_SRC_COLOR;
    case kBlendInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
        return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
        return GL_DST_COLOR;
    case kBlendInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// The two "both" factors set source and destination together and override
// whatever the destination factor says.
inline sGlBlend glBlendPair(uint32_t src, uint32_t dst)
{
    if (src == kBlendBothSrcAlpha)
        return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    if (src == kBlendBothInvSrcAlpha)
        return {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
    return {glBlendFactor(src), glBlendFactor(dst)};
}

inline GLenum glBlendOperation(uint32_t op)
{
    switch (op) {
    case kBlendOpSubtract:
        return GL_FUNC_SUBTRACT;
    case kBlendOpRevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case kBlendOpMin:
        return GL_MIN;
    case kBlendOpMax:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

inline GLenum glCompare(uint32_t cmp)
{
    switch (cmp) {
    case kCmpNever:
        return GL_NEVER;
    case kCmpLess:
        return GL_LESS;
    case kCmpEqual:
        return GL_EQUAL;
    case kCmpLessEqual:
        return GL_LEQUAL;
    case kCmpGreater:
        return GL_GREATER;
    case kCmpNotEqual:
        return GL_NOTEQUAL;
    case kCmpGreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

inline GLenum glStencilOperation(uint32_t op)
{
    switch (op) {
    case kStencilZero:
        return GL_ZERO;
    case kStencilReplace:
        return GL_REPLACE;
    case kStencilIncrSat:
        return GL_INCR;
    case kStencilDecrSat:
        return GL_DECR;
    case kStencilInvert:
        return GL_INVERT;
    case kStencilIncr:
        return GL_INCR_WRAP;
    case kStencilDecr:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

inline GLenum glPrimitive(uint32_t type)
{
    switch (type) {
    case kPrimPointList:
        return GL_POINTS;
    case kPrimLineList:
        return GL_LINES;
    case kPrimLineStrip:
        return GL_LINE_STRIP;
    case kPrimTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kPrimTriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Anisotropic filtering is not core in 3.3; linear is its closest core form.
inline GLint glFilter(uint32_t filter)
{
    return filter == kFilterLinear || filter == kFilterAnisotropic ? GL_LINEAR : GL_NEAREST;
}

inline GLint glAddress(uint32_t address)
{
    switch (address) {
    case kTaddressMirror:
        return GL_MIRRORED_REPEAT;
    case kTaddressClamp:
        return GL_CLAMP_TO_EDGE;
    case kTaddressBorder:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

struct sGlPixelFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

// Texel memory layouts of the texture formats: 32-bit texels are the bytes
// blue, green, red, alpha; 16-bit texels are little-endian packed values.
inline sGlPixelFormat glPixelFormat(uint32_t format)
{
    switch (format) {
    case kFormatR5G6B5:
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kFormatA4R4G4B4:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case kFormatA1R5G5B5:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    default:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    }
}

} // namespace Engine::platform::gpu
