// Vertex declarations and version 1.x vertex-shader functions to GLSL (see
// VertexShaderTranslator.h). Each instruction becomes one GLSL statement on
// vec4 registers; the scalar instructions take the w component of their
// swizzled source and replicate the result, as the instruction set defines.
#include "platform/gpu/VertexShaderTranslator.h"

#include "platform/gpu/ShaderTokens.h"

#include <cstring>
#include <sstream>

namespace Engine::platform::gpu
{

using namespace shader;

namespace
{

// What each instruction reads and writes.
struct sOpInfo {
    const char* name;
    // The count of source parameter tokens after the destination. instruction() reads exactly this
    // many, so every later token is decoded from the right place.
    int sources;
    bool hasDestination;
};

// Returns false for any opcode without a case here, kOpLrp among them, and instruction() then
// rejects the shader.
bool opInfo(uint32_t op, sOpInfo& info)
{
    switch (op) {
    case kOpNop:
        info = {"nop", 0, false};
        return true;
    case kOpMov:
        info = {"mov", 1, true};
        return true;
    case kOpAdd:
        info = {"add", 2, true};
        return true;
    case kOpSub:
        info = {"sub", 2, true};
        return true;
    case kOpMad:
        info = {"mad", 3, true};
        return true;
    case kOpMul:
        info = {"mul", 2, true};
        return true;
    case kOpRcp:
        info = {"rcp", 1, true};
        return true;
    case kOpRsq:
        info = {"rsq", 1, true};
        return true;
    case kOpDp3:
        info = {"dp3", 2, true};
        return true;
    case kOpDp4:
        info = {"dp4", 2, true};
        return true;
    case kOpMin:
        info = {"min", 2, true};
        return true;
    case kOpMax:
        info = {"max", 2, true};
        return true;
    case kOpSlt:
        info = {"slt", 2, true};
        return true;
    case kOpSge:
        info = {"sge", 2, true};
        return true;
    case kOpExp:
        info = {"exp", 1, true};
        return true;
    case kOpLog:
        info = {"log", 1, true};
        return true;
    case kOpLit:
        info = {"lit", 1, true};
        return true;
    case kOpDst:
        info = {"dst", 2, true};
        return true;
    case kOpFrc:
        info = {"frc", 1, true};
        return true;
    case kOpM4x4:
        info = {"m4x4", 2, true};
        return true;
    case kOpM4x3:
        info = {"m4x3", 2, true};
        return true;
    case kOpM3x4:
        info = {"m3x4", 2, true};
        return true;
    case kOpM3x3:
        info = {"m3x3", 2, true};
        return true;
    case kOpM3x2:
        info = {"m3x2", 2, true};
        return true;
    case kOpExpp:
        info = {"expp", 1, true};
        return true;
    case kOpLogp:
        info = {"logp", 1, true};
        return true;
    default:
        return false;
    }
}

// Indexed both by write-mask bit position and by each two-bit swizzle selector.
const char kComponents[] = "xyzw";

// Bit 0 is x and bit 3 is w; for example, mask 0b0101 gives "xz".
std::string maskText(uint32_t mask)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        if (mask & (1u << i))
            text += kComponents[i];
    return text;
}

// A one-shot translator. translate() walks the tokens once through m_position, checks every
// parameter, appends one GLSL statement per instruction to m_body and records which inputs are
// read. assemble() then wraps that body in declarations. It holds the declaration by reference, so
// the declaration must outlive it.
class cTranslator
{
  public:
    cTranslator(const uint32_t* tokens, size_t count, const sVertexDeclaration& declaration)
        : m_tokens(tokens), m_count(count), m_declaration(declaration)
    {
    }

    // Translation must run first, because assemble() relies on m_inputsRead and m_body. On
    // failure, glsl is left untouched.
    bool run(std::string& glsl, std::string& error)
    {
        if (!translate()) {
            error = m_error;
            return false;
        }
        glsl = assemble();
        return true;
    }

  private:
    // The position reported is that of the next unread token, one past the token that failed when
    // the check follows next(). Always returning false lets callers write return fail(...).
    bool fail(const std::string& why)
    {
        std::ostringstream text;
        text << why << " (token " << m_position << ")";
        m_error = text.str();
        return false;
    }

