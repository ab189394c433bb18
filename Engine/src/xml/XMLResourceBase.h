// The resource base an XML document is cached as. The resource manager's own
// header defines it; until that header is in the tree this minimal base, with the
// same names, counting and kinds, stands in for it.
#pragma once

#if __has_include("resource/Resource.h")
#include "resource/Resource.h"
#else
#include <cstdint>
#include <string>

namespace Engine {

enum eResourceType {
    RESOURCE_TEXTURE = 0,
    RESOURCE_XML = 1,
    RESOURCE_FONT = 2,
    RESOURCE_SHADER = 3,
    RESOURCE_SOUND = 4,
    RESOURCE_MESH = 5,
    RESOURCE_ANIMATION = 6,
    RESOURCE_UNKNOWN = 8,
};

class iResource {
public:
    virtual ~iResource() = default;
    virtual eResourceType getType() const = 0;
    virtual void unload() = 0;
    virtual void load() = 0;
    virtual iResource* addRef() = 0;
    virtual bool release() = 0;
    virtual bool isUsed() const = 0;
    virtual const std::string& getName() const = 0;
};

class cResource : public iResource {
public:
    explicit cResource(const std::string& name) : m_name(name) {}

    void unload() override {}
    void load() override {}
    iResource* addRef() override
    {
        ++m_refCount;
        return this;
    }
    bool release() override { return --m_refCount < 1; }
    bool isUsed() const override { return m_refCount > 0; }
    const std::string& getName() const override { return m_name; }

protected:
    int32_t m_refCount = 1;
    std::string m_name;
};

} // namespace Engine
#endif
