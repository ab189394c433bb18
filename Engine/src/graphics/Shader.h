// The vertex-shader resource: a shader file's tokens (a compiled version 1.1
// vertex-shader function) kept for the life of the resource, and the device
// shader made from them with the engine's vertex declaration. unload and load
// drop and make the device shader again from the kept tokens.
#pragma once

#include "resource/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class cShader : public cResource
{
  public:
    // Reads the file; throws "Unexpected end of source" when it cannot be
    // read. A function the device refuses leaves a resource without a device
    // shader (handle 0), with the reason logged.
    explicit cShader(const std::string& fileName);
    // From tokens already in memory.
    cShader(const std::string& name, std::vector<uint8_t> code);
    ~cShader() override;

    eResourceType getType() const override { return RESOURCE_SHADER; }
    void unload() override;
    void load() override;

    // 0 while there is no device shader.
    uint32_t getHandle() const { return m_handle; }
    const std::vector<uint8_t>& getCode() const { return m_code; }

  private:
    uint32_t m_handle = 0;
    std::vector<uint8_t> m_code;
};

} // namespace Engine
