// The shipped levels read with the shipped units: every level loads, every
// group names a known unit and an existing path, the campaign uses all nine
// unit ids, both worlds have a difficulty record, and every footprint the
// units leave has a kind.
#include "support/BuildPaths.h"
#include "support/ContentFolders.h"

#include "game/level/World.h"

#include "game/path/SplinePath.h"
#include "game/units/UnitsCatalogue.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{

const std::filesystem::path dataDir = std::filesystem::path(zdtest::sourceDir()) / "data";

using contentTest::readText;
struct sDocument {
    explicit sDocument(const std::filesystem::path& file) : text(readText(file))
    {
        std::string error;
        loaded = root.parse(text.data(), text.size(), error);
    }
    std::string text;
    Engine::cXML root;
    bool loaded = false;
};

// Level names: the level files of data/game/worlds, not their maps.
std::vector<std::string> levelNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "game/worlds")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && !stem.ends_with("_map"))
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ShippedLevels, EveryLevelLoadsWithTheShippedUnits)
{
    sDocument units(dataDir / "game/units.xml");
    ASSERT_TRUE(units.loaded);
    cUnitsCatalogue& catalogue = getUnitsCatalogueObject();
    ASSERT_TRUE(catalogue.load(units.root, "game/units.xml")) << catalogue.getError();

    const std::vector<std::string> levels = levelNames();
    EXPECT_GE(levels.size(), 4u);
    std::set<int> unitIds;
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        sDocument level(dataDir / "game/worlds" / (name + ".xml"));
        ASSERT_TRUE(level.loaded);
        cWorld world;
        ASSERT_TRUE(world.loadLevelFrom(level.root, name, "game/worlds/" + name + ".xml"));
        EXPECT_GE(world.getWavesCount(), 3);
        EXPECT_GE(world.getCellPositions().size(), 4u);
        // Every group of the file was kept: its unit is known.
        const Engine::cXML* waves = nullptr;
        ASSERT_TRUE(level.root.getChild("waves", waves));
        EXPECT_EQ(world.getWavesCount(), static_cast<int>(waves->getChildCount()));
        for (int w = 0; w < world.getWavesCount(); ++w) {
            const cWave* wave = world.getWaves()->getWave(w);
            for (const sWaveGroup& group : wave->getGroups()) {
                unitIds.insert(group.unitId);
                EXPECT_NE(world.findPath(static_cast<int>(group.pathId)), nullptr)
                    << "wave " << w + 1 << " path " << group.pathId;
                EXPECT_GT(group.unitSpeed, 0.0f);
            }
            // Its last enemy walks a path in finite time, so the next wave comes.
            world.startWave(w);
            EXPECT_GT(world.getLastEnemyWalkTime(), 0.0f) << "wave " << w + 1;
        }
    }
    EXPECT_EQ(unitIds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    catalogue.clear();
}

TEST(ShippedLevels, BothWorldsHaveADifficultyRecordAndFootprintsHaveKinds)
{
    sDocument complexity(dataDir / "game/complexity.xml");
    ASSERT_TRUE(complexity.loaded);
    const Engine::cXML* balance = nullptr;
    ASSERT_TRUE(complexity.root.getChild("auto_balance_complexity", balance));
    for (const char* world : {"dangerousForest", "winter_world"}) {
        const Engine::cXML* record = nullptr;
        EXPECT_TRUE(balance->getChild(world, record)) << world;
    }

    sDocument units(dataDir / "game/units.xml");
    sDocument marks(dataDir / "game/dissolvings.xml");
    ASSERT_TRUE(units.loaded && marks.loaded);
    for (const auto& [name, unit] : units.root.children()) {
        std::string track;
        for (const char16_t c : unit->getAttribute("track_name"))
            track.push_back(static_cast<char>(c));
        const Engine::cXML* kind = nullptr;
        if (!track.empty()) {
            EXPECT_TRUE(marks.root.getChild(track, kind)) << name << " leaves " << track;
        }
    }
}
