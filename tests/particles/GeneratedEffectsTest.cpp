// The effects the build generates into the data folder load and play.
#include "support/BuildPaths.h"
#include "support/ContentFolders.h"
#include "support/game/ShippedRepairLevels.h"

#include "GpuDevice.h"
#include "TextConversions.h"
#include "game/ExplodingManager.h"
#include "game/towers/TowerHealing.h"
#include "missionselector/MissionButton.h"
#include "particles/BitmapsFile.h"
#include "particles/BlazeFile.h"
#include "particles/ParticleTestSupport.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#if defined(ZD_HAVE_TOOLS)

using namespace BlazeParticles;

namespace
{

using contentTest::readText;
// The effect names of the generated catalogue.
std::set<std::string> catalogueNames()
{
    const Engine::cXML catalogue(
        (std::filesystem::path(zdtest::builtDataDir()) / "particles" / "particles.xml").string());
    std::set<std::string> names;
    Engine::cXML* particles = nullptr;
    if (!catalogue.getChild("particles", particles))
        return names;
    Engine::cXML* entry = nullptr;
    for (unsigned i = 0; particles->getChildAt(i, entry); ++i)
        names.insert(wideToUtf8(entry->getAttribute("name")));
    return names;
}

// Whether an attribute names an effect of the catalogue: "effect", any
// "..._effect" or "..._effect2", "effect_on_click", "fire_name" and
// "..._blaze_name"; the "name" of a particle widget (a child of a
// "particles" list, or a "particle_effect", "selection_effect" or
// "state_effect" element); the "icons" of a tower button's "particles".
bool namesAnEffect(const std::string& element, const std::string& parent,
                   const std::string& attribute)
{
    static const std::regex effectAttribute(
        "effect|.*_effect2?|effect_on_click|fire_name|.*_blaze_name");
    if (std::regex_match(attribute, effectAttribute))
        return true;
    if (attribute == "name")
        return parent == "particles" || element == "particle_effect" ||
               element == "selection_effect" || element == "state_effect";
    return attribute == "icons" && element == "particles";
}

void collectEffectNames(const Engine::cXML& node, const std::string& name,
                        const std::string& parent, const std::string& where,
                        std::map<std::string, std::string>& out)
{
    for (const auto& [attribute, value] : node.getAttributes()) {
        if (!value.empty() && namesAnEffect(name, parent, attribute))
            out.emplace(wideToUtf8(value), where + " <" + name + " " + attribute + ">");
    }
    Engine::cXML* child = nullptr;
    std::string childName;
    for (unsigned i = 0; node.getChildAt(i, child, &childName); ++i)
        collectEffectNames(*child, childName, name, where, out);
}

// A library whose shared bitmaps files are read from the data folder, as
// the game reads them.
struct sShippedKit {
    sShippedKit() { kit.library->InitGraphics(kit.device.get(), &loader); }

