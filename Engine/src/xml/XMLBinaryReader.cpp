// The binary document reader (see XMLBinaryReader.h) and cXML's entry to it.
#include "xml/XMLBinaryReader.h"

#include "xml/XML.h"
#include "xml/XMLParser.h"

namespace Engine
{

namespace
{

// The smallest encodings: an attribute is two lengths; a child is a name length and
// an empty node (three counts).
constexpr size_t kSmallestAttribute = 8;
// Sixteen is four bytes of name length plus twelve for an empty node's three u32 counts
// (attributes, children, value length); with 160 bytes left, readCount accepts at most 10
// children.
constexpr size_t kSmallestChild = 16;

} // namespace

// A fresh reader is built for each call, so no position or error carries over from an earlier
// document; bytes is only viewed, not copied, and is read before this call returns.
bool cXML::readBinary(std::string_view bytes, std::string& error)
{
    return cXMLBinaryReader(bytes).readDocument(*this, error);
}

bool cXMLBinaryReader::readDocument(cXML& document, std::string& error)
{
    // Reset first, so a reader used twice starts again at the form byte with no earlier error.
    m_position = 0;
    m_error.clear();
    // Empty input fails here, before any byte is indexed.
    bool ok = !m_bytes.empty() && m_bytes[0] == '>';
    if (!ok) {
        fail("the form byte '>' is missing");
    } else {
        m_position = 1;
        // The root has no name in the data: its node starts right after the form byte, at depth 0.
        ok = readNode(document, 0);
    }
    if (!ok) {
        // A partly read tree is not kept; error is only written on failure and left as it was on
        // success.
        document.clear();
        error = m_error;
    }
    return ok;
}

bool cXMLBinaryReader::readNode(cXML& node, size_t depth)
{
    // Checked before anything is read, so recursion stops at the same depth limit the text parser
    // uses.
    if (depth >= cXMLParser::kMaxDepth)
        return fail("nodes nested deeper than " + std::to_string(cXMLParser::kMaxDepth));

    uint32_t attributeCount = 0;
    if (!readCount(attributeCount, kSmallestAttribute, "attribute count"))
        return false;
    for (uint32_t i = 0; i < attributeCount; ++i) {
        std::string name;
        std::u16string value;
        if (!readName(name) || !readUnits(value, "attribute value"))
            return false;
        // A repeated name keeps its first value.
        node.m_attributes.try_emplace(std::move(name), std::move(value));
    }

    uint32_t childCount = 0;
    if (!readCount(childCount, kSmallestChild, "child count"))
        return false;
    for (uint32_t i = 0; i < childCount; ++i) {
        std::string name;
        if (!readName(name))
            return false;
        // Children are read depth first: a child's whole subtree, value included, comes before the
        // next sibling's name.
        if (!readNode(*node.addChild(name), depth + 1))
            return false;
    }
    // The node's own value comes last, after all its children.
    return readUnits(node.m_value, "value");
}

bool cXMLBinaryReader::readCount(uint32_t& out, size_t smallestEntry, const char* what)
{
    if (!readU32(out))
        return fail(std::string("the data ends inside a ") + what);
    // Dividing instead of multiplying cannot overflow: with 100 bytes left and 8 bytes per
    // attribute, 12 passes and 13 fails.
    if (out > remaining() / smallestEntry)
        return fail(std::string(what) + " " + std::to_string(out) + " exceeds the data");
    return true;
}

bool cXMLBinaryReader::readName(std::string& out)
{
    uint32_t length = 0;
    if (!readU32(length))
        return fail("the data ends inside a name length");
    // Name bytes are taken as they are; a length of 0 gives an empty name.
    if (length > remaining())
        return fail("name length " + std::to_string(length) + " exceeds the data");
    out.assign(m_bytes.substr(m_position, length));
    m_position += length;
    return true;
}

bool cXMLBinaryReader::readUnits(std::u16string& out, const char* what)
{
    uint32_t length = 0;
    if (!readU32(length))
        return fail(std::string("the data ends inside a ") + what + " length");
    // The unit bound applies however much data remains.
    if (length > kMaxValueUnits)
        return fail(std::string(what) + " of " + std::to_string(length) + " units exceeds " +
                    std::to_string(kMaxValueUnits));
    // Each unit takes two bytes: with 5 bytes left at most 2 units fit.
    if (length > remaining() / 2)
        return fail(std::string(what) + " length " + std::to_string(length) + " exceeds the data");
    // The string is sized only after both bounds hold, so a damaged length never allocates more
    // than the data could fill.
    out.resize(length);
    for (uint32_t i = 0; i < length; ++i) {
        const auto low = static_cast<unsigned char>(m_bytes[m_position]);
        const auto high = static_cast<unsigned char>(m_bytes[m_position + 1]);
        // Low byte first: 0x3C then 0x04 gives U+043C.
        out[i] = static_cast<char16_t>(low | (high << 8));
        m_position += 2;
    }
    return true;
}

bool cXMLBinaryReader::readU32(uint32_t& out)
{
    // Fails without a message and without moving the position; the caller words the error.
    if (remaining() < 4)
        return false;
    out = 0;
    // Byte 3 is shifted in first, so the bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i)
        out = (out << 8) | static_cast<unsigned char>(m_bytes[m_position + i]);
    m_position += 4;
    return true;
}

bool cXMLBinaryReader::fail(const std::string& reason)
{
    // The first failure wins; the byte offset is where the failure was noticed, for example just
    // after a length that is too large.
    if (m_error.empty())
        m_error = "binary XML: " + reason + " (at byte " + std::to_string(m_position) + ")";
    return false;
}

} // namespace Engine
