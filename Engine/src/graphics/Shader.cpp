// The vertex-shader resource (see Shader.h).
#include "graphics/Shader.h"

#include "graphics/GraphicsDebug.h"
#include "graphics/MeshFiles.h"
#include "interfaces/IGraphics.h"

#include <cstring>

namespace Engine
{

namespace
{
// A failed read becomes a thrown const char*, which is what callers of this resource catch.
std::vector<uint8_t> readShaderFile(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!readMeshFile(name, bytes))
        throw "Unexpected end of source";
    return bytes;
}
} // namespace

// The file is read before the delegated constructor runs, so a read failure throws before any
// cResource part is built.
cShader::cShader(const std::string& fileName) : cShader(fileName, readShaderFile(fileName)) {}

cShader::cShader(const std::string& name, std::vector<uint8_t> code)
    : cResource(name), m_code(std::move(code))
{
    load();
}

cShader::~cShader()
{
    unload();
}

void cShader::unload()
{
    auto* creator = iGraphResourceCreator::instance();
    if (creator != nullptr && m_handle != 0)
        creator->deleteVertexShader(&m_handle);
    // The handle is zeroed even without a creator, so a later load can make the shader again.
    m_handle = 0;
}

void cShader::load()
{
    auto* creator = iGraphResourceCreator::instance();
    // load does nothing while a device shader exists or no creator is there.
    if (creator == nullptr || m_handle != 0)
        return;
    // The tokens are 32-bit words; a copy gives them their alignment.
    std::vector<uint32_t> tokens(m_code.size() / 4);
    // Bytes past a multiple of four are dropped: 10 bytes give 2 tokens, and 8 bytes are passed
    // on.
    if (!tokens.empty())
        std::memcpy(tokens.data(), m_code.data(), tokens.size() * 4);
    // On refusal, createVertexShader leaves m_handle at 0.
    if (creator->createVertexShader(tokens.data(), uint32_t(tokens.size() * 4), m_handle) < 0)
        graphicsDebugPrint("(EE) vertex shader '" + getName() + "' was refused by the device");
}

} // namespace Engine
