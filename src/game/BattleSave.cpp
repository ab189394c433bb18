// Locating and deleting the battle save.
#include "game/BattleSave.h"

#include "Platform.h"
#include "Profile.h"
#include "interfaces/IFileManager.h"

std::string getBattleSavePath()
{
    const Engine::cProfile* profile = Engine::cProfile::instance();
    if (profile == nullptr)
        return {};
    try {
        return Engine::cProfile::getProfilesFolder() + "game/" + profile->getCurrentProfileId() +
               ".save";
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
    if (!battleSaveExists())
        return;
    if (!Engine::iFileManager::instance()->removeFile(getBattleSavePath()))
        Engine::debugPrintString("(WW) Battle save not deleted: " + getBattleSavePath());
}
