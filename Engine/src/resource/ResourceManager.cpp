// The resource manager's cache: making, sharing, releasing, detaching and
// purging resources, the device reload, and the hooks that connect the XML and
// file code to the cache. The atlases and the texture list are in
// ResourceAtlases.cpp, the resource log in ResourceLog.cpp.
#include "resource/ResourceManager.h"

#include "Platform.h"
#include "file/FileManager.h"
#include "file/FilePaths.h"
#include "file/FileServices.h"
#include "net/UrlEncoding.h"
#include "xml/XMLSupport.h"

#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

namespace
{

// Errors are thrown as plain string pointers, so callers must catch const char*.
constexpr const char* kWrongType = "Wrong resource type.";
constexpr const char* kNoLoader = "No loader for this resource type.";

// This relies on the enum order from RESOURCE_TEXTURE to RESOURCE_ANIMATION. RESOURCE_XML must
// fall inside that range, or getXML would throw kNoLoader.
bool isLoadableType(eResourceType type)
{
    return type >= RESOURCE_TEXTURE && type <= RESOURCE_ANIMATION;
}

} // namespace

cResourceManager::cResourceManager()
{
    // The document loader is built in here, and registerLoader refuses to replace it.
    m_loaders[RESOURCE_XML].make = [](const std::string& name) -> iResource* {
        return new cXML(name);
    };
    // The hooks are installed before the atlas documents are read. If reading throws, the
    // destructor will not run, so hooks and resources are undone here before the exception is
    // rethrown.
    installHooks();
    try {
        readAtlases();
        readTextureList();
    } catch (...) {
        removeHooks();
        deleteAll();
        throw;
    }
}

cResourceManager::~cResourceManager()
{
    removeHooks();
    deleteAll();
}

void cResourceManager::installHooks()
{
    // Both lambdas capture this, so removeHooks must run before the manager is gone.
    cXML::setDocumentResolver([this](const std::string& file) { return resolveCopySource(file); });
    cXML::setDetachHook([this](const std::string& path) { detach(path); });
    sFileServices& services = fileServices();
    // The detach hook that was in place before is kept, and removeHooks puts it back.
    m_previousFileDetach = std::move(services.detachResource);
    services.detachResource = [this](const std::string& name) { detach(name); };
}

void cResourceManager::removeHooks()
{
    cXML::setDocumentResolver(nullptr);
    cXML::setDetachHook(nullptr);
    fileServices().detachResource = std::move(m_previousFileDetach);
    // An empty function is replaced with a no-op, so callers can call detachResource without
    // checking it first.
    if (!fileServices().detachResource)
        fileServices().detachResource = [](const std::string&) {};
}

// Smallest name first. Each resource leaves every container before it is deleted,
// so a destructor that reaches back into the manager finds it consistent.
void cResourceManager::deleteAll()
{
    // begin() is read again on each pass because forget, or a destructor calling
    // onResourceDeleted, may have removed other entries.
    while (!m_resources.empty()) {
        iResource* resource = m_resources.begin()->second;
        forget(resource);
        delete resource;
    }
    while (!m_detached.empty()) {
        iResource* resource = *m_detached.begin();
        // The entry is erased before the delete, so onResourceDeleted from the destructor finds
        // nothing left to remove.
        m_detached.erase(m_detached.begin());
        delete resource;
    }
    m_deviceResources.clear();
    m_atlas_names.clear();
    m_sprites.clear();
    m_textureInfos.clear();
}

