// Fuzz target: the projectiles game/bullets.xml as XML text. Every
// description it holds is prepared, made into a tower's projectile of each
// level and an enemy's projectile, and flown until it lands, without a
// battle around it; whatever the file holds, nothing flies off to a position
// that is not finite.
#include "fuzz/FuzzTarget.h"

#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsManager.h"
#include "xml/XML.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

int fuzzBulletsFile(const uint8_t* data, size_t size)
{
    Engine::cXML file;
    std::string error;
    file.parse(reinterpret_cast<const char*>(data), size, error);
    cBulletsManager manager(&file);
    std::vector<std::string> names;
    for (const auto& entry : file.children())
        names.push_back(entry.first);
    if (names.size() > 64)
        names.resize(64);
    for (const std::string& name : names) {
        for (unsigned level = 0; level < 3; ++level)
            manager.createTowerBullet(name, 10.0f, 20.0f, 300.0f, 120.0f, nullptr, level, nullptr);
        manager.createEnemyBullet(name, 300.0f, 120.0f, 10.0f, 20.0f, 1.5f, nullptr);
    }
    for (int frame = 0; frame < 120 && manager.getCount() > 0; ++frame) {
        manager.update(1.0f / 30.0f);
        for (const auto& bullet : manager.getBullets()) {
            const Engine::cVector2& at = bullet->getPosition();
            if (!std::isfinite(at.x) || !std::isfinite(at.y))
                fuzz::fail("a projectile flew to a position that is not finite");
        }
    }
    if (manager.getCount() > manager.getCreatedCount())
        fuzz::fail("more projectiles than were made");
    manager.clear();
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("bullets_file", fuzzBulletsFile)
