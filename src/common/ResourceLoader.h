// The scene base. Every scene (splash, main menu, mission selection, battle)
// knows from "common/precached_pathes.xml" which textures it needs, loads them
// one per step behind a loading bar while it is being prepared, and releases
// exactly what it loaded when it is unloaded. Live scenes are listed in a
// registry so that the exit request can ask whether any is still loading.
#pragma once

#include <memory>
#include <set>
#include <string>

class guiUnion;
class guiProgressBar;
class iResourceLoader;

// Every live scene; each adds itself on construction and leaves on destruction.
extern std::set<iResourceLoader*> loaderRegistry;

// True while any live scene has textures pending.
bool isAnySceneLoading();

class iResourceLoader
{
  public:
    static constexpr const char* kPrecacheListPath = "common/precached_pathes.xml";

    // Collects the textures of the description files listed under the
    // element named like the scene.
    explicit iResourceLoader(const std::string& name);
    iResourceLoader(const iResourceLoader&) = delete;
    iResourceLoader& operator=(const iResourceLoader&) = delete;
    virtual ~iResourceLoader();

    virtual const std::string& getName() const { return m_name; }
    virtual void drawProgress() {}
    // True when nothing remains to load.
    virtual bool loadStep() { return true; }
    virtual void startLoading() = 0;
    virtual void unloadResources() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isLoading() const = 0;
    virtual void loadAll() {}
    virtual const std::set<std::string>& getResources() const { return m_resources; }

  protected:
    std::set<std::string> m_resources;
    std::string m_name;
};

class cResourceLoader : public iResourceLoader
{
  public:
    static constexpr const char* kProgressBarPath = "progressbar/progressbar.xml";

    explicit cResourceLoader(const std::string& name);
    ~cResourceLoader() override;

    void drawProgress() override;
    bool loadStep() override;
    void startLoading() override;
    void unloadResources() override;
    bool isLoaded() const override;
    bool isLoading() const override;
    void loadAll() override;

    // The loading bar's container, or null before the first startLoading.
    guiUnion* getProgressBar() const { return m_progressBar.get(); }
    const std::set<std::string>& getLoaded() const { return m_loaded; }
    const std::set<std::string>& getPending() const { return m_pending; }

  private:
    void setProgress(float percent);
    // Takes a reference to the texture and records the name as loaded.
    void loadTexture(const std::string& name);

    std::set<std::string> m_loaded;
    std::set<std::string> m_pending;
    // The loaded names whose texture could be made and is held; a texture
    // that failed counts as loaded but holds nothing to give back.
    std::set<std::string> m_held;
    std::unique_ptr<guiUnion> m_progressBar;
    // The bar's "progress" child; null when the layout has none.
    guiProgressBar* m_bar = nullptr;
};

// Builds a container from a layout file (the document is given back at once);
// the union of an unreadable file is empty.
std::unique_ptr<guiUnion> loadUnionFromFile(const std::string& path);
