// The level model: loading a level file, the world's frame and draw phases,
// and the answers about paths, places and waves.
#include "game/level/World.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/gfxRenderer.h"
#include "effects/Glow.h"
#include "game/BattleCamera.h"
#include "game/Game.h"
#include "game/castle/Castle.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/level/TowerPlace.h"
#include "game/magic/Meteor.h"
#include "game/map/MapWithObjects.h"
#include "game/markers/EntryPointMarkers.h"
#include "game/path/SplinePath.h"
#include "game/units/EnemiesManager.h"
#include "game/units/UnitsCatalogue.h"
#include "help/TutorialKinds.h"
#include "help/TutorialManager.h"
#include "interfaces/IFileManager.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionList.h"
#include "missionselector/WorldTypes.h"
#include "sound/SoundManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

// A level name maps to levelFolder + name + ".xml".
constexpr const char* levelFolder = "game/worlds/";
constexpr const char* gameDescription = "game/game.xml";

// An absent or empty attribute leaves value at its prior default.
template <typename T> void readAttribute(const Engine::cXML& element, const char* name, T& value)
{
    const std::u16string& text = element.getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}

// Null when the parent has no child of that name.
const Engine::cXML* child(const Engine::cXML& parent, const char* name)
{
    const Engine::cXML* found = nullptr;
    return parent.getChild(name, found) ? found : nullptr;
}

// Only logs; each caller returns false after it.
void refuse(const std::string& file, const std::string& why)
{
    Engine::debugPrintString("(EE) Level file " + file + ": " + why + "; the battle cannot start.");
}

// A unit's element in the units file. An enemies manager that goes (as when
// a mission starts again) lets the file go; reading a level's waves then
// needs it back, or every unit would seem not to walk.
const Engine::cXML* unitElement(int unitId)
{
    // Loads the units file first when the catalogue holds no document.
    cUnitsCatalogue& catalogue = getUnitsCatalogueObject();
    if (catalogue.getDocument() == nullptr)
        catalogue.loadFile();
    return catalogue.findUnitElement(unitId);
}

} // namespace

// What the waves ask of the world and of the running battle: paths from the
// level, units from the catalogue, spawning through the battle's enemies
// manager. Another host given by setWaveHost answers everything but the paths.
class cWorld::cHost final : public iWaveHost
{
  public:
    // Holds a reference to the world that owns it through m_host.
    explicit cHost(const cWorld& world) : m_world(world) {}

    // When set (not owned), every question except findPath goes to this host.
    iWaveHost* override = nullptr;

