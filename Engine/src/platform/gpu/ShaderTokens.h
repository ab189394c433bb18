// The binary form of the vertex shaders the game's content carries: version
// 1.1 vertex-shader functions and the vertex declarations that feed them, as
// streams of little-endian 32-bit tokens. The device translates them at
// creation; the shader assembler (tools/vshasm) writes them. Header only and
// free of the engine, so the tool can share it.
#pragma once

#include <cstdint>

namespace Engine::platform::gpu::shader
{

// Function stream: a version token, instructions, an end token.
constexpr uint32_t kVersionTag = 0xFFFE0000u;
constexpr uint32_t versionToken(uint32_t major, uint32_t minor)
{
    return kVersionTag | (major << 8) | minor;
}
constexpr uint32_t kEndToken = 0x0000FFFFu;
// A comment: the low 16 bits are this opcode, bits 16-30 the number of
// tokens of text that follow.
constexpr uint32_t kOpComment = 0xFFFE;
constexpr uint32_t kCommentSizeShift = 16;
constexpr uint32_t kCommentSizeMask = 0x7FFF0000u;

// Instruction token: the opcode in the low 16 bits; bit 31 clear.
constexpr uint32_t kOpcodeMask = 0x0000FFFFu;
enum eOpcode : uint32_t {
    kOpNop = 0,
    kOpMov = 1,
    kOpAdd = 2,
    kOpSub = 3,
    kOpMad = 4,
    kOpMul = 5,
    kOpRcp = 6,
    kOpRsq = 7,
    kOpDp3 = 8,
    kOpDp4 = 9,
    kOpMin = 10,
    kOpMax = 11,
    kOpSlt = 12,
    kOpSge = 13,
    kOpExp = 14,
    kOpLog = 15,
    kOpLit = 16,
    kOpDst = 17,
    kOpLrp = 18,
    kOpFrc = 19,
    kOpM4x4 = 20,
    kOpM4x3 = 21,
    kOpM3x4 = 22,
    kOpM3x3 = 23,
    kOpM3x2 = 24,
    kOpExpp = 78,
    kOpLogp = 79,
};

// Parameter tokens (destination and sources) have bit 31 set.
constexpr uint32_t kParameterBit = 0x80000000u;
constexpr uint32_t kRegisterNumberMask = 0x00001FFFu;
constexpr uint32_t kRegisterTypeShift = 28;
constexpr uint32_t kRegisterTypeMask = 0x70000000u;
enum eRegisterType : uint32_t {
    kRegTemp = 0,
    kRegInput = 1,
    kRegConst = 2,
    kRegAddress = 3,
    kRegRasterOut = 4,
    kRegAttributeOut = 5,
    kRegTexCoordOut = 6,
};
// Register numbers of the raster outputs.
enum eRasterOut : uint32_t { kRasterPosition = 0, kRasterFog = 1, kRasterPointSize = 2 };

// Destination: write mask (bits 16-19: x, y, z, w), result modifier (20-23)
// and shift (24-27), which vertex shaders leave zero.
constexpr uint32_t kWriteMaskShift = 16;
constexpr uint32_t kWriteMaskAll = 0xFu << kWriteMaskShift;
constexpr uint32_t kResultModifierMask = 0x00F00000u;
constexpr uint32_t kResultShiftMask = 0x0F000000u;

// Source: swizzle (bits 16-23, two bits per component, x first), modifier
// (bits 24-27) and relative addressing through a0.x (bit 13).
constexpr uint32_t kSwizzleShift = 16;
constexpr uint32_t kSwizzleMask = 0x00FF0000u;
constexpr uint32_t kNoSwizzle = 0xE4u << kSwizzleShift;
constexpr uint32_t kSourceModifierShift = 24;
constexpr uint32_t kSourceModifierMask = 0x0F000000u;
enum eSourceModifier : uint32_t { kModNone = 0, kModNegate = 1 };
constexpr uint32_t kRelativeAddress = 1u << 13;

constexpr uint32_t registerToken(uint32_t type, uint32_t number)
{
    return kParameterBit | (type << kRegisterTypeShift) | (number & kRegisterNumberMask);
}

// Version 1.1 limits.
constexpr uint32_t kTempRegisters = 12;
constexpr uint32_t kInputRegisters = 16;
constexpr uint32_t kConstRegisters = 96;
constexpr uint32_t kColorOutputs = 2;
constexpr uint32_t kTexCoordOutputs = 8;
constexpr uint32_t kMaxInstructions = 128;

// Declaration stream: each token's type is in bits 29-31.
constexpr uint32_t kDeclTypeShift = 29;
enum eDeclToken : uint32_t {
    kDeclNop = 0,
    kDeclStream = 1,
    kDeclStreamData = 2,
    kDeclTessellator = 3,
    kDeclConstMem = 4,
    kDeclExtension = 5,
    kDeclEnd = 7,
};
constexpr uint32_t kDeclEndToken = 0xFFFFFFFFu;
constexpr uint32_t kDeclStreamNumberMask = 0xFu;
constexpr uint32_t kDeclTessellatorStreamBit = 1u << 28;
// Stream data: bit 28 set skips bytes, otherwise loads a register.
constexpr uint32_t kDeclSkipBit = 1u << 28;
constexpr uint32_t kDeclDataTypeShift = 16;
constexpr uint32_t kDeclDataTypeMask = 0xFu << kDeclDataTypeShift;
constexpr uint32_t kDeclRegisterMask = 0x1Fu;
constexpr uint32_t kDeclSkipCountShift = 16;
constexpr uint32_t kDeclSkipCountMask = 0xFu << kDeclSkipCountShift;
// Constant memory: the first register in bits 0-6, the count in bits 25-28,
// followed by four floats per register.
constexpr uint32_t kDeclConstAddressMask = 0x7Fu;
constexpr uint32_t kDeclConstCountShift = 25;
constexpr uint32_t kDeclConstCountMask = 0xFu << kDeclConstCountShift;
// Extension: the count of tokens that follow in bits 24-28.
constexpr uint32_t kDeclExtensionCountShift = 24;
constexpr uint32_t kDeclExtensionCountMask = 0x1Fu << kDeclExtensionCountShift;

enum eDeclDataType : uint32_t {
    kDeclFloat1 = 0,
    kDeclFloat2 = 1,
    kDeclFloat3 = 2,
    kDeclFloat4 = 3,
    kDeclColor = 4,
    kDeclUbyte4 = 5,
    kDeclShort2 = 6,
    kDeclShort4 = 7,
};

constexpr uint32_t declStream(uint32_t stream)
{
    return (kDeclStream << kDeclTypeShift) | (stream & kDeclStreamNumberMask);
}
constexpr uint32_t declRegister(uint32_t reg, uint32_t type)
{
    return (kDeclStreamData << kDeclTypeShift) | (type << kDeclDataTypeShift) |
           (reg & kDeclRegisterMask);
}
constexpr uint32_t declSkip(uint32_t dwords)
{
    return (kDeclStreamData << kDeclTypeShift) | kDeclSkipBit |
           ((dwords << kDeclSkipCountShift) & kDeclSkipCountMask);
}

// Bytes one element of a declared type takes in the vertex; 0 for none.
constexpr uint32_t declTypeSize(uint32_t type)
{
    switch (type) {
    case kDeclFloat1:
    case kDeclColor:
    case kDeclUbyte4:
    case kDeclShort2:
        return 4;
    case kDeclFloat2:
    case kDeclShort4:
        return 8;
    case kDeclFloat3:
        return 12;
    case kDeclFloat4:
        return 16;
    default:
        return 0;
    }
}

} // namespace Engine::platform::gpu::shader
