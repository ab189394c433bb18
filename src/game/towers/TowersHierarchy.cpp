// Loading and holding the tower hierarchy.
#include "game/towers/TowersHierarchy.h"

#include "Conversions.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <memory>

namespace
{

std::unique_ptr<cTowersHierarchy> towersHierarchy;

} // namespace

cTowersHierarchy::cTowersHierarchy(const Engine::cXML* root)
{
    Engine::cXML* towers = nullptr;
    if (root == nullptr || !root->getChild("towers", towers))
        return;
    fromWString(m_sellCoefficient, towers->getAttribute("sell_coefficient"));
    fromWString(m_repairCoefficient, towers->getAttribute("repair_coefficient"));
}

cTowersHierarchy* getTowersHierarchy()
{
    return towersHierarchy.get();
}

void loadTowersHierarchy()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document =
        resources != nullptr ? resources->getXML("game/towers_hierarchy.xml") : nullptr;
    towersHierarchy = std::make_unique<cTowersHierarchy>(document);
    towersHierarchy->loadShopLevels();
    if (document != nullptr)
        Engine::releaseXml(document);
}

void releaseTowersHierarchy()
{
    towersHierarchy.reset();
}