    const cPath* findPath(int id) const override { return m_world.findPath(id); }
    // Unknown names or invalid ids answer false, so cWave::load skips the group. A unit without a
    // "speed" attribute gets speed 0 and takes no part in the last-enemy estimate.
    bool findUnit(const std::string& name, uint8_t& unitId, float& speed) const override
    {
        if (override != nullptr)
            return override->findUnit(name, unitId, speed);
        const tUnitNames& names = getUnitsCatalogue();
        const auto found = names.find(name);
        if (found == names.end() || !isValidUnitId(found->second))
            return false;
        unitId = static_cast<uint8_t>(found->second);
        speed = 0.0f;
        if (const Engine::cXML* unit = unitElement(found->second))
            readAttribute(*unit, "speed", speed);
        return true;
    }
    float getTrackDelta(uint8_t unitId) const override
    {
        if (override != nullptr)
            return override->getTrackDelta(unitId);
        // Starts from sUnitRecord's default when the unit's element has no track_delta.
        float trackDelta = sUnitRecord{}.trackDelta;
        if (const Engine::cXML* unit = unitElement(unitId))
            readAttribute(*unit, "track_delta", trackDelta);
        return trackDelta;
    }
    uint8_t getUnitKind(uint8_t unitId) const override
    {
        if (override != nullptr)
            return override->getUnitKind(unitId);
        return static_cast<uint8_t>(::getUnitKind(unitId));
    }
    bool isBattleRunning() const override
    {
        if (override != nullptr)
            return override->isBattleRunning();
        // A battle counts as running exactly when the game exists and has an enemies manager.
        return enemies() != nullptr;
    }
    cEnemyBase* spawnEnemy(const sWaveGroup& group) override
    {
        if (override != nullptr)
            return override->spawnEnemy(group);
        cEnemiesManager* manager = enemies();
        if (manager == nullptr)
            return nullptr;
        // Spawns with the group's unit, colour and path; the wave factors are applied only to an
        // enemy actually created.
        cEnemyBase* enemy =
            manager->spawnEnemy(group.unitId, group.color, static_cast<int>(group.pathId), 0.0f);
        if (enemy != nullptr)
            enemy->applyWaveFactors(group.factors);
        return enemy;
    }
    void addNameLabel(cEnemyBase* enemy, const std::u16string& title,
                      const std::u16string& name) override
    {
        if (override != nullptr) {
            override->addNameLabel(enemy, title, name);
            return;
        }
        if (cEnemiesManager* manager = enemies())
            manager->addNameLabel(enemy, title, name);
    }
    void onBossSpawn() override
    {
        if (override != nullptr) {
            override->onBossSpawn();
            return;
        }
        // Music plays only when boss_music is set; the notification sound is tried whenever the
        // sound manager exists.
        const std::string music = getAppSettingString("boss_music");
        if (!music.empty())
            playMusic(music.c_str());
        if (cGameSoundManager* sounds = cGameSoundManager::instance())
            sounds->play("wave_boss_notification", false);
    }
    void onGroupSpawned(uint32_t pathId, uint8_t unitId, float startTime) override
    {
        if (override != nullptr) {
            override->onGroupSpawned(pathId, unitId, startTime);
            return;
        }
        // Markers are reached through the game; nothing happens without a game or markers.
        const cGame* game = cGame::get();
        if (cEntryPointMarkers* markers = game != nullptr ? game->getEntryPointMarkers() : nullptr)
            markers->onGroupSpawned(static_cast<int>(pathId), unitId, startTime);
    }
    float getNewWaveBonus() const override
    {
        return override != nullptr ? override->getNewWaveBonus()
                                   : getCastleUpgradeValue(kNewWaveBonus);
    }

  private:
    // Null when there is no game; every spawn-related answer then falls back to its empty result.
    static cEnemiesManager* enemies()
    {
        cGame* game = cGame::get();
        return game != nullptr ? game->getEnemiesManager() : nullptr;
    }

    const cWorld& m_world;
};

// 95 and up give 6, 51 to 94 give 5, 1 to 50 give 4, and anything lower gives 2. getFinishMoney
// maps these to three, two, one or no finish-money values.
int getResultLevel(int percent)
{
    if (percent >= 95)
        return 6;
    if (percent >= 51)
        return 5;
    if (percent >= 1)
        return 4;
    return 2;
}

// The waves take this world's host, so their path questions resolve against this world's paths.
cWorld::cWorld()
    : m_host(std::make_unique<cHost>(*this)), m_waves(std::make_unique<cWaves>(m_host.get()))
{
    // The game-over colour stays 0 when game_over_color is absent.
    Engine::cColor color(0u);
    const std::u16string& overColor = getAppSetting("game_over_color");
    if (!overColor.empty())
        fromWString(color, overColor);
    m_gameOverColor = color.getArgb();
    m_cellRadius = getAppSettingFloat("cell_radius", 40.0f);
    m_cellGlow = std::make_unique<cGlow>(0.3f, 0.6f, 0.3f);
}

// Releases the level's parts in a fixed order, stopping the ambient sound between the castle and
// the places, before the members' own destructors run.
cWorld::~cWorld()
{
    m_meteors.clear();
    m_paths.clear();
    m_castle.reset();
    stopAmbientSound();
    m_places.clear();
    m_waves.reset();
    m_map.reset();
}

void cWorld::stopAmbientSound()
{
    // The handle stops its sound when it goes.
    m_ambientSound.reset();
}

void cWorld::setWaveHost(iWaveHost* host)
{
    m_host->override = host;
}

