// The level model of one battle. It reads game/worlds/<level>.xml and owns
// what the file describes: the map, the castle, the enemy paths, the tower
// places and the waves, plus the level's ambient sound. The rest of the battle
// asks it about paths, places, wave state and the finish reward. The battle
// scene creates one world, loads a level into it at every mission start (a
// restart loads again into the same object), updates it per simulation step
// and draws its three phases with the battle camera applied.
#pragma once

#include "game/level/Waves.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
struct sSoundHandle;
} // namespace Engine
class cCastle;
class cGlow;
class cMeteor;
class cPath;
class cTowerPlace;
class iMap;
class iMapHost;

// The reward level of a finished battle: 6 for 95 percent and more, 5 from
// 51, 4 from 1, else 2.
int getResultLevel(int percent);

class cWorld
{
  public:
    cWorld();
    cWorld(const cWorld&) = delete;
    cWorld& operator=(const cWorld&) = delete;
    ~cWorld();

    // Builds the level from game/worlds/<level>.xml. False when the name is
    // not a plain name, the file is missing or the level cannot be played (no
    // background, castle, path or wave, or difficulty factors that would zero
    // the enemies); each refusal logs one "(EE)" line naming the file.
    bool loadLevel(const std::string& level);
    // The same from a parsed document; file names the source in log lines.
    bool loadLevelFrom(const Engine::cXML& root, const std::string& level, const std::string& file);

    // Meteors, castle, map and waves; true when no wave spawns any more.
    bool update(float dt);
    // The meteors alone: they burn out, and go once done.
    void updateMeteors(float dt);
    // Map layer 0 and the tower places.
    void draw();
    // Castle and map layer 1, after the ground enemies.
    void drawOverlay();
    // Map layer 3, after the effects.
    void drawTop();

    // Paths.
    cPath* findPath(int id) const;
    Engine::cVector2 getPathEndMarkerShift(int id) const;
    bool isPathMarkersReverted(int id) const;
    const std::vector<std::unique_ptr<cPath>>& getPaths() const { return m_paths; }

    // Places.
    const std::vector<Engine::cVector2>& getCellPositions() const { return m_cellPositions; }
    cTowerPlace* getPlaceById(int index) const;
    size_t getPlaceCount() const { return m_places.size(); }
    bool isPointOnAllowedPlace(const Engine::cVector2& point) const;
    void allowAllPlaces() { m_placeFilter = -1; }
    void blockAllPlaces() { m_placeFilter = -2; }
    void setPlaceFilter(int index) { m_placeFilter = index; }
    int getPlaceFilter() const { return m_placeFilter; }
    void updateCellGlow(float dt, bool enabled);
    bool isCellGlowOn() const { return m_cellGlowOn; }

    // Waves.
    void startWave(int n);
    int getCurrentWaveIndex() const;
    int getWavesCount() const;
    bool isLastWave() const;
    bool noWaveSpawning() const;
    // True when a wave follows the current one, and always in a tournament battle.
    bool invokeNextWave() const;
    int getInvokeMoney() const;
    void markWaveFactorAdjusted(int type);
    int getWaveEnemyCount(int waveIndex) const;
    float getTimeToLastSpawn() const;
    float getLastEnemyWalkTime() const;
    sWaveGroup getActiveGroupForUnit(uint8_t unitId) const;
    sWaveGroup getNextWaveGroupForUnit(uint8_t unitId) const;
    bool isUnitInSpawningWave(uint8_t unitId) const;
    void getSpawnSchedule(tSpawnSchedule& schedule) const;
    cWaves* getWaves() const { return m_waves.get(); }
    // What the waves ask of the battle (units, spawning); the world answers
    // the path questions itself. Null restores the units catalogue and the
    // running battle's enemies manager.
    void setWaveHost(iWaveHost* host);

    // Other.
    Engine::cVector2 getFieldOffset() const;
    void setGameOverTint(bool on);
    int getFinishMoney(int percent) const;
    const std::vector<int>& getFinishMoneyParts() const { return m_finishMoney; }
    cCastle* getCastle() const { return m_castle.get(); }
    // The world updates and draws the meteor and deletes it once it is done;
    // a level load removes every meteor.
    void addMeteor(std::unique_ptr<cMeteor> meteor);
    bool hasMeteors() const { return !m_meteors.empty(); }
    float getCellRadius() const { return m_cellRadius; }
    // The battle's side of map clicks; maps made by later loads get it.

  private:
    class cHost;

    std::unique_ptr<cPath> createPath(const Engine::cXML& element) const;
    // Refuses a level the battle cannot run; logs the reason.
    bool checkLevel(const Engine::cXML& root, const std::string& file) const;
    void loadPlaces(const Engine::cXML& places);
    void loadWaves(const Engine::cXML& waves, const std::string& file);
    void stopAmbientSound();

    uint32_t m_gameOverColor = 0xFFFFFFFFu;
    float m_cellRadius = 40.0f;
    std::vector<int> m_finishMoney = std::vector<int>(3, 0);
    std::unique_ptr<iMap> m_map;
    std::unique_ptr<cHost> m_host;
    std::unique_ptr<cWaves> m_waves;
    std::vector<Engine::cVector2> m_cellPositions;
    std::vector<std::unique_ptr<cTowerPlace>> m_places;
    std::unique_ptr<Engine::sSoundHandle> m_ambientSound;
    std::vector<std::unique_ptr<cPath>> m_paths;
    bool m_cellGlowOn = false;
    float m_cellGlowTime = 0.0f;
    // The highlight of the places a tower-deployment lesson points at.
    std::unique_ptr<cGlow> m_cellGlow;
    std::unique_ptr<cCastle> m_castle;
    std::vector<std::unique_ptr<cMeteor>> m_meteors;
    int m_placeFilter = -1;
    Engine::cVector2 m_fieldOffset;
};