    // Running out of tokens is only an error because a well-formed function stops at kEndToken
    // before this point.
    bool next(uint32_t& token)
    {
        if (m_position >= m_count)
            return fail("the function has no end token");
        token = m_tokens[m_position++];
        return true;
    }

    // The version token must be exactly versionToken(1, 0) or versionToken(1, 1); any other major
    // or minor number fails. Comments are skipped without counting toward kMaxInstructions, so the
    // 129th real instruction fails. oPos is checked only after the end token, because any
    // instruction may be the one that writes it.
    bool translate()
    {
        uint32_t version = 0;
        if (m_tokens == nullptr || !next(version))
            return fail("empty function");
        if (version != versionToken(1, 0) && version != versionToken(1, 1))
            return fail("not a version 1.0 or 1.1 vertex shader");
        int instructions = 0;
        for (;;) {
            uint32_t token = 0;
            if (!next(token))
                return false;
            if (token == kEndToken)
                break;
            if ((token & kOpcodeMask) == kOpComment) {
                // The length counts the tokens that follow. For example, 0x0003FFFE skips three
                // tokens. It is compared with the remaining count so m_position never passes
                // m_count.
                size_t length = (token & kCommentSizeMask) >> kCommentSizeShift;
                if (length > m_count - m_position)
                    return fail("a comment runs past the end of the function");
                m_position += length;
                continue;
            }
            // A token with the parameter bit set here means the previous instruction had more
            // parameters than its opcode declares.
            if (token & kParameterBit)
                return fail("a parameter token where an instruction was expected");
            if (++instructions > int(kMaxInstructions))
                return fail("more instructions than a version 1.1 shader may hold");
            if (!instruction(token & kOpcodeMask))
                return false;
        }
        if (!m_positionWritten)
            return fail("the shader never writes oPos");
        return true;
    }

    struct sDestination {
        uint32_t type = 0;
        uint32_t number = 0;
        uint32_t mask = 0;
    };

    // Reads one destination token and decodes the register type from bits 28-30, the number from
    // the low 13 bits and the write mask from bits 16-19. Input and constant registers fall to the
    // default case and cannot be written. Writing raster output 0 marks oPos as written for the
    // check in translate().
    bool destination(sDestination& out)
    {
        uint32_t token = 0;
        if (!next(token))
            return false;
        if (!(token & kParameterBit))
            return fail("an instruction token where a destination was expected");
        if (token & (kResultModifierMask | kResultShiftMask))
            return fail("result modifiers are not part of vertex shaders");
        out.type = (token & kRegisterTypeMask) >> kRegisterTypeShift;
        out.number = token & kRegisterNumberMask;
        out.mask = (token >> kWriteMaskShift) & 0xF;
        if (out.mask == 0)
            return fail("an empty write mask");
        if (token & kRelativeAddress)
            return fail("a destination cannot be addressed relatively");
        switch (out.type) {
        case kRegTemp:
            if (out.number >= kTempRegisters)
                return fail("temporary register out of range");
            break;
        case kRegAddress:
            // a0 may only be written through x, with mask 1, because the generated code reads and
            // writes a0.x only.
            if (out.number != 0 || out.mask != 1)
                return fail("only a0.x can be written");
            break;
        case kRegRasterOut:
            if (out.number > kRasterPointSize)
                return fail("raster output out of range");
            if (out.number == kRasterPosition)
                m_positionWritten = true;
            break;
        case kRegAttributeOut:
            if (out.number >= kColorOutputs)
                return fail("colour output out of range");
            break;
        case kRegTexCoordOut:
            if (out.number >= kTexCoordOutputs)
                return fail("texture coordinate output out of range");
            break;
        default:
            return fail("a register of this kind cannot be written");
        }
        return true;
    }

    struct sSource {
        uint32_t type = 0;
        uint32_t number = 0;
        uint32_t swizzle = 0xE4;
        bool negate = false;
        bool relative = false;
    };