bool cResourceManager::isUrl(const std::string& name)
{
    const std::string head = foldCase(name.substr(0, 8));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

eResourceType cResourceManager::typeFromExtension(const std::string& extension)
{
    // The keys are lower case and the match is exact, so an extension passed in upper case maps to
    // RESOURCE_UNKNOWN.
    static const std::map<std::string, eResourceType> types = {
        {"dds", RESOURCE_TEXTURE}, {"jng", RESOURCE_TEXTURE},    {"png", RESOURCE_TEXTURE},
        {"jpg", RESOURCE_TEXTURE}, {"tga", RESOURCE_TEXTURE},    {"bmp", RESOURCE_TEXTURE},
        {"pvr", RESOURCE_TEXTURE}, {"xml", RESOURCE_XML},        {"fnt", RESOURCE_FONT},
        {"vsh", RESOURCE_SHADER},  {"ogg", RESOURCE_SOUND},      {"wav", RESOURCE_SOUND},
        {"mesh", RESOURCE_MESH},   {"anim", RESOURCE_ANIMATION},
    };
    const auto found = types.find(extension);
    return found == types.end() ? RESOURCE_UNKNOWN : found->second;
}

void cResourceManager::registerLoader(eResourceType type, sResourceLoader loader)
{
    // Documents are this code's own: getXML hands them out as cXML.
    if (!isLoadableType(type) || type == RESOURCE_XML) {
        debugPrintString("(EE) RES_MGR: no loader can be registered for resource type " +
                         std::to_string(static_cast<int>(type)));
        return;
    }
    m_loaders[type] = std::move(loader);
}

void cResourceManager::registerWebTextureLoader(sResourceLoader loader)
{
    m_webTextureLoader = std::move(loader);
}

// URL textures always go to the web loader. An unknown type gets a loader with an empty make,
// which lookupOrCreate turns into kNoLoader.
const sResourceLoader& cResourceManager::loaderFor(eResourceType type, const std::string& key) const
{
    static const sResourceLoader none;
    if (type == RESOURCE_TEXTURE && isUrl(key))
        return m_webTextureLoader;
    const auto found = m_loaders.find(type);
    return found == m_loaders.end() ? none : found->second;
}

iResource* cResourceManager::lookupOrCreate(eResourceType type, const std::string& key,
                                            bool* created)
{
    if (created != nullptr)
        *created = false;
    // A cache hit adds a holder. The same name asked for as a different type throws rather than
    // making a second resource.
    if (const auto found = m_resources.find(key); found != m_resources.end()) {
        if (found->second->getType() != type)
            throw kWrongType;
        return found->second->addRef();
    }
    const sResourceLoader& loader = loaderFor(type, key);
    if (!loader.make)
        throw kNoLoader;
    // Registered only once it is whole: a constructor that throws leaves the
    // cache as it was.
    std::unique_ptr<iResource> made(loader.make(key));
    if (!made)
        throw kNoLoader;
    // Throwing here lets unique_ptr delete the new object, so nothing is cached.
    if (made->getType() != type)
        throw kWrongType;
    // Reading the content may have cached other resources; should one of them
    // have been this very name, the first one made stays the shared one.
    if (const auto again = m_resources.find(key); again != m_resources.end()) {
        made.reset();
        if (again->second->getType() != type)
            throw kWrongType;
        return again->second->addRef();
    }
    // m_resources and m_names are reverse maps of each other, and forget removes from both
    // together.
    m_resources.emplace(key, made.get());
    m_names.emplace(made.get(), key);
    if (created != nullptr)
        *created = true;
    return made.release();
}

iResource* cResourceManager::getResource(eResourceType type, const std::string& name)
{
    // Textures take their own path, through the texture list and the sprite chain, before the
    // cache lookup.
    if (type == RESOURCE_TEXTURE)
        return textureResource(name);
    if (!isLoadableType(type))
        throw kNoLoader;
    const std::string key = normaliseResourceName(name);
    bool created = false;
    iResource* resource = lookupOrCreate(type, key, &created);
    // Shaders are added on every call, and the set drops duplicates; meshes are added only when
    // newly made. Only this set is touched by unloadAll and reloadAll.
    if (type == RESOURCE_SHADER || (type == RESOURCE_MESH && created))
        m_deviceResources.insert(resource);
    return resource;
}

cXML* cResourceManager::getXML(const std::string& path)
{
    // The cast holds because lookupOrCreate has already checked that the type is RESOURCE_XML.
    return static_cast<cXML*>(getResource(RESOURCE_XML, path));
}

iResource* cResourceManager::textureResource(const std::string& name)
{
    std::string key = normaliseResourceName(name);
    // The order is normalise, then the texture list, then the sprite chain. After a cycle, the
    // name the chain stopped at is loaded as a plain file.
    resolveTextureName(key);
    bool viaAtlas = false;
    if (!followSprites(key, viaAtlas))
        debugPrintString("(EE) RES_MGR: sprite names lead back to " + nameForLog(key) +
                         "; loaded as a texture file");
    iResource* texture = lookupOrCreate(RESOURCE_TEXTURE, key, nullptr);
    if (viaAtlas) {
        // markAtlas is optional, so a loader without it gets no mark.
        if (const sResourceLoader& loader = loaderFor(RESOURCE_TEXTURE, key); loader.markAtlas)
            loader.markAtlas(*texture);
    }
    m_deviceResources.insert(texture);
    return texture;
}

cXML* cResourceManager::resolveCopySource(const std::string& file)
{
    const std::string key = normaliseResourceName(file);
    // A document already cached is returned without adding a holder. A new one is released
    // straight away, so the cache keeps it with no holder, as preloadFromLog does.
    if (const auto found = m_resources.find(key); found != m_resources.end()) {
        if (found->second->getType() != RESOURCE_XML) {
            xmlDiagnostic("(EE) XML copy from " + file + ": the name is not a document");
            return nullptr;
        }
        return static_cast<cXML*>(found->second);
    }
    iResource* document = lookupOrCreate(RESOURCE_XML, key, nullptr);
    document->release();
    return static_cast<cXML*>(document);
}

void cResourceManager::forget(iResource* resource)
{
    // A detached resource has no entry in m_names, yet it is still removed from the device set.
    const auto name = m_names.find(resource);
    if (name != m_names.end()) {
        m_resources.erase(name->second);
        m_names.erase(name);
    }
    m_deviceResources.erase(resource);
}

// This is reached from cResource's destructor, so deleting a resource by any route removes it from
// every container.
void cResourceManager::onResourceDeleted(iResource* resource)
{
    forget(resource);
    m_detached.erase(resource);
}

void cResourceManager::detach(const std::string& name)
{
    // A detached resource leaves the name lookup, so the next request makes a fresh one. It stays
    // in m_detached so that purgeUnused or deleteAll can still delete it.
    const auto found = m_resources.find(normaliseResourceName(name));
    if (found == m_resources.end())
        return;
    iResource* resource = found->second;
    forget(resource);
    m_detached.insert(resource);
}

void cResourceManager::releaseResource(const std::string& name)
{
    const auto found = m_resources.find(normaliseResourceName(name));
    if (found == m_resources.end())
        return;
    iResource* resource = found->second;
    // release is true only when the count drops below one. Any other holder keeps the resource
    // cached and alive.
    if (!resource->release())
        return;
    forget(resource);
    debugPrintString("RES_MGR: deleting not used resource " + nameForLog(resource->getName()));
    delete resource;
}

void cResourceManager::purgeUnused()
{
    // The unused resources are gathered first because deleting them changes the containers that
    // were being walked.
    std::vector<iResource*> unused;
    for (const auto& [name, resource] : m_resources) {
        if (!resource->isUsed())
            unused.push_back(resource);
    }
    for (iResource* resource : m_detached) {
        if (!resource->isUsed())
            unused.push_back(resource);
    }
    for (iResource* resource : unused) {
        // A destructor may have given back, and so deleted, a later one.
        if (m_names.count(resource) == 0 && m_detached.count(resource) == 0)
            continue;
        onResourceDeleted(resource);
        delete resource;
    }
}

void cResourceManager::deleteSounds()
{
    std::vector<iResource*> sounds;
    for (iResource* resource : m_deviceResources) {
        if (resource->getType() == RESOURCE_SOUND)
            sounds.push_back(resource);
    }
    for (iResource* resource : sounds) {
        // This is the same guard as in purgeUnused: a sound deleted by an earlier destructor has
        // already left the set.
        if (m_deviceResources.count(resource) == 0)
            continue;
        onResourceDeleted(resource);
        delete resource;
    }
}

void cResourceManager::unloadAll()
{
    // Only the device set is unloaded; documents, fonts and the other kinds are left loaded.
    for (iResource* resource : m_deviceResources)
        resource->unload();
}

void cResourceManager::reloadAll()
{
    if (m_deviceResources.empty())
        return;
    // When a reload hook is set, it replaces the per-resource load completely.
    if (m_reloadHook) {
        m_reloadHook();
        return;
    }
    for (iResource* resource : m_deviceResources)
        resource->load();
}

void cResourceManager::reloadTextures()
{
    std::vector<iResource*> textures;
    // Every cached texture is reloaded, but detached textures are not in m_resources and so are
    // skipped.
    for (const auto& [name, resource] : m_resources) {
        if (resource->getType() == RESOURCE_TEXTURE)
            textures.push_back(resource);
    }
    for (iResource* texture : textures) {
        texture->unload();
        texture->load();
    }
}

const std::string& cResourceManager::getResourceName(const iResource* resource) const
{
    const auto found = m_names.find(resource);
    // This throws for detached resources as well as unknown ones, because both lack an entry in
    // m_names.
    if (found == m_names.end())
        throw "Unknown resource.";
    return found->second;
}

iResource* cResourceManager::findResource(const std::string& name) const
{
    // The name is not normalised here, so the caller must pass the cache key form.
    const auto found = m_resources.find(name);
    return found == m_resources.end() ? nullptr : found->second;
}

void cResourceManager::getLoadedNames(std::set<std::string>& names) const
{
    // The set is cleared first, so it holds only the current keys afterwards.
    names.clear();
    for (const auto& entry : m_resources)
        names.insert(entry.first);
}

void cResourceManager::load(const std::string& path)
{
    // A path with an unknown extension is ignored without any message.
    const eResourceType type = typeFromExtension(cFileManager::getExtension(path));
    if (type != RESOURCE_UNKNOWN)
        getResource(type, path);
}

} // namespace Engine
