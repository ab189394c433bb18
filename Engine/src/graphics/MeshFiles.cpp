// The file reader of meshes, shaders and animations (see MeshFiles.h).
#include "graphics/MeshFiles.h"

#include "graphics/GraphicsDebug.h"

#include <cstring>

namespace Engine
{

namespace
{
// A function-local static holds the single reader, built on first use; setMeshFileReader replaces
// it.
tMeshFileReader& reader()
{
    static tMeshFileReader instance;
    return instance;
}
} // namespace

void setMeshFileReader(tMeshFileReader newReader)
{
    reader() = std::move(newReader);
}

// Bytes are cleared first, so every failure leaves them empty; an unset reader counts as a
// failure.
bool readMeshFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!reader() || !reader()(name, bytes)) {
        graphicsDebugPrint("(EE) cannot open '" + name + "'");
        return false;
    }
    // The size is checked only after the whole file has been read.
    if (bytes.size() > kMaxMeshFileBytes) {
        graphicsDebugPrint("(EE) '" + name + "' is larger than any mesh, shader or animation");
        bytes.clear();
        return false;
    }
    return true;
}

// Comparing count with the bytes left, rather than position plus count, cannot wrap, and a throw
// leaves the position unchanged.
const uint8_t* cMeshFileReader::take(uint64_t count)
{
    if (count > m_size - m_position)
        throw "Unexpected end of source";
    const uint8_t* at = m_bytes + m_position;
    m_position += size_t(count);
    return at;
}

uint32_t cMeshFileReader::u32()
{
    const uint8_t* at = take(4);
    // Little-endian: the bytes 01 02 03 04 give 0x04030201.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

float cMeshFileReader::f32()
{
    uint32_t bits = u32();
    float value = 0.0f;
    // Copies the bits as they are, with no numeric conversion.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void cMeshFileReader::magic(uint32_t expected)
{
    if (u32() != expected)
        throw "Invalid resource format";
}

} // namespace Engine