// Returns false without touching the current level when the name or the file is refused; otherwise
// the result is that of loadLevelFrom.
bool cWorld::loadLevel(const std::string& level)
{
    const std::string file = levelFolder + level + ".xml";
    // Level names reach this path from saves and profiles; only plain names
    // may name a file.
    if (!isPlainName(level)) {
        refuse(file, "not a plain level name");
        return false;
    }
    // The resource manager answers a missing file with an empty document; ask
    // the files first so the log names the real reason.
    const Engine::iFileManager* files = Engine::iFileManager::instance();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a file manager, the resource manager is asked directly.
    Engine::cXML* root = resources != nullptr && (files == nullptr || files->exists(file))
                             ? resources->getXML(file)
                             : nullptr;
    if (root == nullptr) {
        Engine::releaseXmlByName(file);
        refuse(file, "missing or unreadable");
        return false;
    }
    // The document is released by pointer and then by name after loading, and by name alone when
    // it was not obtained.
    const bool loaded = loadLevelFrom(*root, level, file);
    Engine::releaseXml(root);
    Engine::releaseXmlByName(file);
    return loaded;
}

// Checks only that the elements exist; loadLevelFrom relies on this to dereference background,
// pathes and waves without null checks.
bool cWorld::checkLevel(const Engine::cXML& root, const std::string& file) const
{
    const Engine::cXML* background = child(root, "background");
    if (background == nullptr) {
        refuse(file, "no \"background\" element");
        return false;
    }
    if (child(*background, "castle") == nullptr) {
        refuse(file, "no \"castle\" element in \"background\"");
        return false;
    }
    const Engine::cXML* paths = child(*background, "pathes");
    if (paths == nullptr || paths->getChildCount() == 0) {
        refuse(file, "no path in \"background/pathes\"");
        return false;
    }
    const Engine::cXML* waves = child(root, "waves");
    if (waves == nullptr || waves->getChildCount() == 0) {
        refuse(file, "no wave in \"waves\"");
        return false;
    }
    return true;
}

bool cWorld::loadLevelFrom(const Engine::cXML& root, const std::string& level,
                           const std::string& file)
{
    if (!checkLevel(root, file))
        return false;
    m_meteors.clear();

    std::string sound;
    readAttribute(root, "sound", sound);
    // The ambient sound is replaced only when the level names one; otherwise the current sound
    // goes on.
    if (!sound.empty()) {
        stopAmbientSound();
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::instance()) {
            m_ambientSound.reset(sounds->createSound(sound, false));
            if (m_ambientSound != nullptr)
                m_ambientSound->play();
        }
    }
    int money = 0;
    readAttribute(root, "money_start", money);
    int lives = 0;
    readAttribute(root, "lives", lives);
    if (g_gameState != nullptr) {
        // Negative start money becomes 0; the lives go both to the start lives and to the mission
        // state key.
        g_gameState->setGameMoney(money < 0 ? 0 : money);
        g_gameState->setStartLives(lives);
        g_gameState->setInt(getStateKey(kMissionLivesStart), lives);
    }
    m_finishMoney = getAppSettingIntList("money_finish");
    // Padded or cut to exactly three entries, so the indexes 0 to 2 used by getFinishMoney always
    // exist.
    m_finishMoney.resize(3, 0);

    // A fresh cWaves replaces the previous level's waves before the new ones are read.
    m_waves = std::make_unique<cWaves>(m_host.get());
    m_cellPositions.clear();
    m_places.clear();

    const Engine::cXML& background = *child(root, "background");
    Engine::cVector2 screenOffset;
    readAttribute(background, "screen_offset", screenOffset);
    m_map = std::make_unique<cMapWithObjects>(level);
    // Pulls the screen offset back so the view at the camera's minimum scale ends at the map's
    // right and bottom edges. Offset x 300, screen 1024, scale 1 and map width 1200 give an
    // overshoot of 124, so x becomes 176.
    if (cBattleCamera* camera = battleCameraHolder.get()) {
        camera->setMapSize(
            {static_cast<float>(m_map->getWidth()), static_cast<float>(m_map->getHeight())});
        camera->computeMinScale();
        const float minScale = camera->getMinScale();
        const float overX = screenOffset.x + static_cast<float>(g_screenWidth) / minScale -
                            static_cast<float>(m_map->getWidth());
        if (overX > 0.0f)
            screenOffset.x -= overX;
        const float overY = screenOffset.y + static_cast<float>(g_screenHeight) / minScale -
                            static_cast<float>(m_map->getHeight());
        if (overY > 0.0f)
            screenOffset.y -= overY;
        camera->setScreenOffset(screenOffset);
    }
    // This offset shifts the castle, the path points and the tower places into field space, so it
    // must be set before they load.
    m_fieldOffset = m_map->getCenterOffset();

    m_castle = createCastle();
    const Engine::cVector2 castleAt = m_map->getCastlePosition() + m_fieldOffset;
    m_castle->load(castleAt.x, castleAt.y);

    m_paths.clear();
    const Engine::cXML& paths = *child(background, "pathes");
    m_paths.reserve(paths.getChildCount());
    // createPath returns null for a path that fails to build; such paths are dropped, and a level
    // left with none is refused.
    for (const auto& [name, element] : paths.children())
        if (std::unique_ptr<cPath> path = createPath(*element))
            m_paths.push_back(std::move(path));
    if (m_paths.empty()) {
        refuse(file, "no path has 4 base points");
        return false;
    }

    // Tower places are optional; a level without them has no places.
    if (const Engine::cXML* places = child(background, "tower_places"))
        loadPlaces(*places);

    // Waves that keep no group are left out; if none remains, the level is refused.
    loadWaves(*child(root, "waves"), file);
    if (m_waves->getCount() == 0) {
        refuse(file, "no wave has a group of known units");
        return false;
    }
    // Checks the factors after scaling: a health or move factor that is not positive or not finite
    // refuses the level. The negated comparisons also catch NaN, for which every comparison is
    // false.
    for (int i = 0; i < m_waves->getCount(); ++i)
        for (const sWaveGroup& group : m_waves->getWave(i)->getGroups())
            if (!(group.factors.factorHealth > 0.0f) || !(group.factors.factorSpeedMove > 0.0f) ||
                !std::isfinite(group.factors.factorHealth) ||
                !std::isfinite(group.factors.factorSpeedMove)) {
                refuse(file, "the difficulty factors leave the enemies of wave " +
                                 std::to_string(i + 1) + " without health or speed");
                return false;
            }
    return true;
}

