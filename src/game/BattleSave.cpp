// Writing, reading and deleting the battle save (see BattleSave.h).
#include "game/BattleSave.h"

#include "Platform.h"
#include "Profile.h"
#include "game/Game.h"
#include "game/level/World.h"
#include "interfaces/IFileManager.h"
#include "missionselector/MissionList.h"
#include "missionselector/WorldTypes.h"
#include "options/DefectiveProfileDlg.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace
{

int32_t worldIndexOf(const std::string& name)
{
    const sWorldType* world = getWorldTypes().empty() ? nullptr : findWorldType(name);
    return world != nullptr && world->index >= 0 ? world->index : 0;
}

// The world the save names: the world type of that index, or, while the game
// has no world types, the mission's own world (index 0 only).
bool worldNameOf(const sBattleSaveData& save, std::string& world)
{
    if (getWorldTypes().empty()) {
        world = getMissionLevelType(save.mission);
        return save.worldIndex == 0;
    }
    const sWorldType* known = findWorldTypeByIndex(save.worldIndex);
    if (known == nullptr || known->name.empty())
        return false;
    world = known->name;
    return true;
}

// The save of an ended battle whose result has not landed yet; empty when
// none waits (or without a player state).
std::string retiringPath()
{
    return g_gameState != nullptr ? g_gameState->getRetiringBattleSave() : std::string();
}

void setRetiringPath(const std::string& path)
{
    if (g_gameState != nullptr)
        g_gameState->setRetiringBattleSave(path);
}

void logRefusal(const std::string& reason)
{
    Engine::debugPrintString("(EE) Battle save " + getBattleSavePath() + " refused: " + reason);
}

} // namespace

// Kept aside as the profiles' damaged files are: once, a copy already there
// is the older evidence.
void setRefusedBattleSaveAside()
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    const std::string path = getBattleSavePath();
    const std::string copy = path + kDamagedBattleSaveSuffix;
    if (files != nullptr && !path.empty() && !files->exists(copy)) {
        try {
            files->copyFile(path, copy);
        } catch (const std::string& error) {
            Engine::debugPrintString("(EE) Damaged battle save not kept: " + error);
        }
    }
    deleteBattleSave();
    showDamagedBattleSaveDlg();
}

std::string getBattleSavePath()
{
    const Engine::cProfile* profile = Engine::cProfile::instance();
    if (profile == nullptr)
        return {};
    // Beside the profile's own files, so that deleting the profile deletes
    // its battle too; the folder comes lower-cased already.
    try {
        std::string id = profile->getCurrentProfileId();
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return Engine::cProfile::getProfilesFolder() + id + ".save";
    } catch (const char*) {
        return {};
    }
}

bool battleSaveExists()
{
    const std::string path = getBattleSavePath();
    const Engine::iFileManager* files = Engine::iFileManager::instance();
    return !path.empty() && files != nullptr && files->exists(path);
}

void deleteBattleSave()
{
    if (isBattleSaveRetiring() && retiringPath() == getBattleSavePath())
        setRetiringPath({});
    if (!battleSaveExists())
        return;
    if (!Engine::iFileManager::instance()->removeFile(getBattleSavePath()))
        Engine::debugPrintString("(WW) Battle save not deleted: " + getBattleSavePath());
}

void retireBattleSave(bool resultSaved)
{
    if (resultSaved) {
        deleteBattleSave();
        return;
    }
    if (!battleSaveExists())
        return;
    setRetiringPath(getBattleSavePath());
    Engine::debugPrintString("(WW) The result is not saved: battle save " + getBattleSavePath() +
                             " is kept until it is");
}

bool isBattleSaveRetiring()
{
    return !retiringPath().empty();
}

void onPlayerStateSaved()
{
    if (!isBattleSaveRetiring())
        return;
    const std::string path = retiringPath();
    setRetiringPath({});
    if (path != getBattleSavePath())
        return;
    Engine::debugPrintString("The result is saved; battle save " + path + " is deleted");
    deleteBattleSave();
}

