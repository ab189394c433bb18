// Reader of the compact binary document form (first byte ">"), little-endian:
//   node  = attribute count (u32), attributes, child count (u32), children,
//           value length (u32, UTF-16 units), value units (2 bytes each)
//   attribute = name length (u32), name bytes (UTF-8), value length (u32), units
//   child     = name length (u32), name bytes, node
// Every count and length is checked against the bytes that remain before anything
// is allocated for it, so a damaged or hostile file costs at most its own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

class cXML;

class cXMLBinaryReader
{
  public:
    // A value or text holds at most this many UTF-16 units.
    static constexpr uint32_t kMaxValueUnits = 65536;

    explicit cXMLBinaryReader(std::string_view bytes) : m_bytes(bytes) {}

    // Fills the document; on failure the document is left empty and error says why.
    bool readDocument(cXML& document, std::string& error);

  private:
    bool readNode(cXML& node, size_t depth);
    bool readCount(uint32_t& out, size_t smallestEntry, const char* what);
    bool readName(std::string& out);
    bool readUnits(std::u16string& out, const char* what);
    bool readU32(uint32_t& out);
    bool fail(const std::string& reason);
    size_t remaining() const { return m_bytes.size() - m_position; }

    std::string_view m_bytes;
    size_t m_position = 0;
    std::string m_error;
};

} // namespace Engine
