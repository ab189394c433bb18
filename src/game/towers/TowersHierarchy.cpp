// Loading and holding the tower hierarchy.
#include "game/towers/TowersHierarchy.h"

#include "Conversions.h"
#include "xml/XML.h"

cTowersHierarchy::cTowersHierarchy(const Engine::cXML* root)
{
    Engine::cXML* towers = nullptr;
    if (root == nullptr || !root->getChild("towers", towers))
        return;
    fromWString(m_sellCoefficient, towers->getAttribute("sell_coefficient"));
    fromWString(m_repairCoefficient, towers->getAttribute("repair_coefficient"));
}
