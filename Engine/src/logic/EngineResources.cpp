/*
 * Registers a factory for each resource kind with the resource manager, and points the texture,
 * mesh and sound code at byte readers and a sound library that go through it. Connecting does
 * nothing while no resource manager exists, so it has to run after the manager is created. The
 * sound library handed out is a file-local object that lives for the whole program.
 * disconnectEngineResources clears the readers and the library again.
 */
#include "logic/EngineResources.h"

#include "file/MemoryFile.h"
#include "graphics/Animation.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/MeshFiles.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/WebTexture.h"
#include "interfaces/IGraphics.h"
#include "interfaces/IResourceManager.h"
#include "logic/SettingsDocument.h"
#include "sound/SoundFiles.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundResource.h"

#include <memory>

namespace Engine
{

namespace
{

// A picture file without content (nothing, or nothing but the enciphered-file
// tag) is what an interrupted write leaves behind: it is logged as damaged, a
// per-user one is kept aside, and the texture then reports it unreadable.
bool readTextureContent(const std::string& name, std::vector<uint8_t>& bytes)
{
    // A failed read returns false with no log here; only a read that succeeds with zero bytes is
    // treated as damage.
    if (!readContentFile(name, bytes))
        return false;
    if (!bytes.empty())
        return true;
    logSettingsError("Texture file " + name + " is empty; it is damaged" +
                     keepDamagedUserFile(name, "The damaged picture") + ".");
    return false;
}

bool readSoundContent(const std::string& name, std::vector<uint8_t>& bytes)
{
    if (!readContentFile(name, bytes))
        return false;
    // A file larger than kMaxSoundFileBytes is refused after it has been read, so the sound code
    // never receives it.
    return bytes.size() <= kMaxSoundFileBytes;
}

// Sounds shared through the resource manager's cache, like every resource.
class cResourceSoundLibrary final : public iSoundLibrary
{
  public:
    cSoundResource* getSound(const std::string& name) override
    {
        iResourceManager* resources = iResourceManager::instance();
        // Without a resource manager no sound can be shared, so null is returned.
        return resources != nullptr ? resources->getSound<cSoundResource>(name) : nullptr;
    }
    void releaseSound(cSoundResource* resource) override
    {
        iResourceManager* resources = iResourceManager::instance();
        if (resources == nullptr || resource == nullptr)
            return;
        // The manager releases by name, so the name it holds for this resource is looked up first.
        resources->releaseResource(resources->getResourceName(resource));
    }
};

cResourceSoundLibrary g_soundLibrary;

} // namespace

void connectEngineResources()
{
    iResourceManager* resources = iResourceManager::instance();
    if (resources == nullptr)
        return;

    // Each loader is a factory plus an optional second function that is given the made resource.
    // Textures, both by name and by web address, use it to mark themselves as atlas textures; the
    // other kinds pass an empty one.
    resources->registerLoader(
        RESOURCE_TEXTURE,
        {[](const std::string& name) -> iResource* { return new cTexture(name); },
         [](iResource& texture) { static_cast<cTexture&>(texture).setAtlas(true); }});
    resources->registerLoader(
        RESOURCE_FONT, {[](const std::string& name) -> iResource* { return new cFont(name); }, {}});
    resources->registerWebTextureLoader(
        {[](const std::string& url) -> iResource* { return new cWebTexture(url); },
         [](iResource& texture) { static_cast<cTexture&>(texture).setAtlas(true); }});
    resources->registerLoader(
        RESOURCE_SOUND,
        {[](const std::string& name) -> iResource* { return new cSoundResource(name); }, {}});
    resources->registerLoader(
        RESOURCE_MESH, {[](const std::string& name) -> iResource* { return loadMesh(name); }, {}});
    resources->registerLoader(
        RESOURCE_SHADER,
        {[](const std::string& name) -> iResource* { return new cShader(name); }, {}});
    resources->registerLoader(
        RESOURCE_ANIMATION,
        {[](const std::string& name) -> iResource* { return new cAnimation(name); }, {}});
    // Falls back to a scale of 1 while no graphics device exists.
    resources->setScaleProvider([] {
        iGraphics* graphics = iGraphics::instance();
        return graphics != nullptr ? graphics->getScale() : 1.0f;
    });

    cTexture::setFileReader(readTextureContent);
    setMeshFileReader(readContentFile);
    setSoundFileReader(readSoundContent);
    setSoundLibrary(&g_soundLibrary);
}

// Only the readers and the sound library are cleared; the loaders stay registered with the
// resource manager.
void disconnectEngineResources()
{
    cTexture::setFileReader(nullptr);
    setMeshFileReader(nullptr);
    setSoundFileReader(nullptr);
    setSoundLibrary(nullptr);
}

} // namespace Engine