// The path is sized to the element's point count, and each point is shifted by the field offset as
// it is added.
std::unique_ptr<cPath> cWorld::createPath(const Engine::cXML& element) const
{
    auto path = std::make_unique<cPath>(element.getChildCount());
    int id = 0;
    readAttribute(element, "id", id);
    path->setId(id);
    Engine::cVector2 shift;
    readAttribute(element, "end_marker_shift", shift);
    path->setEndMarkerShift(shift.x, shift.y);
    int revert = 0;
    readAttribute(element, "revert_markers", revert);
    path->setRevertMarkers(revert != 0);
    for (const auto& [name, point] : element.children()) {
        Engine::cVector2 pos;
        readAttribute(*point, "pos", pos);
        path->addBasePoint(pos + m_fieldOffset);
    }
    if (!path->build()) {
        Engine::debugPrint("path not created because it should contain 4 base points");
        return nullptr;
    }
    return path;
}

void cWorld::loadPlaces(const Engine::cXML& places)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // The game description is read only for the place sprite and released at the end.
    Engine::cXML* description = resources != nullptr ? resources->getXML(gameDescription) : nullptr;
    const Engine::cXML* cells = description != nullptr ? child(*description, "cells") : nullptr;
    const Engine::cXML* sprite =
        places.getChildCount() > 0 ? findPlaceSprite(cells, getCurrentWorldType().cell) : nullptr;
    int index = 0;
    for (const auto& [name, element] : places.children()) {
        // Indexes count up from 0 in file order; getPlaceById and the tutorial's cell refer to
        // them.
        auto place = std::make_unique<cTowerPlace>(index++, sprite);
        place->loadBonus(*element);
        place->offset(m_fieldOffset);
        m_cellPositions.push_back(place->getPosition());
        m_places.push_back(std::move(place));
    }
    if (description != nullptr)
        Engine::releaseXml(description);
}

// The wave factors are loaded for the count of wave elements. Each wave's health factor is taken
// by its position in the file, counting waves that are later left out, while the stored waves are
// numbered without gaps.
void cWorld::loadWaves(const Engine::cXML& waves, const std::string& file)
{
    const unsigned count = waves.getChildCount();
    if (g_gameState != nullptr)
        g_gameState->loadWaveFactors(count);
    unsigned i = 0;
    for (const auto& [name, element] : waves.children()) {
        auto wave = std::make_unique<cWave>(m_host.get());
        wave->setHealthFactor(g_gameState != nullptr ? g_gameState->getWaveFactor(i) : 1.0f);
        const std::string where = file + ", wave " + std::to_string(i + 1) + " ('" + name + "')";
        wave->load(*element, where);
        if (!wave->getGroups().empty())
            m_waves->addWave(std::move(wave));
        else
            Engine::debugPrintString("(WW) " + where + ": no group is left; the wave is left out.");
        ++i;
    }
}