    particletest::sKit kit;
    BlazeBitmapsFileLoader loader{
        kit.device.get(), [](const char* name, std::vector<uint8_t>& out) {
            std::ifstream in(std::filesystem::path(zdtest::builtDataDir()) / name,
                             std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return !out.empty();
        }};
};

// How far from its spawn point the farthest corner of any particle's quad of
// the shipped effect goes while it plays (four seconds at 60 frames a second,
// spawned at the screen's middle).
float farthestReach(particletest::sKit& kit, const std::string& name)
{
    const std::string path =
        (std::filesystem::path(zdtest::builtDataDir()) / "particles" / (name + ".blaze")).string();
    SeedRandom(5);
    std::unique_ptr<IBlazeFile> file = kit.library->LoadBlazeFile(path.c_str());
    file->CreateTextures();
    auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
    float farthest = 0.0f;
    for (int step = 0; step < 240; ++step) {
        kit.gpu->clearRecords();
        emitter->Move(float(step) / 60.0f, 1.0f / 60.0f, 480.0f, 320.0f, 0.0f, true);
        emitter->Render();
        kit.library->Flush();
        for (const sDrawRecord& draw : kit.gpu->draws())
            for (size_t at = 0; at + sizeof(particletest::sVertex) <= draw.vertices.size();
                 at += sizeof(particletest::sVertex)) {
                particletest::sVertex v;
                std::memcpy(&v, draw.vertices.data() + at, sizeof v);
                farthest = std::max(farthest, std::hypot(v.x - 480.0f, v.y - 320.0f));
            }
    }
    return farthest;
}

// Two numbers of an attribute such as "12 576".
Engine::cVector2 pairOf(const Engine::cXML& node, const char* attribute)
{
    std::istringstream in(wideToUtf8(node.getAttribute(attribute)));
    Engine::cVector2 pair(-1.0f, -1.0f);
    in >> pair.x >> pair.y;
    return pair;
}

} // namespace

TEST(GeneratedEffects, EveryCataloguedEffectLoadsAndPlays)
{
    const std::filesystem::path folder =
        std::filesystem::path(zdtest::builtDataDir()) / "particles";
    std::ifstream catalogue(folder / "particles.xml");
    const std::string xml((std::istreambuf_iterator<char>(catalogue)),
                          std::istreambuf_iterator<char>());
    particletest::sKit kit;
    // Shared bitmaps files are read from the data folder, as the game does.
    BlazeBitmapsFileLoader dataLoader(kit.device.get(), [](const char* name,
                                                           std::vector<uint8_t>& out) {
        std::ifstream in(std::filesystem::path(zdtest::builtDataDir()) / name, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return bool(in) || !out.empty();
    });
    kit.library->InitGraphics(kit.device.get(), &dataLoader);
    int effects = 0;
    int atlasShapes = 0;
    for (size_t at = xml.find("filename=\""); at != std::string::npos;
         at = xml.find("filename=\"", at + 1)) {
        const size_t start = at + 10;
        const std::string relative = xml.substr(start, xml.find('"', start) - start);
        SCOPED_TRACE(relative);
        const std::string path =
            (std::filesystem::path(zdtest::builtDataDir()) / relative).string();
        std::unique_ptr<IBlazeFile> file;
        ASSERT_NO_THROW(file = kit.library->LoadBlazeFile(path.c_str()));
        ASSERT_GE(file->GetNumEmitters(), 1);
        ASSERT_NO_THROW(file->CreateTextures());
        // Pictures from a shared bitmaps file carry no image bytes of their
        // own: they take the file's atlas as their texture.
        for (int id = 1; id <= 8; ++id) {
            const CBlazeParticleShape* shape = static_cast<CBlazeFile&>(*file).FindShape(id);
            if (shape == nullptr || shape->m_frames.empty() || !shape->m_frames[0].m_file.empty())
                continue;
            ++atlasShapes;
            EXPECT_NE(shape->m_frames[0].GetTexture(), nullptr) << "picture " << id;
        }
        auto emitter = file->CreateEmitter(file->GetEmitter(0)->GetName());
        int drawn = 0;
        for (int step = 0; step < 30; ++step) {
            emitter->Move(float(step) / 60.0f, 1.0f / 60.0f, 480.0f, 320.0f, 0.0f, true);
            drawn += emitter->Render();
        }
        kit.library->Flush();
        EXPECT_GT(drawn, 0);
        ++effects;
    }
    EXPECT_GE(effects, 4);
    EXPECT_GE(atlasShapes, 2) << "the fireflies' pictures come from a shared bitmaps file";
    EXPECT_FALSE(kit.gpu->draws().empty());
}

// Every picture of every shipped effect is drawn by some layer: the reader
// drops the frames of a picture no layer uses, so such a picture was a fault
// of its description.
TEST(GeneratedEffects, EveryShippedPictureKeepsItsFrames)
{
    sShippedKit shipped;
    particletest::sKit& kit = shipped.kit;
    int shapes = 0;
    for (const std::string& name : catalogueNames()) {
        SCOPED_TRACE(name);
        const std::string path =
            (std::filesystem::path(zdtest::builtDataDir()) / "particles" / (name + ".blaze"))
                .string();
        std::unique_ptr<IBlazeFile> file;
        ASSERT_NO_THROW(file = kit.library->LoadBlazeFile(path.c_str()));
        for (const auto& shape : static_cast<CBlazeFile&>(*file).GetShapes()) {
            EXPECT_FALSE(shape->m_frames.empty()) << "picture " << shape->m_name.c_str();
            ++shapes;
        }
    }
    EXPECT_GT(shapes, 0);
}

// Every effect the content names, in the data folder's XML files and in the
// game's own spawning calls, is in the generated catalogue: none is reported
// missing at run time.
TEST(GeneratedEffects, EveryEffectTheContentNamesIsCatalogued)
{
    const std::set<std::string> catalogue = catalogueNames();
    ASSERT_FALSE(catalogue.empty());
    std::map<std::string, std::string> named;
    const std::filesystem::path source(zdtest::sourceDir());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "data")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        const std::string relative = entry.path().lexically_relative(source).string();
        const Engine::cXML document(entry.path().string());
        collectEffectNames(document, "", "", relative, named);
    }
    // The world map's open effect, the shop's locked-tab effect and the like
    // are named by the code that spawns them (names put together at run
    // time, as the castle's numbered flames, are not seen here).
    static const std::regex spawn(
        "(?:addEmitter|createEmitter|setEffect)\\(\\s*\"([a-z0-9_]+)\"\\s*[,)]");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "src")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        const std::string text = readText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), spawn), end; it != end; ++it)
            named.emplace((*it)[1].str(), entry.path().lexically_relative(source).string());
    }
    for (int state = 0; state <= 6; ++state)
        named.emplace(cMissionButton::effectOfState(state), "mission button state");

    // The scan finds what it looks for.
    for (const char* known : {"tower_fire_big", "coin_burst", "meteor_target", "flame_3",
                              "world_map_fireflies", "button_sparks", "explosion_snow",
                              "mission_selector_expl", "locks_shutters", "gold_mission_btn"})
        EXPECT_EQ(named.count(known), 1u) << known;
    for (const auto& [name, where] : named)
        EXPECT_EQ(catalogue.count(name), 1u) << name << " named by " << where;
}