    // The constant range is checked here only for direct reads. A relative read's index is known
    // only at run time and goes through zdConst, which bounds it there.
    bool source(sSource& out)
    {
        uint32_t token = 0;
        if (!next(token))
            return false;
        if (!(token & kParameterBit))
            return fail("an instruction token where a source was expected");
        out.type = (token & kRegisterTypeMask) >> kRegisterTypeShift;
        out.number = token & kRegisterNumberMask;
        out.swizzle = (token & kSwizzleMask) >> kSwizzleShift;
        uint32_t modifier = (token & kSourceModifierMask) >> kSourceModifierShift;
        if (modifier != kModNone && modifier != kModNegate)
            return fail("only negation modifies a vertex shader source");
        out.negate = modifier == kModNegate;
        out.relative = (token & kRelativeAddress) != 0;
        if (out.relative && out.type != kRegConst)
            return fail("only constants can be addressed relatively");
        switch (out.type) {
        case kRegTemp:
            if (out.number >= kTempRegisters)
                return fail("temporary register out of range");
            break;
        case kRegInput:
            if (out.number >= kInputRegisters)
                return fail("input register out of range");
            // assemble() declares a vN local only for registers recorded in m_inputsRead.
            m_inputsRead |= 1u << out.number;
            break;
        case kRegConst:
            if (!out.relative && out.number >= kConstRegisters)
                return fail("constant register out of range");
            break;
        default:
            return fail("a register of this kind cannot be read");
        }
        return true;
    }

    // The register the source names, offset by row for the matrix macros.
    bool registerName(const sSource& s, uint32_t row, std::string& name)
    {
        // The matrix macros read consecutive registers. For example, m4x4 with c4 as its matrix
        // names c4, c5, c6 and c7 as row runs from 0 to 3, so the range is checked again after the
        // offset.
        uint32_t number = s.number + row;
        switch (s.type) {
        case kRegTemp:
            if (number >= kTempRegisters)
                return fail("a matrix runs past the temporary registers");
            name = "r" + std::to_string(number);
            return true;
        case kRegInput:
            if (number >= kInputRegisters)
                return fail("a matrix runs past the input registers");
            m_inputsRead |= 1u << number;
            name = "v" + std::to_string(number);
            return true;
        default:
            // Only constants reach this case, because source() rejects every other type. A
            // relative name leaves the range check to zdConst at run time.
            if (s.relative) {
                name = "zdConst(a0.x + " + std::to_string(number) + ")";
                return true;
            }
            if (number >= kConstRegisters)
                return fail("a matrix runs past the constant registers");
            name = "c[" + std::to_string(number) + "]";
            return true;
        }
    }

    // 0xE4 is the identity swizzle: reading two bits at a time from the low end gives 0, 1, 2 and
    // 3, so no suffix is written. Swizzle 0x00 gives ".xxxx". A negated source is wrapped in
    // parentheses, as in "(-r1.yzwx)", so a later ".w" or operator applies to the negated value.
    bool expression(const sSource& s, uint32_t row, std::string& text)
    {
        std::string name;
        if (!registerName(s, row, name))
            return false;
        text = s.negate ? "-" : "";
        text += name;
        if (s.swizzle != 0xE4) {
            text += '.';
            for (int i = 0; i < 4; ++i)
                text += kComponents[(s.swizzle >> (2 * i)) & 3];
        }
        if (s.negate)
            text = "(" + text + ")";
        return true;
    }

    // Only types that destination() accepted reach this function, and the address register is
    // handled before it is called. The default case is therefore a texture-coordinate output.
    std::string destinationName(const sDestination& d)
    {
        switch (d.type) {
        case kRegTemp:
            return "r" + std::to_string(d.number);
        case kRegRasterOut:
            return d.number == kRasterPosition ? "oPos" : d.number == kRasterFog ? "oFog" : "oPts";
        case kRegAttributeOut:
            return "oD" + std::to_string(d.number);
        default:
            return "oT" + std::to_string(d.number);
        }
    }