void cWorld::addMeteor(std::unique_ptr<cMeteor> meteor)
{
    if (meteor)
        m_meteors.push_back(std::move(meteor));
}

// Each meteor updates first, and the finished ones are removed afterwards in the same call.
void cWorld::updateMeteors(float dt)
{
    for (const std::unique_ptr<cMeteor>& meteor : m_meteors)
        meteor->update(dt);
    std::erase_if(m_meteors,
                  [](const std::unique_ptr<cMeteor>& meteor) { return meteor->isFinished(); });
}

// Returns true when no wave is spawning; the waves advance after the meteors, the castle and the
// map.
bool cWorld::update(float dt)
{
    updateMeteors(dt);
    if (m_castle)
        m_castle->update(dt);
    if (m_map)
        m_map->update(dt);
    m_waves->update(dt);
    return noWaveSpawning();
}

void cWorld::draw()
{
    if (m_map)
        m_map->drawLayer(0);
    // A deployment lesson lights the free places while it waits for a second
    // tower (step 3), and draws its own place once more, lit, at its start.
    cTutorialManager* tutorials = getTutorialManager();
    const auto deploy = tutorials != nullptr ? tutorials->getActiveDeploymentTutorial() : nullptr;
    // The step is -1 without an active deployment lesson, so neither lit case applies.
    const int step = deploy ? deploy->getStep() : -1;
    for (const std::unique_ptr<cTowerPlace>& place : m_places) {
        const bool lit = step == 3 && place->getTower() == nullptr;
        if (lit)
            m_cellGlow->begin();
        place->draw();
        if (lit)
            m_cellGlow->end();
    }
    // step 0 occurs only with a lesson present; its cell must index an existing place before that
    // place is drawn lit.
    if (step == 0 && deploy->getCell() >= 0 &&
        static_cast<size_t>(deploy->getCell()) < m_places.size()) {
        m_cellGlow->begin();
        m_places[static_cast<size_t>(deploy->getCell())]->draw();
        m_cellGlow->end();
    }
}

// Drawn after draw(): the castle, map layer 1, then the meteors on top.
void cWorld::drawOverlay()
{
    if (m_castle)
        m_castle->draw();
    if (m_map)
        m_map->drawLayer(1);
    for (const std::unique_ptr<cMeteor>& meteor : m_meteors)
        meteor->draw();
}

void cWorld::drawTop()
{
    if (m_map)
        m_map->drawLayer(3);
}

// Logs an error for each id it cannot find and returns null.
cPath* cWorld::findPath(int id) const
{
    for (const std::unique_ptr<cPath>& path : m_paths)
        if (path->getId() == id)
            return path.get();
    Engine::debugPrint("(EE) Path id %d not found.", id);
    return nullptr;
}

// A zero shift when no path has the id.
Engine::cVector2 cWorld::getPathEndMarkerShift(int id) const
{
    for (const std::unique_ptr<cPath>& path : m_paths)
        if (path->getId() == id)
            return path->getEndMarkerShift();
    return {};
}

bool cWorld::isPathMarkersReverted(int id) const
{
    for (const std::unique_ptr<cPath>& path : m_paths)
        if (path->getId() == id)
            return path->isRevertMarkers();
    return false;
}

cTowerPlace* cWorld::getPlaceById(int index) const
{
    for (const std::unique_ptr<cTowerPlace>& place : m_places)
        if (place->getIndex() == index)
            return place.get();
    return nullptr;
}

// m_placeFilter -2 allows no place, 0 or more allows only the place at that position, and any
// other value allows every place. p is refilled from point before each place's test.
bool cWorld::isPointOnAllowedPlace(const Engine::cVector2& point) const
{
    if (m_placeFilter == -2)
        return false;
    Engine::cVector2 p = point;
    if (m_placeFilter >= 0) {
        if (static_cast<size_t>(m_placeFilter) >= m_cellPositions.size() ||
            static_cast<size_t>(m_placeFilter) >= m_places.size())
            return false;
        return m_places[static_cast<size_t>(m_placeFilter)]->hitTest(p, m_cellRadius);
    }
    for (const std::unique_ptr<cTowerPlace>& place : m_places) {
        p = point;
        if (place->hitTest(p, m_cellRadius))
            return true;
    }
    return false;
}