// Every shipped effect keeps its particles near the place it plays: none
// goes farther from it than the 640 pixels of the screen's height, as a
// falling spark does whose weight pulls it away at thousands of pixels a
// second. The ones that fill the screen reach about 600 from their middle.
TEST(GeneratedEffects, EveryEffectKeepsItsParticlesNearWhereItPlays)
{
    sShippedKit shipped;
    particletest::sKit& kit = shipped.kit;
    const std::set<std::string> names = catalogueNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_LT(farthestReach(kit, name), 640.0f) << name;
}

// The repair spell heals a tower for its level's "repair_time" under the
// effect named after those seconds: every level's effect is in the catalogue,
// and no healing effect ships that no level asks for.
TEST(GeneratedEffects, EveryRepairTimeHasItsHealingEffect)
{
    const std::set<std::string> catalogue = catalogueNames();
    ASSERT_FALSE(catalogue.empty());
    const std::vector<zdtest::sRepairLevel> levels = zdtest::shippedRepairLevels();
    ASSERT_EQ(levels.size(), 4u);
    std::set<std::string> asked;
    for (const zdtest::sRepairLevel& level : levels) {
        ASSERT_GT(level.seconds, 0.0f) << "level " << level.number;
        const std::string name = towerHealingEffectName(level.seconds);
        asked.insert(name);
        EXPECT_EQ(catalogue.count(name), 1u) << name << " is asked for by the repair spell";
    }
    for (const std::string& name : catalogue) {
        if (name.rfind("tower_healing_", 0) == 0) {
            EXPECT_EQ(asked.count(name), 1u) << name << " is asked for by no repair level";
        }
    }
}

