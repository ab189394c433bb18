// The vertex-shader assembler (see Assembler.h): a line is cut at its
// comment, split into mnemonic and operands, and each operand is encoded as a
// destination or source parameter token.
#include "Assembler.h"

#include "platform/gpu/ShaderTokens.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace zdtools::vshasm
{

using namespace Engine::platform::gpu::shader;

namespace
{

// sources is the number of source operands; the operand count expected on a line is sources + 1
// for the destination, and -1 (nop) means no operands at all.
struct sMnemonic {
    uint32_t opcode;
    int sources;
};

const std::map<std::string, sMnemonic>& mnemonics()
{
    // This is a function-local static, so the table is built once on the first lookup.
    static const std::map<std::string, sMnemonic> table = {
        {"nop", {kOpNop, -1}},  {"mov", {kOpMov, 1}},   {"add", {kOpAdd, 2}},
        {"sub", {kOpSub, 2}},   {"mad", {kOpMad, 3}},   {"mul", {kOpMul, 2}},
        {"rcp", {kOpRcp, 1}},   {"rsq", {kOpRsq, 1}},   {"dp3", {kOpDp3, 2}},
        {"dp4", {kOpDp4, 2}},   {"min", {kOpMin, 2}},   {"max", {kOpMax, 2}},
        {"slt", {kOpSlt, 2}},   {"sge", {kOpSge, 2}},   {"exp", {kOpExp, 1}},
        {"log", {kOpLog, 1}},   {"lit", {kOpLit, 1}},   {"dst", {kOpDst, 2}},
        {"frc", {kOpFrc, 1}},   {"m4x4", {kOpM4x4, 2}}, {"m4x3", {kOpM4x3, 2}},
        {"m3x4", {kOpM3x4, 2}}, {"m3x3", {kOpM3x3, 2}}, {"m3x2", {kOpM3x2, 2}},
        {"expp", {kOpExpp, 1}}, {"logp", {kOpLogp, 1}},
    };
    return table;
}

// The cast to unsigned char keeps std::tolower away from negative char values, which it does not
// accept.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Text without spaces, for operands such as "c[ a0.x + 4 ]".
std::string squeeze(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

std::optional<uint32_t> number(std::string_view digits)
{
    // At most four digits, so the largest value is 9999 and the arithmetic cannot overflow; signs,
    // an empty string and non-digits all return nullopt.
    if (digits.empty() || digits.size() > 4)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    return value;
}

// xyzw and rgba both map to component indices 0 to 3; any other character returns -1.
int component(char c)
{
    switch (c) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

struct sRegister {
    uint32_t type = 0;
    uint32_t number = 0;
    bool relative = false;
};

// Parses the operands of one source line and appends "line: message" entries to the shared error
// list; fail always returns false, so callers can write return fail(...).
class cLine
{
  public:
    cLine(int line, std::vector<std::string>& errors) : m_line(line), m_errors(errors) {}

    bool fail(const std::string& message)
    {
        m_errors.push_back(std::to_string(m_line) + ": " + message);
        return false;
    }

    // name is lower case and without spaces.
    bool parseRegister(const std::string& name, sRegister& out)
    {
        // Reads the digits after the prefix, for example "12" from "r12", and checks them against
        // the register file's size.
        auto indexed = [&](size_t prefix, uint32_t type, uint32_t limit, const char* what) {
            std::optional<uint32_t> n = number(std::string_view(name).substr(prefix));
            if (!n)
                return fail("bad register '" + name + "'");
            if (*n >= limit)
                return fail(std::string(what) + " register '" + name + "' out of range");
            out.type = type;
            out.number = *n;
            return true;
        };
        // The named outputs and the c[...] form are matched before the single-letter prefixes;
        // otherwise "c[4]" would fall into the plain 'c' case and fail as a bad number.
        if (name == "opos" || name == "ofog" || name == "opts") {
            out.type = kRegRasterOut;
            out.number = name == "opos"   ? kRasterPosition
                         : name == "ofog" ? kRasterFog
                                          : kRasterPointSize;
            return true;
        }
        if (name == "a0") {
            out.type = kRegAddress;
            out.number = 0;
            return true;
        }
        if (name.rfind("od", 0) == 0)
            return indexed(2, kRegAttributeOut, kColorOutputs, "colour output");
        if (name.rfind("ot", 0) == 0)
            return indexed(2, kRegTexCoordOut, kTexCoordOutputs, "texture output");
        if (name.rfind("c[", 0) == 0 && name.back() == ']')
            return parseConstantIndex(name.substr(2, name.size() - 3), out);
        if (!name.empty() && name[0] == 'r')
            return indexed(1, kRegTemp, kTempRegisters, "temporary");
        if (!name.empty() && name[0] == 'v')
            return indexed(1, kRegInput, kInputRegisters, "input");
        if (!name.empty() && name[0] == 'c')
            return indexed(1, kRegConst, kConstRegisters, "constant");
        return fail("unknown register '" + name + "'");
    }

    // "n", "a0.x", "a0.x+n" or "n+a0.x".
    bool parseConstantIndex(const std::string& inside, sRegister& out)
    {
        out.type = kRegConst;
        out.number = 0;
        std::string rest = inside;
        auto takeAddress = [&](const std::string& form) {
            size_t at = rest.find(form);
            if (at == std::string::npos)
                return false;
            rest.erase(at, form.size());
            return true;
        };
        out.relative = takeAddress("a0.x+") || takeAddress("+a0.x") || takeAddress("a0.x");
        // A bare "a0.x" leaves nothing behind, which means relative addressing from constant 0.
        if (rest.empty()) {
            if (!out.relative)
                return fail("empty constant index");
            return true;
        }
        std::optional<uint32_t> n = number(rest);
        if (!n)
            return fail("bad constant index '" + inside + "'");
        if (*n >= kConstRegisters)
            return fail("constant register " + std::to_string(*n) + " out of range");
        out.number = *n;
        return true;
    }

    // The register part and the text after its '.', split at the last '.'
    // outside brackets.
    static void splitSuffix(const std::string& operand, std::string& name, std::string& suffix)
    {
        size_t close = operand.rfind(']');
        size_t dot = operand.rfind('.');
        if (dot == std::string::npos || (close != std::string::npos && dot < close)) {
            name = operand;
            suffix.clear();
            return;
        }
        name = operand.substr(0, dot);
        suffix = operand.substr(dot + 1);
    }

    bool destination(const std::string& text, uint32_t& token)
    {
        std::string operand = lower(squeeze(text));
        if (!operand.empty() && operand[0] == '-')
            return fail("a destination cannot be negated");
        std::string name, suffix;
        splitSuffix(operand, name, suffix);
        sRegister reg;
        if (!parseRegister(name, reg))
            return false;
        if (reg.type == kRegInput || reg.type == kRegConst)
            return fail("'" + name + "' cannot be written");
        // Without a suffix all four components are written.
        uint32_t mask = 0xF;
        if (!suffix.empty()) {
            mask = 0;
            int previous = -1;
            for (char c : suffix) {
                int k = component(c);
                // Components must appear in strictly increasing order, so "xz" gives mask 1|4 = 5,
                // while "zx" and "xx" are rejected.
                if (k < 0 || k <= previous)
                    return fail("bad write mask '." + suffix + "'");
                previous = k;
                mask |= 1u << k;
            }
        }
        // Mask 1 is the x component alone.
        if (reg.type == kRegAddress && mask != 1)
            return fail("only a0.x can be written");
        token = registerToken(reg.type, reg.number) | (mask << kWriteMaskShift);
        return true;
    }

    bool source(const std::string& text, uint32_t& token)
    {
        std::string operand = lower(squeeze(text));
        bool negate = !operand.empty() && operand[0] == '-';
        if (negate)
            operand.erase(0, 1);
        std::string name, suffix;
        splitSuffix(operand, name, suffix);
        sRegister reg;
        if (!parseRegister(name, reg))
            return false;
        if (reg.type != kRegTemp && reg.type != kRegInput && reg.type != kRegConst)
            return fail("'" + name + "' cannot be read");
        // 0xE4 packs x, y, z, w as 0|1<<2|2<<4|3<<6, the identity swizzle.
        uint32_t swizzle = 0xE4;
        if (!suffix.empty()) {
            if (suffix.size() > 4)
                return fail("bad swizzle '." + suffix + "'");
            swizzle = 0;
            for (size_t i = 0; i < 4; ++i) {
                // A short swizzle repeats its last component.
                int k = component(suffix[std::min(i, suffix.size() - 1)]);
                if (k < 0)
                    return fail("bad swizzle '." + suffix + "'");
                swizzle |= uint32_t(k) << (2 * i);
            }
        }
        token = registerToken(reg.type, reg.number) | (swizzle << kSwizzleShift) |
                (negate ? kModNegate << kSourceModifierShift : 0u) |
                (reg.relative ? kRelativeAddress : 0u);
        return true;
    }

  private:
    int m_line;
    std::vector<std::string>& m_errors;
};

// Blank text yields no operands; otherwise n commas yield n + 1 trimmed operands, even empty ones,
// which then fail in register parsing.
std::vector<std::string> splitOperands(const std::string& text)
{
    std::vector<std::string> operands;
    if (trim(text).empty())
        return operands;
    std::string current;
    for (char c : text) {
        if (c == ',') {
            operands.push_back(trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    operands.push_back(trim(current));
    return operands;
}

} // namespace

// Walks the source line by line: the first non-empty line must be the version, and each later line
// becomes an opcode token followed by one token per operand. Errors from all lines are collected,
// and any error makes the result empty; on success the stream ends with kEndToken.
std::vector<uint32_t> assemble(std::string_view source, std::vector<std::string>& errors)
{
    errors.clear();
    std::vector<uint32_t> tokens;
    bool haveVersion = false;
    int instructions = 0;
    int lineNumber = 0;
    size_t start = 0;
    // Using <= processes a last line that has no newline; an empty source still runs once.
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string line(source.substr(start, end - start));
        // When end is source.size(), start moves past the end and the loop stops.
        start = end + 1;
        ++lineNumber;
        for (const char* marker : {";", "//"}) {
            size_t at = line.find(marker);
            if (at != std::string::npos)
                line.erase(at);
        }
        line = trim(line);
        if (line.empty())
            continue;
        cLine parser(lineNumber, errors);
        size_t space = line.find_first_of(" \t");
        std::string mnemonic = lower(line.substr(0, space));
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);

        // The first non-empty line is taken as the version even when it is wrong, so later lines
        // are still checked and reported.
        if (!haveVersion) {
            if (mnemonic == "vs.1.1" || mnemonic == "vs_1_1")
                tokens.push_back(versionToken(1, 1));
            else if (mnemonic == "vs.1.0" || mnemonic == "vs_1_0")
                tokens.push_back(versionToken(1, 0));
            else
                parser.fail("the shader must begin with its version (vs.1.1)");
            if (!trim(rest).empty())
                parser.fail("unexpected text after the version");
            haveVersion = true;
            continue;
        }
        auto it = mnemonics().find(mnemonic);
        if (it == mnemonics().end()) {
            parser.fail("unknown instruction '" + mnemonic + "'");
            continue;
        }
        std::vector<std::string> operands = splitOperands(rest);
        const sMnemonic& m = it->second;
        size_t wanted = m.sources < 0 ? 0 : size_t(m.sources) + 1;
        if (operands.size() != wanted) {
            parser.fail("'" + mnemonic + "' takes " + std::to_string(wanted) + " operands");
            continue;
        }
        // An instruction past the limit is still parsed for further errors, but the recorded error
        // already makes the output empty.
        if (++instructions > int(kMaxInstructions))
            parser.fail("more than " + std::to_string(kMaxInstructions) + " instructions");
        std::vector<uint32_t> encoded{m.opcode};
        bool ok = true;
        // Parsing stops at the first bad operand; its partial token is pushed, but since ok is
        // false the whole instruction is discarded.
        for (size_t i = 0; i < operands.size() && ok; ++i) {
            uint32_t token = 0;
            ok =
                i == 0 ? parser.destination(operands[i], token) : parser.source(operands[i], token);
            encoded.push_back(token);
        }
        // encoded[1] is the destination token; its register-type bits show whether a0 is being
        // written.
        if (ok && m.opcode != kOpMov && (encoded.size() > 1) &&
            ((encoded[1] & kRegisterTypeMask) >> kRegisterTypeShift) == kRegAddress)
            ok = parser.fail("only mov writes a0");
        if (ok)
            tokens.insert(tokens.end(), encoded.begin(), encoded.end());
    }
    if (!haveVersion)
        errors.push_back("1: the shader is empty");
    if (!errors.empty())
        return {};
    tokens.push_back(kEndToken);
    return tokens;
}

std::vector<uint8_t> toBytes(const std::vector<uint32_t>& tokens)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(tokens.size() * 4);
    // Each token is stored low byte first: 0x12345678 becomes 78 56 34 12.
    for (uint32_t token : tokens)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(token >> shift));
    return bytes;
}

} // namespace zdtools::vshasm
