// Helpers shared by the resource tests: a resource of any kind that records its
// life, and a temporary world with a data folder, a per-user folder, the file
// manager and the resource manager with loaders that make such resources.
#pragma once

#include "file/FileManager.h"
#include "graphics/Texture.h"
#include "graphics/WebTexture.h"
#include "resource/ResourceManager.h"
#include "support/file/FileTestSupport.h"

#include "TextConversions.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace resTest
{

struct sJournal {
    std::vector<std::string> made;
    std::vector<std::string> deleted;
    std::vector<std::string> unloaded;
    std::vector<std::string> loaded;
};

class cFakeResource : public Engine::cResource
{
  public:
    cFakeResource(const std::string& name, Engine::eResourceType type, sJournal& journal)
        : cResource(name), m_type(type), m_journal(journal)
    {
        m_journal.made.push_back(name);
    }
    ~cFakeResource() override { m_journal.deleted.push_back(getName()); }

    Engine::eResourceType getType() const override { return m_type; }
    void unload() override { m_journal.unloaded.push_back(getName()); }
    void load() override { m_journal.loaded.push_back(getName()); }

    int32_t refCount() const { return m_refCount; }
    bool isAtlas() const { return m_atlas; }
    void setAtlas(bool atlas) { m_atlas = atlas; }
    bool isWeb() const { return m_web; }
    void setWeb() { m_web = true; }

  private:
    Engine::eResourceType m_type;
    sJournal& m_journal;
    bool m_atlas = false;
    bool m_web = false;
};

inline Engine::sResourceLoader fakeLoader(Engine::eResourceType type, sJournal& journal,
                                          bool web = false)
{
    Engine::sResourceLoader loader;
    loader.make = [type, &journal, web](const std::string& name) -> Engine::iResource* {
        auto* made = new cFakeResource(name, type, journal);
        if (web)
            made->setWeb();
        return made;
    };
    loader.markAtlas = [](Engine::iResource& texture) {
        static_cast<cFakeResource&>(texture).setAtlas(true);
    };
    return loader;
}

// Files are written before start(): the file manager indexes its folders once.
class cResourceWorld
{
  public:
    cResourceWorld() : services(appData, u"Saves") {}
    ~cResourceWorld() { stop(); }
    cResourceWorld(const cResourceWorld&) = delete;
    cResourceWorld& operator=(const cResourceWorld&) = delete;

    void writeData(const std::string& name, const std::string& bytes)
    {
        fileTest::writeBytes(data + name, bytes);
    }
    void writeUser(const std::string& name, const std::string& bytes)
    {
        fileTest::writeBytes(user + name, bytes);
    }

    // dataFolder: another data folder to index instead of the world's own.
    void start(const std::string& dataFolder = {})
    {
        stop();
        files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(root.path()), "pack",
                                                       Engine::tPackFilter{},
                                                       Engine::utf8ToWide(dataFolder));
        resources = std::make_unique<Engine::cResourceManager>();
        for (const Engine::eResourceType type :
             {Engine::RESOURCE_TEXTURE, Engine::RESOURCE_FONT, Engine::RESOURCE_SHADER,
              Engine::RESOURCE_SOUND, Engine::RESOURCE_MESH, Engine::RESOURCE_ANIMATION})
            resources->registerLoader(type, fakeLoader(type, journal));
        resources->registerWebTextureLoader(fakeLoader(Engine::RESOURCE_TEXTURE, journal, true));
        resources->setScaleProvider([this] { return scale; });
    }
    void stop()
    {
        resources.reset();
        files.reset();
    }

    // Declared in the order they are made: the folders first, the file
    // services before the managers that use them.
    fileTest::cTempFolder root;
    // Both folders' paths hold capitals, as real installations may.
    const std::string data = root.path() + "/data/";
    const std::string appData = root.path() + "/Home";
    const std::string user = appData + "/Saves/";
    sJournal journal;
    float scale = 1.0f;

    fileTest::cServiceRecorder services;
    std::unique_ptr<Engine::cFileManager> files;
    std::unique_ptr<Engine::cResourceManager> resources;
};

// Textures and web textures made as the game makes them, for code that reads
// them as textures (fonts, buttons) over the recording loaders above: a
// recorded resource handed out as a texture would be the wrong type.
inline void useRealTextures(Engine::iResourceManager& resources)
{
    const auto markAtlas = [](Engine::iResource& texture) {
        static_cast<Engine::cTexture&>(texture).setAtlas(true);
    };
    resources.registerLoader(
        Engine::RESOURCE_TEXTURE,
        {[](const std::string& name) -> Engine::iResource* { return new Engine::cTexture(name); },
         markAtlas});
    resources.registerWebTextureLoader(
        {[](const std::string& url) -> Engine::iResource* { return new Engine::cWebTexture(url); },
         markAtlas});
}

} // namespace resTest
