// The scene base: the textures a scene precaches come from the description
// files its entry of "common/precached_pathes.xml" lists; they load one per
// step behind the loading bar and are given back exactly on unloading.
#include "common/FrameTestSupport.h"

#include "common/ResourceLoader.h"
#include "ui/guiProgressBar.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using zdtest::frame::cGameWorld;
using zdtest::frame::cTraceCapture;

// Layout written to the progress-bar path. Its "progress" child is what barOf looks up, so a
// layout without that tag gives a loader with no bar.
const char* kBar = R"(<bar size="200 10"><progress><image tag="progress" rect="0 0 200 10"/>
                      </progress></bar>)";

class ResourceLoaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerGuiWidgets();
        // The "game" entry lists three files, but game/missing.xml is never written, so collecting
        // must skip it. The "empty" entry has no children at all.
        world.writeData("common/precached_pathes.xml",
                        R"(<list><game><a path="game/a.xml"/><b path="game/missing.xml"/>
                                 <c path="game/b.xml"/></game>
                                 <empty/></list>)");
        // Textures sit at three nesting depths here. This means collecting has to walk the whole
        // tree, not only the root's attributes.
        world.writeData("game/a.xml", R"(<screen texture="ui/back.png">
                                           <image texture="ui/x.png"><deep texture="ui/y.png"/>
                                           </image></screen>)");
        // Repeats ui/x.png from a.xml and adds an empty texture attribute. The three-name set
        // expected later shows that both the duplicate and the empty value are dropped.
        world.writeData("game/b.xml", R"(<screen><image texture="ui/x.png"/><t texture=""/>
                                         </screen>)");
    }
    // Writes the bar layout before world.start(), so a test can pass a layout without a progress
    // child. Every test calls it before constructing a loader.
    void start(const char* bar = kBar)
    {
        world.writeData(cResourceLoader::kProgressBarPath, bar);
        world.start();
    }
    // Counts exact occurrences, so a texture made or deleted twice fails the check where mere
    // presence would pass.
    size_t count(const std::vector<std::string>& names, const std::string& name) const
    {
        return size_t(std::count(names.begin(), names.end(), name));
    }
    // Returns null both when the loader has no bar union and when the union's "progress" child is
    // missing or is not a guiProgressBar.
    static guiProgressBar* barOf(const cResourceLoader& loader)
    {
        return loader.getProgressBar() == nullptr
                   ? nullptr
                   : dynamic_cast<guiProgressBar*>(loader.getProgressBar()->getChild("progress"));
    }

    cGameWorld world;
};

TEST_F(ResourceLoaderTest, TexturesOfEveryListedFileAreCollectedOnce)
{
    start();
    cResourceLoader loader("game");
    // a.xml gives back.png, x.png and y.png. b.xml's x.png merges into the set, and the missing
    // file adds nothing.
    EXPECT_EQ(loader.getResources(),
              (std::set<std::string>{"ui/back.png", "ui/x.png", "ui/y.png"}));
    // Construction only collects names: nothing is loaded and loading has not begun.
    EXPECT_TRUE(loader.getResources().size() == 3 && !loader.isLoaded() && !loader.isLoading());
}

TEST_F(ResourceLoaderTest, OneTexturePerStepBehindTheBarThenExactlyThoseAreGivenBack)
{
    start();
    cResourceLoader loader("game");
    loader.startLoading();
    guiProgressBar* bar = barOf(loader);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getProgress(), 0);
    EXPECT_TRUE(loader.isLoading());
    EXPECT_TRUE(isAnySceneLoading());

    // Three textures, so each step adds a third: 100/3 gives 33, 200/3 gives 66, and the last step
    // reaches 100. The expected values match truncating loaded*100/total.
    const std::vector<int> expected = {33, 66, 100};
    for (size_t i = 0; i < expected.size(); ++i) {
        // loadStep returns true only on the step that loads the last texture: false for i = 0 and
        // 1, true for i = 2.
        EXPECT_EQ(loader.loadStep(), i + 1 == expected.size());
        EXPECT_EQ(bar->getProgress(), expected[i]);
        EXPECT_EQ(loader.getLoaded().size(), i + 1);
    }
    EXPECT_TRUE(loader.isLoaded());
    EXPECT_FALSE(isAnySceneLoading());
    for (const char* name : {"ui/back.png", "ui/x.png", "ui/y.png"})
        EXPECT_EQ(count(world.journal.made, name), 1u) << name;

    loader.unloadResources();
    for (const char* name : {"ui/back.png", "ui/x.png", "ui/y.png"})
        EXPECT_EQ(count(world.journal.deleted, name), 1u) << name;
    EXPECT_FALSE(loader.isLoaded());

    // A new start begins from nothing behind a new bar.
    loader.startLoading();
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(barOf(loader)->getProgress(), 0);
}

