// The resource manager (see IResourceManager.h): the cache of every resource by
// its folded name, the loaders registered for each kind, the device resources
// reloaded around a loss of the graphics device, the atlases and the texture
// list read at construction, and the resource log.
//
// Ownership: a resource with holders is deleted by the release that takes its
// count below 1; the cache owns the cached ones that no holder uses (until a
// purge). A detached resource leaves the cache but stays known to the manager
// until it is deleted, so that one its holders never give back, or one nobody
// held, is purged or deleted with the manager instead of leaking. Whatever the
// manager still knows when it goes, it deletes.
#pragma once

#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{

class cResourceManager : public iResourceManager
{
  public:
    // Needs the file manager when the atlases and the texture list are to be read
    // (an absent one means neither is read). Installs the XML code's document
    // resolver and the detach hooks of the XML and file code; the destructor
    // takes them away again.
    cResourceManager();
    ~cResourceManager() override;

    std::set<std::string> collectTextureFiles(const std::set<std::string>& names) override;
    void update() override {}
    iResource* getResource(eResourceType type, const std::string& name) override;
    cXML* getXML(const std::string& path) override;
    void detach(const std::string& name) override;
    void onResourceDeleted(iResource* resource) override;
    void deleteSounds() override;
    void unloadAll() override;
    void reloadAll() override;
    void reloadTextures() override;
    const std::string& getResourceName(const iResource* resource) const override;
    iResource* findResource(const std::string& name) const override;
    void writeResourceLog(const std::string& path) override;
    void preloadFromLog(const cXML& node, unsigned first, unsigned end) override;
    void purgeUnused() override;
    void deleteUnused() override { purgeUnused(); }
    void getLoadedNames(std::set<std::string>& names) const override;
    void load(const std::string& path) override;
    void releaseResource(const std::string& name) override;
    bool isAtlasFile(const std::string& name) const override;
    bool isInAtlasRes(const iResource* resource) const override;
    bool isInAtlas(const std::string& name) const override;
    const sSpriteInfo& getSpriteInfo(const std::string& name) const override;
    bool hasTextureInfo(const std::string& name) const override;
    void getTextureRect(const std::string& name, cRect& rect) const override;
    void getFontFile(const std::string& name, std::string& fontFile) const override;
    void resolveTextureName(std::string& name) const override;
    void setReloadHook(std::function<void()> hook) override { m_reloadHook = std::move(hook); }
    void registerLoader(eResourceType type, sResourceLoader loader) override;
    void registerWebTextureLoader(sResourceLoader loader) override;
    void setScaleProvider(std::function<float()> scale) override { m_scale = std::move(scale); }

    // The kind of the files with that extension (folded, without the dot);
    // RESOURCE_UNKNOWN for any other.
    static eResourceType typeFromExtension(const std::string& extension);
    static bool isUrl(const std::string& name);

    // The number of detached resources not deleted yet.
    size_t detachedCount() const { return m_detached.size(); }

  private:
    iResource* lookupOrCreate(eResourceType type, const std::string& key, bool* created);
    const sResourceLoader& loaderFor(eResourceType type, const std::string& key) const;
    iResource* textureResource(const std::string& name);
    // Follows sprite names to the path of their atlas, applying the texture list
    // at every step. False (the name left at the repeated sprite) when the chain
    // comes back to a name it passed.
    bool followSprites(std::string& name, bool& viaAtlas) const;
    // The document a cross-file copy reads; it gets no holder, so the cache keeps it.
    cXML* resolveCopySource(const std::string& file);
    void forget(iResource* resource);
    void deleteAll();
    void installHooks();
    void removeHooks();

    bool contentExists(const std::string& name) const;
    bool isHighScale() const;
    const sTextureInfo* findTextureInfo(const std::string& name) const;
    void readAtlases();
    void readAtlas(const cXML& atlas);
    void readTextureList();

    std::map<std::string, iResource*> m_resources;
    std::map<const iResource*, std::string> m_names;
    std::set<iResource*> m_deviceResources;
    std::vector<std::string> m_atlas_names;
    // Looked up for every sprite and font a layout builds: hashed.
    std::unordered_map<std::string, sSpriteInfo> m_sprites;
    std::function<void()> m_reloadHook;
    std::unordered_map<std::string, sTextureInfo> m_textureInfos;

    std::map<eResourceType, sResourceLoader> m_loaders;
    sResourceLoader m_webTextureLoader;
    std::function<float()> m_scale;
    std::set<iResource*> m_detached;
    std::function<void(const std::string&)> m_previousFileDetach;
};

} // namespace Engine
