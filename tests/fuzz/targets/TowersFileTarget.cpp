// Fuzz target: the towers' looks and guns game/towers.xml as XML text. Every
// node of a fixed hierarchy (the shipped tower names) is built from its
// description, with its guns, at every sub-level, hit and bought anew on a
// stand-in hierarchy; whatever the file holds, a tower keeps a finite health
// and attack speed and at most the guns its description lists.
#include "fuzz/FuzzTarget.h"

#include "game/bullets/GameBulletsBattle.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerGun.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "xml/XML.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{

const char* const hierarchyText =
    "<h><towers sell_coefficient='0.6' repair_coefficient='0.5'>"
    "<a tower_name='archer' price='70 40 50' health='120 150 180' attack_speed='1.2 1.3 1.5'>"
    "<n tower_name='archer_sniper' price='120 70 90'/><o tower_name='archer_volley'/></a>"
    "<b tower_name='flame'><n tower_name='flame_inferno'/><o tower_name='flame_napalm'/></b>"
    "<c tower_name='balista'><n tower_name='balista_heavy'/><o tower_name='balista_rapid'/></c>"
    "<d tower_name='mage'><n tower_name='mage_storm'/><o tower_name='mage_acid'/></d>"
    "<e tower_name='castle_tower'/></towers></h>";

// When there is no description, or it has no guns child, the listed count is 0, so the tower may
// hold no guns at all. Each sub-level from 0 to getLastSubLevel adds one more hit of 5, so damage
// builds up across the levels. A second tower built from the same description then takes over from
// the first, as a tower bought anew would.
void buildEveryLook(const Engine::cXML& file, int type, cNode& node, const std::string& look)
{
    const Engine::cXML* description = findTowerDescription(&file, type, &node, look);
    const Engine::cXML* burn = nullptr;
    file.getChild("burn", burn);
    cTowerBase tower(description, burn, type, &node, nullptr);
    const Engine::cXML* guns = nullptr;
    const size_t listed =
        description != nullptr && description->getChild("guns", guns) ? guns->getChildCount() : 0;
    if (tower.getGuns().size() > listed)
        fuzz::fail("tower '" + node.getName() + "' has more guns than its description lists");
    for (int s = 0; s <= node.getLastSubLevel(); ++s) {
        tower.setSubLevel(s);
        tower.hit(5.0f);
        if (!std::isfinite(tower.getHealth()) || !std::isfinite(tower.getAttackSpeed()))
            fuzz::fail("tower '" + node.getName() + "' has a health or speed that is not finite");
    }
    cTowerBase next(description, burn, type, &node, nullptr);
    next.takeOverFrom(tower);
}

int fuzzTowersFile(const uint8_t* data, size_t size)
{
    Engine::cXML file;
    std::string error;
    file.parse(reinterpret_cast<const char*>(data), size, error);
    // Both the document and the hierarchy are static. They are built once per process and shared
    // by every input, so only the fuzzed file changes between runs.
    static const Engine::cXML hierarchyDocument(hierarchyText,
                                                std::char_traits<char>::length(hierarchyText));
    static cTowersHierarchy hierarchy(&hierarchyDocument);
    if (!hierarchy.isValid()) {
        fuzz::fail("the stand-in hierarchy is refused: " + hierarchy.getError());
        return 0;
    }
    // The gun factory is set before any tower is built and reset to null after the last one, so
    // the next target does not find it still set.
    registerGunFactory();
    for (int type = 0; type < 5; ++type) {
        const std::function<void(cNode&)> visit = [&](cNode& node) {
            // The fifth root is built once for each look name listed here; every other type is
            // built with an empty look.
            if (type == 4) {
                for (const char* look : {"level_0", "level_1", "level_2", "level_9"})
                    buildEveryLook(file, type, node, look);
            } else {
                buildEveryLook(file, type, node, "");
            }
            // The walk tries every child slot up to kMaxChildren and skips the empty ones, so each
            // node of every tree is visited exactly once.
            for (int c = 0; c < cNode::kMaxChildren; ++c)
                if (cNode* child = node.getChild(c))
                    visit(*child);
        };
        visit(*hierarchy.getRootNode(type));
    }
    setTowerGunFactory(nullptr);
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("towers_file", fuzzTowersFile)