    // All parameter tokens are read before anything else, nop included, so the stream stays
    // aligned even when no statement is emitted.
    bool instruction(uint32_t op)
    {
        sOpInfo info{};
        if (!opInfo(op, info))
            return fail("instruction " + std::to_string(op) + " is not part of version 1.1");
        sDestination dst;
        if (info.hasDestination && !destination(dst))
            return false;
        sSource src[3];
        for (int i = 0; i < info.sources; ++i)
            if (!source(src[i]))
                return false;
        if (op == kOpNop)
            return true;
        std::string s[3];
        for (int i = 0; i < info.sources; ++i)
            if (!expression(src[i], 0, s[i]))
                return false;
        // For example, 2.7 gives 2 and -0.5 gives -1.
        if (dst.type == kRegAddress) {
            if (op != kOpMov)
                return fail("only mov writes the address register");
            // Version 1.1 converts by rounding toward negative infinity.
            m_body << "    a0.x = int(floor((" << s[0] << ").x));\n";
            return true;
        }

        std::string value;
        // The components the instruction yields. All four for every instruction except the matrix
        // macros, which narrow this mask.
        uint32_t produced = 0xF;
        // Used only by the scalar instructions. For source r0.xxxx it reads (r0.xxxx).w, which is
        // r0.x.
        const std::string scalar = "(" + s[0] + ").w";
        switch (op) {
        case kOpMov:
            value = s[0];
            break;
        case kOpAdd:
            value = s[0] + " + " + s[1];
            break;
        case kOpSub:
            value = s[0] + " - " + s[1];
            break;
        case kOpMul:
            value = s[0] + " * " + s[1];
            break;
        case kOpMad:
            value = s[0] + " * " + s[1] + " + " + s[2];
            break;
        case kOpDp3:
            value = "vec4(dot((" + s[0] + ").xyz, (" + s[1] + ").xyz))";
            break;
        case kOpDp4:
            value = "vec4(dot(" + s[0] + ", " + s[1] + "))";
            break;
        case kOpMin:
            value = "min(" + s[0] + ", " + s[1] + ")";
            break;
        case kOpMax:
            value = "max(" + s[0] + ", " + s[1] + ")";
            break;
        case kOpSlt:
            // Converting the boolean vector gives 1.0 or 0.0 per component.
            value = "vec4(lessThan(" + s[0] + ", " + s[1] + "))";
            break;
        case kOpSge:
            value = "vec4(greaterThanEqual(" + s[0] + ", " + s[1] + "))";
            break;
        case kOpRcp:
            value = "vec4(zdRcp(" + scalar + "))";
            break;
        case kOpRsq:
            value = "vec4(zdRsq(" + scalar + "))";
            break;
        case kOpExp:
            value = "vec4(exp2(" + scalar + "))";
            break;
        case kOpExpp:
            value = "zdExpp(" + scalar + ")";
            break;
        case kOpLog:
            value = "vec4(zdLog(" + scalar + "))";
            break;
        case kOpLogp:
            value = "zdLogp(" + scalar + ")";
            break;
        case kOpLit:
            value = "zdLit(" + s[0] + ")";
            break;
        // Builds the vector (1, s0.y·s1.y, s0.z, s1.w) from both sources.
        case kOpDst:
            value = "vec4(1.0, (" + s[0] + ").y * (" + s[1] + ").y, (" + s[0] + ").z, (" + s[1] +
                    ").w)";
            break;
        case kOpFrc:
            value = "fract(" + s[0] + ")";
            break;
        // m4x4 and m3x4 produce four rows, m3x2 produces two, and m4x3 and m3x3 produce three; the
        // 4-prefixed forms use four-component dot products. For example, m4x3 with v0 and c4
        // becomes vec4(dot(v0, c[4]), dot(v0, c[5]), dot(v0, c[6]), 0.0), with produced set to
        // xyz.
        default: {
            // The matrix macros: one dot product per row register.
            int rows = op == kOpM4x4 || op == kOpM3x4 ? 4 : op == kOpM3x2 ? 2 : 3;
            bool four = op == kOpM4x4 || op == kOpM4x3;
            produced = (1u << rows) - 1;
            value = "vec4(";
            for (int row = 0; row < 4; ++row) {
                if (row >= rows) {
                    value += ", 0.0";
                    continue;
                }
                std::string matrixRow;
                if (!expression(src[1], uint32_t(row), matrixRow))
                    return false;
                if (row > 0)
                    value += ", ";
                value += four ? "dot(" + s[0] + ", " + matrixRow + ")"
                              : "dot((" + s[0] + ").xyz, (" + matrixRow + ").xyz)";
            }
            value += ")";
            break;
        }
        }
        // A mask that asks for more than the instruction produces is narrowed. For example, m3x2
        // written to .xyz writes only .xy, and m3x2 written to .z alone fails.
        uint32_t mask = dst.mask & produced;
        if (mask == 0)
            return fail("the write mask selects nothing the instruction produces");
        std::string name = destinationName(dst);
        // A partial write swizzles both sides, as in "r0.xz = (value).xz;", so that the component
        // counts match in GLSL.
        if (mask == 0xF)
            m_body << "    " << name << " = " << value << ";\n";
        else
            m_body << "    " << name << "." << maskText(mask) << " = (" << value << ")."
                   << maskText(mask) << ";\n";
        return true;
    }