TEST_F(ResourceLoaderTest, StartingTwiceKeepsTheFirstBarAndPendingSet)
{
    start();
    cTraceCapture trace;
    cResourceLoader loader("game");
    loader.startLoading();
    loader.loadStep();
    const guiUnion* first = loader.getProgressBar();
    loader.startLoading();
    EXPECT_EQ(loader.getProgressBar(), first);
    // Three resources minus the one taken by the single step before the second start. The ignored
    // start did not refill the set.
    EXPECT_EQ(loader.getPending().size(), 2u);
    EXPECT_EQ(trace.count("debug", "resources already loading"), 1u);
}

TEST_F(ResourceLoaderTest, LoadAllRecordsWhatItLoadsSoUnloadingLeaksNothing)
{
    start();
    {
        cResourceLoader loader("game");
        // loadAll runs every step at once, still through a bar, and records each texture it makes.
        loader.loadAll();
        EXPECT_TRUE(loader.isLoaded());
        EXPECT_FALSE(loader.isLoading());
        EXPECT_EQ(barOf(loader)->getProgress(), 100);
        EXPECT_EQ(world.journal.made.size(), 3u);
    }
    // Checked after the block closes, so the loader's destruction alone must give back every
    // texture that loadAll recorded.
    for (const char* name : {"ui/back.png", "ui/x.png", "ui/y.png"})
        EXPECT_EQ(count(world.journal.deleted, name), 1u) << name;
}

TEST_F(ResourceLoaderTest, ABarLayoutWithoutProgressLoadsWithoutABarAndSaysSo)
{
    start("<bar><image tag=\"back\" rect=\"0 0 10 10\"/></bar>");
    cTraceCapture trace;
    cResourceLoader loader("game");
    loader.startLoading();
    EXPECT_EQ(barOf(loader), nullptr);
    EXPECT_EQ(trace.count("debug", "has no \"progress\" bar"), 1u);
    // Steps until loadStep reports the last one. drawProgress is then called with no bar and must
    // still return normally.
    while (!loader.loadStep()) {
    }
    loader.drawProgress();
    EXPECT_TRUE(loader.isLoaded());
}

TEST_F(ResourceLoaderTest, ASceneWithoutEntryOrWithAnEmptyOneIsLoadedFromTheStart)
{
    start();
    cTraceCapture trace;
    // "absent" has no entry in the list and "empty" has one with no files. Both start out loaded,
    // with nothing pending, so startLoading never enters the loading state.
    for (const char* name : {"absent", "empty"}) {
        cResourceLoader loader(name);
        EXPECT_TRUE(loader.getResources().empty());
        EXPECT_TRUE(loader.isLoaded());
        EXPECT_TRUE(loader.loadStep());
        loader.startLoading();
        EXPECT_FALSE(loader.isLoading());
    }
    // Only the "absent" loader traces "wrong path": an empty entry is valid and stays silent.
    EXPECT_EQ(trace.count("debug", "wrong path"), 1u);
}

TEST_F(ResourceLoaderTest, TheRegistryHoldsExactlyTheLiveScenes)
{
    start();
    // Compares against the size before, so the test only assumes that each live loader adds one
    // entry and that its destruction removes it.
    const size_t before = loaderRegistry.size();
    {
        cResourceLoader first("game");
        cResourceLoader second("empty");
        EXPECT_EQ(loaderRegistry.size(), before + 2);
        EXPECT_TRUE(loaderRegistry.contains(&first));
    }
    EXPECT_EQ(loaderRegistry.size(), before);
}

} // namespace

