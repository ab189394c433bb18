// 50 round avatars (the rows of a rating, the friends' places) drawn on the
// recording null device: one by one, each sets the stencil up for its mask
// and again for its picture; through a round avatars' batch the masks and the
// pictures go out together. Goal: at most 5 draws' worth of state changes.
//
// And the real thing: the briefing's friends' list of the build's data
// folder (its atlas pages and fonts) with 5 or 50 friends' rows, each with
// its round avatar, ring, place, name and score, drawn whole (window mask,
// rows, slider); the rows' avatars go through the batch the list opens
// around its items, so the draws stay the same for 5 rows and for 50.
//
// Counters per frame: draws = draw calls, clears = stencil clears,
// render_states = render-state calls (each stencil step sets 5 to 8).
#include "BenchSupport.h"
#include "FileWorldBenchSupport.h"
#include "support/BuildPaths.h"

#include "common/gfxRenderer.h"
#include "common/gfxSpriteResources.h"
#include "friends/CircledAvatarBatch.h"
#include "friends/CircledWebSprite.h"
#include "friends/FriendPlaces.h"
#include "graphics/Graphics.h"
#include "graphics/Texture.h"
#include "logic/EngineResources.h"
#include "resource/ResourceManager.h"
#include "ui/guiList.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr int kBenchAvatars = 50;

// The picture and its mask, each cut from a page of its own.
const char* const kBenchAvatarLayout = R"(<avatars><player rect="0 0 80 80" sprite_size="40 40">
    <mask rect="80 0 80 80"/></player></avatars>)";

// The recording null device under the game's renderer, gone with the object;
// run() draws once per iteration and reports the last frame's counters.
class cCountingScreen
{
  public:
    cCountingScreen()
        : m_device(static_cast<Engine::platform::gpu::iRecordingDevice&>(
              *m_headless.graphics.getDevice())),
          m_renderer(*gfxRenderer::getInstance())
    {
        m_renderer.init(20000, 960, 640);
    }
    ~cCountingScreen() { gfxRenderer::destroyInstance(); }
    cCountingScreen(const cCountingScreen&) = delete;
    cCountingScreen& operator=(const cCountingScreen&) = delete;

    template <typename tDraw> void run(benchmark::State& state, const tDraw& draw)
    {
        Engine::platform::gpu::sDeviceStats before;
        Engine::platform::gpu::sDeviceStats after;
        for (auto _ : state) {
            m_renderer.flush();
            before = m_device.stats();
            draw();
            m_renderer.flush();
            after = m_device.stats();
            m_device.clearRecords();
        }
        state.counters["draws"] = double(after.drawCalls - before.drawCalls);
        state.counters["clears"] = double(after.clears - before.clears);
        state.counters["render_states"] = double(after.renderStateCalls - before.renderStateCalls);
    }

  private:
    cHeadlessGraphics m_headless;
    Engine::platform::gpu::iRecordingDevice& m_device;
    gfxRenderer& m_renderer;
};

// state.range(0): 1 through a batch, 0 one by one.
void BM_CircledAvatars50(benchmark::State& state)
{
    cCountingScreen screen;
    const std::unique_ptr<Engine::cTexture> faces = whitePage();
    const std::unique_ptr<Engine::cTexture> masks = whitePage();
    Engine::cXML layout(kBenchAvatarLayout, std::strlen(kBenchAvatarLayout));
    std::vector<std::unique_ptr<cCircledWebSprite>> avatars;
    for (int i = 0; i < kBenchAvatars; ++i) {
        auto avatar = std::make_unique<cCircledWebSprite>(&layout, "player");
        faces->addRef();
        avatar->placeholder()->setTexture(faces.get());
        masks->addRef();
        avatar->mask()->setTexture(masks.get());
        avatars.push_back(std::move(avatar));
    }
    const bool batched = state.range(0) != 0;
    screen.run(state, [&] {
        std::optional<cCircledAvatarBatch> batch;
        if (batched)
            batch.emplace();
        for (int i = 0; i < kBenchAvatars; ++i)
            avatars[size_t(i)]->drawAt(float(i % 10) * 50.0f, float(i / 10) * 50.0f);
    });
    state.SetItemsProcessed(state.iterations() * kBenchAvatars);
    for (auto& avatar : avatars) {
        avatar->placeholder()->releaseTexture();
        avatar->mask()->releaseTexture();
    }
    avatars.clear();
}
BENCHMARK(BM_CircledAvatars50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The briefing's layout element "list" tagged "friend_list", or null.
Engine::cXML* friendListElement(Engine::cXML& layout)
{
    for (unsigned i = 0; i < layout.getChildCount(); ++i) {
        Engine::cXML* child = nullptr;
        std::string name;
        if (layout.getChildAt(i, child, &name) && name == "list" &&
            child->getAttribute("tag") == u"friend_list")
            return child;
    }
    return nullptr;
}

// state.range(0): the rows.
void BM_FriendRowsList(benchmark::State& state)
{
    cCountingScreen screen;
    {
        cBenchFileWorld files("zd-friend-rows-bench");
        files.open(zdtest::binaryDir());
        Engine::connectEngineResources();
        connectSpriteTextures();
        registerGuiWidgets();
        Engine::cXML* layout = files.resources->getXML("game/briefing/briefing_dialog.xml");
        Engine::cXML* listElement = layout != nullptr ? friendListElement(*layout) : nullptr;
        Engine::cXML* rowElement = nullptr;
        if (listElement == nullptr || !layout->getChild("friend", rowElement)) {
            state.SkipWithError("no briefing layout in the build's data folder");
        } else {
            guiList list(1, listElement);
            tUserScoreRows scores;
            const auto rows = size_t(state.range(0));
            for (size_t i = 0; i < rows; ++i) {
                const std::string uid = "f" + std::to_string(i);
                scores.push_back(
                    {sSocialUser(kSocialUserNetwork, uid, "Friend " + uid, "", ""), int(5000 - i)});
            }
            fillFriendRows(list, *rowElement, scores, rows);
            screen.run(state, [&list] { list.draw(); });
            state.counters["rows"] = double(list.getItems().size());
        }
        disconnectSpriteTextures();
        Engine::disconnectEngineResources();
    }
}
BENCHMARK(BM_FriendRowsList)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