// The glow's enabled state is set only when it changes; the glow time accumulates while enabled
// and resets to 0 when disabled.
void cWorld::updateCellGlow(float dt, bool enabled)
{
    if (enabled != m_cellGlowOn)
        m_cellGlow->setEnabled(enabled);
    m_cellGlowOn = enabled;
    m_cellGlowTime = enabled ? m_cellGlowTime + dt : 0.0f;
    m_cellGlow->update(dt);
}

void cWorld::startWave(int n)
{
    m_waves->startWave(n);
}

int cWorld::getCurrentWaveIndex() const
{
    return static_cast<int>(m_waves->getCurrentIndex());
}

int cWorld::getWavesCount() const
{
    return m_waves->getCount();
}

// True when the current wave index is the final one.
bool cWorld::isLastWave() const
{
    return getWavesCount() == getCurrentWaveIndex() + 1;
}

bool cWorld::noWaveSpawning() const
{
    return m_waves->noWaveSpawning();
}

// Tournament battles always allow an early call; otherwise a later wave must exist.
bool cWorld::invokeNextWave() const
{
    if (g_gameState != nullptr && g_gameState->isTournamentBattle())
        return true;
    return getCurrentWaveIndex() + 1 < getWavesCount();
}

int cWorld::getInvokeMoney() const
{
    return m_waves->getInvokeMoney();
}

void cWorld::markWaveFactorAdjusted(int type)
{
    if (cWave* wave = m_waves->getCurrentWave())
        wave->markFactorAdjusted(type);
}

int cWorld::getWaveEnemyCount(int waveIndex) const
{
    const cWave* wave = m_waves->getWave(waveIndex);
    return wave != nullptr ? wave->getEnemyCount() : 0;
}

// Turns negative once the last spawn time has passed.
float cWorld::getTimeToLastSpawn() const
{
    const cWave* wave = m_waves->getCurrentWave();
    return wave != nullptr ? wave->getLastSpawnTime() - wave->getElapsed() : 0.0f;
}

// Uses the whole path's sample count, without track delta, divided by the stored last-enemy speed,
// which already includes the coefficient. 600 samples at 75 give 8.
float cWorld::getLastEnemyWalkTime() const
{
    const cWave* wave = m_waves->getCurrentWave();
    if (wave == nullptr)
        return 0.0f;
    const cPath* path = findPath(wave->getLastPathId());
    // A wave whose last group cannot walk has no walking time.
    if (path == nullptr || !(wave->getLastEnemySpeed() > 0.0f))
        return 0.0f;
    return static_cast<float>(path->getSampleCount()) / wave->getLastEnemySpeed();
}

sWaveGroup cWorld::getActiveGroupForUnit(uint8_t unitId) const
{
    return m_waves->getActiveGroupForUnit(unitId);
}

sWaveGroup cWorld::getNextWaveGroupForUnit(uint8_t unitId) const
{
    return m_waves->getNextWaveGroupForUnit(unitId);
}

bool cWorld::isUnitInSpawningWave(uint8_t unitId) const
{
    return m_waves->isUnitInSpawningWave(unitId);
}

void cWorld::getSpawnSchedule(tSpawnSchedule& schedule) const
{
    m_waves->getSpawnSchedule(schedule);
}

Engine::cVector2 cWorld::getFieldOffset() const
{
    return m_map ? m_map->getCenterOffset() : Engine::cVector2();
}

// Turning the tint off applies white to the map objects.
void cWorld::setGameOverTint(bool on)
{
    if (m_map)
        m_map->applyToObjects(on ? m_gameOverColor : 0xFFFFFFFFu);
}

int cWorld::getFinishMoney(int percent) const
{
    switch (getResultLevel(percent)) {
    case 6:
        return m_finishMoney[0] + m_finishMoney[1] + m_finishMoney[2];
    case 5:
        return m_finishMoney[0] + m_finishMoney[1];
    case 4:
        return m_finishMoney[0];
    default:
        return 0;
    }
}
