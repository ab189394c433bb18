// Where meshes, vertex shaders and keyframe animations read their files: a
// reader the engine connects to the file manager (tests give their own).
// Files are read whole, so their size is bounded first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{

// Larger files are refused rather than read into memory.
constexpr size_t kMaxMeshFileBytes = 64u * 1024u * 1024u;

using tMeshFileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;
void setMeshFileReader(tMeshFileReader reader);

// The file's bytes; false, with a logged reason, when there is no reader, no
// such file, or the file is too large.
bool readMeshFile(const std::string& name, std::vector<uint8_t>& bytes);

// Reads the little-endian fields of these files in order. A field that would
// end past the bytes throws the C string "Unexpected end of source" before
// anything is read; a wrong magic throws "Invalid resource format".
class cMeshFileReader
{
  public:
    cMeshFileReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}

    // count is 64-bit so that products of file fields cannot wrap.
    const uint8_t* take(uint64_t count);
    uint32_t u32();
    float f32();
    void magic(uint32_t expected);
    size_t position() const { return m_position; }
    size_t remaining() const { return m_size - m_position; }
    void seek(size_t position) { m_position = position < m_size ? position : m_size; }

  private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace Engine