    // Each declared element becomes an attribute whose location equals its register number. The
    // constants become the uniform array c, and the helper functions keep the special cases of the
    // instruction set: zdRcp returns exactly 1 for 1 and infinity for 0, and zdLog and zdRsq take
    // the absolute value first.
    std::string assemble() const
    {
        std::ostringstream out;
        out << "#version 330 core\n";
        uint32_t declared = 0;
        for (const sVertexElement& e : m_declaration.elements) {
            declared |= 1u << e.reg;
            out << "layout(location = " << e.reg << ") in vec4 aV" << e.reg << ";\n";
        }
        out << "uniform vec4 c[" << kConstRegisters << "];\n"
            << "out vec4 vColor;\nout vec2 vTex0;\nout vec2 vTex1;\n"
            << R"(const float zdInfinity = uintBitsToFloat(0x7F800000u);
// Relative reads outside the constant registers read zero.
vec4 zdConst(int i) { return i >= 0 && i < )"
            << kConstRegisters << R"( ? c[i] : vec4(0.0); }
float zdRcp(float f) { return f == 1.0 ? 1.0 : f == 0.0 ? zdInfinity : 1.0 / f; }
float zdRsq(float f) { f = abs(f); return f == 1.0 ? 1.0 : f == 0.0 ? zdInfinity : inversesqrt(f); }
float zdLog(float f) { f = abs(f); return f == 0.0 ? -zdInfinity : log2(f); }
vec4 zdExpp(float f) { float i = floor(f); return vec4(exp2(i), f - i, exp2(f), 1.0); }
vec4 zdLogp(float f)
{
    f = abs(f);
    if (f == 0.0)
        return vec4(-zdInfinity, -zdInfinity, -zdInfinity, 1.0);
    float e = floor(log2(f));
    return vec4(e, f / exp2(e), log2(f), 1.0);
}
vec4 zdLit(vec4 s)
{
    vec4 d = vec4(1.0, 0.0, 0.0, 1.0);
    if (s.x > 0.0) {
        d.y = s.x;
        if (s.y > 0.0)
            d.z = pow(s.y, clamp(s.w, -127.9961, 127.9961));
    }
    return d;
}
void main()
{
)";
        // An input that is read but not declared reads (0, 0, 0, 1) instead of an attribute.
        for (uint32_t reg = 0; reg < kInputRegisters; ++reg) {
            if (!(m_inputsRead & (1u << reg)))
                continue;
            out << "    vec4 v" << reg << " = ";
            if (!(declared & (1u << reg))) {
                out << "vec4(0.0, 0.0, 0.0, 1.0);\n";
                continue;
            }
            bool color = false;
            for (const sVertexElement& e : m_declaration.elements)
                if (e.reg == reg && e.type == kDeclColor)
                    color = true;
            // Packed colours arrive as the bytes blue, green, red, alpha.
            out << "aV" << reg << (color ? ".bgra" : "") << ";\n";
        }
        // Every temporary starts at zero, so a read before any write gives zero.
        for (uint32_t r = 0; r < kTempRegisters; ++r)
            out << "    vec4 r" << r << " = vec4(0.0);\n";
        out << "    ivec4 a0 = ivec4(0);\n"
            << "    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
            << "    vec4 oFog = vec4(0.0);\n    vec4 oPts = vec4(0.0);\n"
            // Unwritten colours show white, as a vertex without colour does.
            << "    vec4 oD0 = vec4(1.0);\n    vec4 oD1 = vec4(0.0);\n";
        for (uint32_t t = 0; t < kTexCoordOutputs; ++t)
            out << "    vec4 oT" << t << " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        // Maps depth with z·2 − w, so after the divide by w a depth of 0 lands on -1 and a depth
        // of w lands on 1. Only the xy of oT0 and oT1 reach the shared fragment stage.
        out << m_body.str()
            // Depth 0..1 onto OpenGL's -1..1; colours are clamped as outputs are.
            << "    gl_Position = vec4(oPos.xy, oPos.z * 2.0 - oPos.w, oPos.w);\n"
            << "    vColor = clamp(oD0, 0.0, 1.0);\n"
            << "    vTex0 = oT0.xy;\n    vTex1 = oT1.xy;\n"
            << "}\n";
        return out.str();
    }

