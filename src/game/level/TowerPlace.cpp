// A tower place of the level.
#include "game/level/TowerPlace.h"

#include "Conversions.h"
#include "common/gfxSprite.h"
#include "xml/XML.h"

cTowerPlace::cTowerPlace(int index, const Engine::cXML* cells) : m_index(index)
{
    const Engine::cXML* picture = nullptr;
    if (cells != nullptr && cells->getChild("cell", picture) && picture != nullptr)
        m_sprite = std::make_unique<gfxSprite>(picture);
}

cTowerPlace::~cTowerPlace() = default;

void cTowerPlace::loadBonus(const Engine::cXML& element)
{
    if (!element.getAttribute("pos").empty())
        fromWString(m_position, element.getAttribute("pos"));
    int kind = 0;
    if (!element.getAttribute("bonus").empty())
        fromWString(kind, element.getAttribute("bonus"));
    // Kinds other than damage, range and rapidity carry no bonus.
    m_bonusKind = kind >= 0 && kind <= 3 ? kind : 0;
}

void cTowerPlace::offset(const Engine::cVector2& by)
{
    m_position += by;
}

bool cTowerPlace::hitTest(Engine::cVector2& point, float radius) const
{
    const Engine::cVector2 d = point - m_position;
    if (radius * radius > d.x * d.x + d.y * d.y) {
        point = m_position;
        return true;
    }
    return false;
}

void cTowerPlace::draw()
{
    if (m_sprite)
        m_sprite->draw(m_position.x, m_position.y, 0.0f, 1.0f, 0.0f);
}