bool readBattleSave(sBattleSaveData& out)
{
    if (!battleSaveExists())
        return false;
    std::unique_ptr<Engine::iFile> file =
        Engine::iFileManager::instance()->openFile(getBattleSavePath(), Engine::fileAccessRead);
    if (!file) {
        logRefusal("it cannot be opened");
        return false;
    }
    const int size = file->getSize();
    if (size < 0 || static_cast<size_t>(size) > battleSaveLimits::kFileBytes) {
        logRefusal("its size " + std::to_string(size) + " is not a battle save's");
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && file->read(bytes.data(), size) != size) {
        logRefusal("it cannot be read whole");
        return false;
    }
    std::string error;
    if (!decodeBattleSave(bytes.data(), bytes.size(), out, error)) {
        logRefusal(error);
        return false;
    }
    // The mission names the level file read next: only a mission the game
    // knows may come from the file.
    if (!isKnownMission(out.mission)) {
        logRefusal("the mission \"" + out.mission + "\" is not one of the game's");
        return false;
    }
    std::string world;
    if (!worldNameOf(out, world)) {
        logRefusal("no world has the index " + std::to_string(out.worldIndex));
        return false;
    }
    return true;
}

bool readBattleSaveHeader(std::string& mission, std::string& world)
{
    sBattleSaveData save;
    if (!readBattleSave(save))
        return false;
    mission = save.mission;
    worldNameOf(save, world);
    return true;
}

bool isBattleSaveForMission(const std::string& mission)
{
    std::string saved;
    std::string world;
    return readBattleSaveHeader(saved, world) && saved == mission;
}

bool writeBattleSave()
{
    cGame* game = cGame::get();
    if (game == nullptr) {
        Engine::debugPrint("cGame::get() == nullptr");
        return false;
    }
    Engine::iFileManager* files = Engine::iFileManager::instance();
    const std::string path = getBattleSavePath();
    if (g_gameState == nullptr || files == nullptr || path.empty())
        return false;
    sBattleSaveData save;
    save.mission = g_gameState->getMissionName();
    save.worldIndex = worldIndexOf(g_gameState->getWorldName());
    save.tournament = g_gameState->isTournamentBattle();
    game->saveState(save);
    save.money = g_gameState->getGameMoney();
    const std::vector<uint8_t> bytes = encodeBattleSave(save);

    g_gameState->setInt(getStateKey(kSaveVersion), 2);
    // The file layer writes to a temporary file that replaces the save only
    // when it closes complete; reading the save back tells whether it did.
    // The profile is saved before that close: a mission start deletes a save
    // while the profile's version is older, so a profile saved only after the
    // new save landed would lose a first save to a kill in between.
    bool written = false;
    bool profileSaveRan = false;
    bool profileSaved = false;
    try {
        std::unique_ptr<Engine::iFile> file = files->openCryptFile(path, true);
        const int size = static_cast<int>(bytes.size());
        written = file->write(bytes.data(), size) == size;
        profileSaveRan = true;
        profileSaved = g_gameState->SaveGame();
        file->close();
    } catch (...) {
        written = false;
    }
    if (!profileSaveRan)
        profileSaved = g_gameState->SaveGame();
    if (written) {
        std::unique_ptr<Engine::iFile> file = files->openFile(path, Engine::fileAccessRead);
        std::vector<uint8_t> back(bytes.size() + 1);
        written = file &&
                  file->read(back.data(), static_cast<int>(back.size())) ==
                      static_cast<int>(bytes.size()) &&
                  std::equal(bytes.begin(), bytes.end(), back.begin());
    }
    if (!written)
        Engine::debugPrintString("(EE) Battle save " + path +
                                 " not written; the previous one stays");
    // The wave is saved only with the player state it belongs to.
    return written && profileSaved;
}

bool loadBattleSave()
{
    cGame* game = cGame::get();
    sBattleSaveData save;
    if (game == nullptr || g_gameState == nullptr)
        return false;
    if (!readBattleSave(save)) {
        setRefusedBattleSaveAside();
        return false;
    }
    // Every tower stands on a place of the level now loaded.
    const size_t places = game->getWorld() != nullptr ? game->getWorld()->getPlaceCount() : 0;
    for (const std::vector<sSavedTower>* list : {&save.towers, &save.ruins}) {
        for (const sSavedTower& tower : *list) {
            if (tower.place < 0 || static_cast<size_t>(tower.place) >= places) {
                logRefusal("the level has no tower place " + std::to_string(tower.place));
                setRefusedBattleSaveAside();
                return false;
            }
        }
    }
    std::string world;
    worldNameOf(save, world);
    g_gameState->setMissionName(save.mission);
    if (!world.empty())
        g_gameState->setWorldName(world);
    g_gameState->setTournamentBattle(save.tournament);
    // Resumed, the save is the running battle's again, even when the battle
    // it came from had ended with a result not yet on disk.
    setRetiringPath({});
    game->loadState(save);
    g_gameState->setGameMoney(save.money);
    return true;
}
