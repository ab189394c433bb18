// The binary document form written from a parsed tree, the layout the binary
// reader takes: for the XML tests' fixtures, the XML fuzz target's round trip
// and the XML benchmarks (no test framework needed).
#pragma once

#include "xml/XML.h"

#include <cstdint>
#include <string>

namespace xmltest
{

// Builds binary documents field by field.
class cBinaryBuilder
{
  public:
    cBinaryBuilder& form()
    {
        m_bytes.push_back('>');
        return *this;
    }
    cBinaryBuilder& u32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    cBinaryBuilder& name(const std::string& text)
    {
        u32(static_cast<uint32_t>(text.size()));
        m_bytes += text;
        return *this;
    }
    cBinaryBuilder& units(const std::u16string& text)
    {
        u32(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) {
            m_bytes.push_back(static_cast<char>(unit & 0xFF));
            m_bytes.push_back(static_cast<char>(unit >> 8));
        }
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
};

// The binary form of a whole tree, the same layout the reader takes.
inline void encodeNode(cBinaryBuilder& out, const Engine::cXML& node)
{
    out.u32(node.getAttributeCount());
    for (const auto& [name, value] : node.getAttributes())
        out.name(name).units(value);
    out.u32(node.getChildCount());
    for (const auto& [name, sub] : node.children()) {
        out.name(name);
        encodeNode(out, *sub);
    }
    out.units(node.value());
}

inline std::string encodeDocument(const Engine::cXML& doc)
{
    cBinaryBuilder out;
    out.form();
    encodeNode(out, doc);
    return out.bytes();
}

} // namespace xmltest