    const uint32_t* m_tokens;
    size_t m_count;
    // The index of the next unread token; it is also the position fail() reports.
    size_t m_position = 0;
    const sVertexDeclaration& m_declaration;
    std::ostringstream m_body;
    std::string m_error;
    // One bit per input register read, set by source() and registerName().
    uint32_t m_inputsRead = 0;
    bool m_positionWritten = false;
};

} // namespace

// Resets out and walks the tokens, giving each element the running byte offset. At the end token
// the stride is the total. For example, float3 at register 0 and then color at register 5 give
// offsets 0 and 12 and a stride of 16. A skip token advances the offset by four bytes per dword.
// Without an end token within count, the function fails.
bool parseVertexDeclaration(const uint32_t* tokens, size_t count, sVertexDeclaration& out,
                            std::string& error)
{
    out = sVertexDeclaration();
    uint32_t stream = 0;
    uint32_t offset = 0;
    uint32_t registers = 0;
    for (size_t i = 0; tokens != nullptr && i < count; ++i) {
        uint32_t token = tokens[i];
        if (token == kDeclEndToken) {
            out.stride = offset;
            return true;
        }
        switch (token >> kDeclTypeShift) {
        case kDeclNop:
            break;
        case kDeclStream:
            if (token & kDeclTessellatorStreamBit) {
                error = "tessellator streams are not supported";
                return false;
            }
            stream = token & kDeclStreamNumberMask;
            // Every element is placed on the single stream 0, so any other stream number is
            // rejected.
            if (stream != 0) {
                error = "only stream 0 can feed a vertex shader";
                return false;
            }
            break;
        case kDeclStreamData:
            if (token & kDeclSkipBit) {
                offset += 4 * ((token & kDeclSkipCountMask) >> kDeclSkipCountShift);
            } else {
                sVertexElement e;
                e.reg = token & kDeclRegisterMask;
                e.type = (token & kDeclDataTypeMask) >> kDeclDataTypeShift;
                e.offset = offset;
                if (e.reg >= kInputRegisters || declTypeSize(e.type) == 0) {
                    error = "a declared register or data type is out of range";
                    return false;
                }
                // Each register may be declared only once; registers holds one bit per declared
                // register.
                if (registers & (1u << e.reg)) {
                    error = "a register is declared twice";
                    return false;
                }
                registers |= 1u << e.reg;
                offset += declTypeSize(e.type);
                out.elements.push_back(e);
            }
            break;
        case kDeclConstMem: {
            uint32_t first = token & kDeclConstAddressMask;
            uint32_t n = (token & kDeclConstCountMask) >> kDeclConstCountShift;
            // Checks that n registers of four floats each fit in the count − i − 1 tokens after
            // this one, using 64 bits so the product cannot wrap. It also checks that they end
            // within the constant registers: first 94 with n 3 reaches 97 and fails.
            if (uint64_t(n) * 4 > count - i - 1 || first + n > kConstRegisters) {
                error = "declared constants run past the declaration or the registers";
                return false;
            }
            for (uint32_t k = 0; k < n; ++k) {
                std::array<float, 4> value{};
                for (int c = 0; c < 4; ++c) {
                    // Advancing i here consumes the data tokens, so the outer loop resumes after
                    // them.
                    uint32_t bits = tokens[++i];
                    std::memcpy(&value[size_t(c)], &bits, sizeof bits);
                }
                out.constants.emplace_back(first + k, value);
            }
            break;
        }
        case kDeclExtension: {
            size_t n = (token & kDeclExtensionCountMask) >> kDeclExtensionCountShift;
            if (n > count - i - 1) {
                error = "an extension runs past the declaration";
                return false;
            }
            // Extension payloads are skipped, not read.
            i += n;
            break;
        }
        default:
            error = "unsupported declaration token";
            return false;
        }
    }
    error = "the declaration has no end token";
    return false;
}

bool translateVertexShader(const uint32_t* tokens, size_t count,
                           const sVertexDeclaration& declaration, std::string& glsl,
                           std::string& error)
{
    // The translator is a temporary, so the declaration it references only needs to live for this
    // call.
    return cTranslator(tokens, count, declaration).run(glsl, error);
}

} // namespace Engine::platform::gpu
