// Vertex shaders on the graphics device: every shader is made with the
// engine's one vertex declaration, the quad vertex (position in v0, packed
// colour in v5, texture coordinates in v7), and reads the view-projection
// from constants 0 to 3 when a quad batch binds it.
#include "graphics/Graphics.h"

#include "graphics/GraphicsDebug.h"
#include "platform/gpu/ShaderTokens.h"

namespace Engine
{

using namespace platform::gpu;

int32_t cGraphics::createVertexShader(const uint32_t* function, uint32_t sizeBytes,
                                      uint32_t& handle)
{
    using namespace shader;
    static const uint32_t declaration[] = {
        declStream(0),
        declRegister(0, kDeclFloat3),
        declRegister(5, kDeclColor),
        declRegister(7, kDeclFloat2),
        kDeclEndToken,
    };
    std::string whyNot;
    uint32_t created = 0;
    int32_t result = m_device->createVertexShader(declaration, std::size(declaration), function,
                                                  sizeBytes / 4, created, &whyNot);
    if (result < 0) {
        graphicsDebugPrint("(EE) CreateVertexShader: " + whyNot);
        return result;
    }
    handle = created;
    return result;
}

void cGraphics::deleteVertexShader(uint32_t* handle)
{
    if (handle != nullptr && *handle != 0)
        m_device->deleteVertexShader(*handle);
}

} // namespace Engine
