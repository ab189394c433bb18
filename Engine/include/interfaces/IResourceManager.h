// The resource manager: the one place that makes resources, caches them by
// name, shares a cached one with every later caller, and deletes it when its
// last holder lets it go. It also answers from the texture atlases and the
// texture list, and writes and reads the resource log.
//
// Names are relative UTF-8 paths; every name is folded to lower case ("C"
// locale, ASCII only) before it is looked up. A URL (http:// or https://) is
// kept exactly as given, because the path of an address is case-sensitive.
//
// Lifetime: every getter hands out one reference, which its caller gives back
// with releaseResource (or releaseXml for a document); the resource is deleted
// when the last reference is given back, so no holder is left with a deleted
// object. XML documents are counted like every other resource.
//
// The classes behind textures, fonts, shaders, sounds, meshes and animations
// belong to the graphics, font, sound and mesh code, which registers a loader
// for its kind; this interface only forward-declares them. The typed getters
// are templates so that the cast to the class happens where the caller has its
// full declaration.
#pragma once

#include "Singleton.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "resource/Resource.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Engine
{

class cXML;
class cTexture;
class cFont;
class cShader;
class cSoundResource;
class iMesh;
class cAnimation;

// One sprite inside an atlas picture.
struct sSpriteInfo {
    int32_t atlasIndex = 0;
    cVector2 pos;
    cVector2 size;
};

// One entry of the texture list: the file, source rectangle and bitmap-font
// file to use at normal scale (1) and at high scale (2). Texture names are lower
// case; font file names keep their case.
struct sTextureInfo {
    std::string texture1;
    std::string texture2;
    cRect rect1;
    cRect rect2;
    std::string font1;
    std::string font2;
};

// How the code that owns a resource class makes its objects.
struct sResourceLoader {
    // Makes the resource of a cache name (a URL for web textures); the object
    // reads its content now and starts with one reference. Throwing is allowed:
    // nothing is cached then.
    std::function<iResource*(const std::string& name)> make;
    // Textures only: sets the texture's atlas flag, which stays set.
    std::function<void(iResource& texture)> markAtlas;
};

class iResourceManager : public cSingleton<iResourceManager>
{
  public:
    ~iResourceManager() override = default;

    // The texture files needed to show the given names: sprite names become
    // their atlases, the texture list applies, URLs and non-pictures are left out.
    virtual std::set<std::string> collectTextureFiles(const std::set<std::string>& names) = 0;
    virtual void update() = 0;

    // Lookup-or-create of any kind; throws "Wrong resource type." when the name
    // is cached as another kind, and "No loader for this resource type." when no
    // code registered one. Never null. The typed getters below are the usual way.
    virtual iResource* getResource(eResourceType type, const std::string& name) = 0;
    // The document of a path; a missing or unreadable file gives an empty
    // document, cached like any other. Never null.
    virtual cXML* getXML(const std::string& path) = 0;

    // Forgets the cached resource of that name without deleting it: its holders
    // keep it, and the last one to give it back deletes it. One that nobody holds
    // any more is deleted by the next purge, and any left by the manager's end.
    virtual void detach(const std::string& name) = 0;
    // Forgets a resource that is being deleted; resource destructors call it.
    virtual void onResourceDeleted(iResource* resource) = 0;
    // Deletes the sounds among the device resources.
    virtual void deleteSounds() = 0;
    // Around a loss of the graphics device: drop and re-create the device objects
    // of every texture, shader and mesh handed out. reloadAll defers to the
    // reload hook when one is set.
    virtual void unloadAll() = 0;
    virtual void reloadAll() = 0;
    virtual void reloadTextures() = 0;
    // The cache name of a resource; throws "Unknown resource." when not cached.
    virtual const std::string& getResourceName(const iResource* resource) const = 0;
    // Exact lookup (the name is not folded); loads nothing, adds no reference.
    virtual iResource* findResource(const std::string& name) const = 0;

    // The resource log: every cached name with its kind, written enciphered
    // below the per-user folder; preloading loads the entries [first, end) of
    // the log's root element.
    virtual void writeResourceLog(const std::string& path) = 0;
    virtual void preloadFromLog(const cXML& node, unsigned first, unsigned end) = 0;

    // Both delete every resource that no holder uses, cached or detached.
    virtual void purgeUnused() = 0;
    virtual void deleteUnused() = 0;
    virtual void getLoadedNames(std::set<std::string>& names) const = 0;
    // Loads a resource of the kind its extension names and keeps the reference.
    virtual void load(const std::string& path) = 0;
    // Gives back one reference; the resource is deleted when none is left.
    virtual void releaseResource(const std::string& name) = 0;

    // Atlases and the texture list. isAtlasFile and hasTextureInfo compare the
    // name exactly; the others fold it first.
    virtual bool isAtlasFile(const std::string& name) const = 0;
    virtual bool isInAtlasRes(const iResource* resource) const = 0;
    virtual bool isInAtlas(const std::string& name) const = 0;
    // A name that is no sprite is a caller error: the answer is all zeros.
    virtual const sSpriteInfo& getSpriteInfo(const std::string& name) const = 0;
    virtual bool hasTextureInfo(const std::string& name) const = 0;
    // Each replaces its in-out argument by the listed variant for the current
    // display scale and leaves it as it was when the name is not listed.
    virtual void getTextureRect(const std::string& name, cRect& rect) const = 0;
    virtual void getFontFile(const std::string& name, std::string& fontFile) const = 0;
    virtual void resolveTextureName(std::string& name) const = 0;
    virtual void setReloadHook(std::function<void()> hook) = 0;

    // Registration by the code that owns each kind. A second registration for a
    // kind replaces the first. XML documents have their own built-in loader.
    virtual void registerLoader(eResourceType type, sResourceLoader loader) = 0;
    // Textures named by an http:// or https:// address.
    virtual void registerWebTextureLoader(sResourceLoader loader) = 0;
    // The display scale the texture list chooses by (above 1.9 is high scale);
    // read at every lookup, 1 until the graphics code installs its own.
    virtual void setScaleProvider(std::function<float()> scale) = 0;

    template <class T = cTexture> T* getTexture(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_TEXTURE, name));
    }
    template <class T = cFont> T* getFont(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_FONT, name));
    }
    template <class T = cShader> T* getShader(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_SHADER, name));
    }
    template <class T = cSoundResource> T* getSound(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_SOUND, name));
    }
    template <class T = iMesh> T* getMesh(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_MESH, name));
    }
    template <class T = cAnimation> T* getAnimation(const std::string& name)
    {
        return static_cast<T*>(getResource(RESOURCE_ANIMATION, name));
    }
    // The texture's atlas flag; false for a null texture.
    template <class T = cTexture> static bool isAtlasTexture(const T* texture)
    {
        return texture != nullptr && texture->isAtlas();
    }
};

// The cache name of a resource name: lower case, except for a URL.
std::string normaliseResourceName(std::string_view name);

// A caller that is done with a document gives it back here: the reference it
// held is released, the document is deleted once no holder is left, and the
// pointer is set to null. Also right for a document the caller made itself.
void releaseXml(cXML*& document);
// The same for the cached document of a path; nothing when it is not cached.
void releaseXmlByName(const std::string& path);

} // namespace Engine