#include "common/GameObjects.h"
#include "common/LoadingScreen.h"
#include "interfaces/IGraphics.h"

namespace
{

// The device's resource maker, reduced to counting the notices that a reload begins.
class cReloadNoticeCounter final : public Engine::iGraphResourceCreator
{
  public:
    // Every creation call returns -1 and makes nothing. Only notifyLoading has an effect, so the
    // counter sees notices without touching real resources.
    int32_t createIndexBuffer(uint32_t, std::unique_ptr<Engine::platform::gpu::iIndexBuffer>&,
                              Engine::ePool) override
    {
        return -1;
    }
    int32_t createVertexBuffer(uint32_t, uint32_t, uint32_t,
                               std::unique_ptr<Engine::platform::gpu::iVertexBuffer>&,
                               Engine::ePool) override
    {
        return -1;
    }
    int32_t createTexture(const uint8_t*, int, std::unique_ptr<Engine::platform::gpu::iTexture>&,
                          Engine::ePool, int[2], int, int) override
    {
        return -1;
    }
    int32_t createVertexShader(const uint32_t*, uint32_t, uint32_t&) override { return -1; }
    void deleteVertexShader(uint32_t*) override {}
    void notifyLoading() override { ++notices; }

    int notices = 0;
};

TEST_F(ResourceLoaderTest, EachReloadScreenTellsTheDeviceOnceWhenItIsCreated)
{
    start();
    // One texture registered with the resource manager gives the reload screen exactly one step of
    // work.
    world.resources->getResource(Engine::RESOURCE_TEXTURE, "ui/a.png");
    cReloadNoticeCounter device;
    startLoadingScreen();
    EXPECT_EQ(device.notices, 1);
    loadingScreenHolder->draw();
    // With one resource, the first step finishes the screen. The notice count stays at 1, so the
    // notice comes when the screen is created, not on each step.
    EXPECT_TRUE(loadingScreenHolder->step());
    EXPECT_EQ(device.notices, 1);
    startLoadingScreen();
    EXPECT_EQ(device.notices, 2);
    // Releases the screen here, while the fixture's world it reloads from still exists.
    loadingScreenHolder.reset();
}

TEST_F(ResourceLoaderTest, TheReloadScreenReloadsTheDeviceResourcesOnePerStep)
{
    start();
    for (const char* name : {"ui/a.png", "ui/b.png"})
        world.resources->getResource(Engine::RESOURCE_TEXTURE, name);
    // A sound is registered as well, yet remaining() below is 2. Only the two textures count as
    // reload work here.
    world.resources->getResource(Engine::RESOURCE_SOUND, "sounds/click.wav");
    startLoadingScreen();
    ASSERT_TRUE(loadingScreenHolder);
    cLoadingScreen& screen = *loadingScreenHolder;
    ASSERT_NE(screen.getBar(), nullptr);
    EXPECT_EQ(screen.remaining(), 2u);
    // Two resources: the first step reaches 50 and returns false, the second reaches 100 and
    // returns true.
    EXPECT_FALSE(screen.step());
    EXPECT_EQ(screen.getBar()->getProgress(), 50);
    EXPECT_TRUE(screen.step());
    EXPECT_EQ(screen.getBar()->getProgress(), 100);
    // Reloaded in the order the textures were registered.
    EXPECT_EQ(world.journal.loaded, (std::vector<std::string>{"ui/a.png", "ui/b.png"}));
    loadingScreenHolder.reset();
}

TEST_F(ResourceLoaderTest, TheReloadScreenWithoutABarSaysSoAndStillReloads)
{
    start("<bar><image tag=\"back\" rect=\"0 0 10 10\"/></bar>");
    world.resources->getResource(Engine::RESOURCE_TEXTURE, "ui/a.png");
    cTraceCapture trace;
    startLoadingScreen();
    EXPECT_EQ(loadingScreenHolder->getBar(), nullptr);
    EXPECT_EQ(trace.count("debug", "has no \"progress\" bar"), 1u);
    loadingScreenHolder->draw();
    EXPECT_TRUE(loadingScreenHolder->step());
    EXPECT_EQ(world.journal.loaded, (std::vector<std::string>{"ui/a.png"}));
    loadingScreenHolder.reset();
}

} // namespace