// The spell panel spawns its ready effect at a button's top-left corner; the
// effect's own offset carries it to the button's middle, where its sparks
// ring the button outside its picture (the button is drawn over whatever
// bursts beneath it). Checked for each button of the shipped layout.
TEST(GeneratedEffects, TheSpellReadyEffectBurstsFromTheMiddleOfEachButton)
{
    const Engine::cXML magic((contentTest::shipped / "game" / "magic.xml").string());
    Engine::cXML* panel = nullptr;
    ASSERT_TRUE(magic.getChild("panel", panel));
    const std::string effect = wideToUtf8(panel->getAttribute("cooldown_effect"));
    ASSERT_FALSE(effect.empty());

    namespace gpu = Engine::platform::gpu;
    gpu::sPresentParameters params;
    params.width = 960;
    params.height = 640;
    const std::unique_ptr<gpu::iRecordingDevice> device = gpu::createNullDevice(params);
    device->setCaptureVertices(true);
    const std::filesystem::path data(zdtest::builtDataDir());
    const Engine::cXML catalogue((data / "particles" / "particles.xml").string());
    cExplodingManager effects(*device, &catalogue, [&](const std::string& path) {
        const std::string bytes = readText(data / path);
        return bytes.empty() ? nullptr
                             : BlazeParticles::CreateMemoryFileIO({bytes.begin(), bytes.end()});
    });

    int buttons = 0;
    Engine::cXML* child = nullptr;
    std::string childName;
    for (unsigned i = 0; panel->getChildAt(i, child, &childName); ++i) {
        Engine::cXML* states = nullptr;
        Engine::cXML* out = nullptr;
        if (childName != "button" || !child->getChild("button", states) ||
            !states->getChild("out", out))
            continue;
        SCOPED_TRACE(wideToUtf8(child->getAttribute("tag")));
        ++buttons;
        const Engine::cVector2 corner = pairOf(*out, "position");
        const Engine::cVector2 size = pairOf(*out, "sprite_size");
        ASSERT_GT(size.x, 0.0f);
        ASSERT_GT(size.y, 0.0f);
        const Engine::cVector2 middle(corner.x + size.x / 2.0f, corner.y + size.y / 2.0f);

        effects.clearEmitters();
        ASSERT_NE(effects.addEmitter(effect, &corner), nullptr);
        effects.update(1.0f / 60.0f);
        device->clearRecords();
        effects.draw();
        effects.flushParticles();
        // Six vertices a quad (two triangles over one diagonal): their mean
        // is the quad's middle.
        int sparks = 0;
        double sumX = 0.0, sumY = 0.0;
        for (const gpu::sDrawRecord& draw : device->draws()) {
            const size_t vertices = draw.vertices.size() / sizeof(particletest::sVertex);
            ASSERT_EQ(vertices % 6, 0u);
            for (size_t quad = 0; quad < vertices / 6; ++quad) {
                float x = 0.0f, y = 0.0f;
                for (size_t v = 0; v < 6; ++v) {
                    particletest::sVertex vertex;
                    std::memcpy(&vertex, draw.vertices.data() + (quad * 6 + v) * sizeof vertex,
                                sizeof vertex);
                    x += vertex.x / 6.0f;
                    y += vertex.y / 6.0f;
                }
                EXPECT_GT(std::hypot(x - middle.x, y - middle.y), size.x / 2.0f)
                    << "a spark at " << x << ", " << y << " under the button";
                sumX += x;
                sumY += y;
                ++sparks;
            }
        }
        ASSERT_GT(sparks, 0);
        EXPECT_NEAR(sumX / sparks, middle.x, 1.0);
        EXPECT_NEAR(sumY / sparks, middle.y, 1.0);
    }
    EXPECT_EQ(buttons, 4);
}

#endif
