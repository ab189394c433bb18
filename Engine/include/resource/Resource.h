// The base of every piece of content loaded from a file or a URL: textures, XML
// documents, fonts, shaders, sounds, meshes and keyframe animations. A resource
// carries the name it was made under and a count of the holders that use it; the
// resource manager caches resources by name and deletes one when its last holder
// lets it go.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{

// The kind of a resource, as getType answers it and the resource log stores it.
// Value 7 is not used.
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

class iResource
{
  public:
    // Whoever deletes a resource, it leaves the resource manager's caches.
    virtual ~iResource() = default;
    virtual eResourceType getType() const = 0;
    // Drops and re-creates what lives on the graphics device (textures, shaders,
    // meshes); the other kinds keep their content.
    virtual void unload() = 0;
    virtual void load() = 0;
    // One more holder; returns the resource itself.
    virtual iResource* addRef() = 0;
    // One holder fewer; true when no holder is left, and the caller that gets
    // true deletes the resource (or leaves that to the resource manager).
    virtual bool release() = 0;
    virtual bool isUsed() const = 0;
    virtual const std::string& getName() const = 0;
};

class cResource : public iResource
{
  public:
    // Every resource class passes its own name argument on; the count starts at 1,
    // the reference of whoever made it.
    explicit cResource(const std::string& name);
    // Tells the resource manager, when there is one, that this resource is gone.
    ~cResource() override;

    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    void unload() override {}
    void load() override {}
    iResource* addRef() override;
    bool release() override;
    bool isUsed() const override { return m_refCount > 0; }
    const std::string& getName() const override { return m_name; }

    int32_t getRefCount() const { return m_refCount; }

  protected:
    int32_t m_refCount = 1;
    std::string m_name;
};

} // namespace Engine
