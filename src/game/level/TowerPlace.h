// One tower place (cell) of a level: a position where a tower can be built,
// with the slot bonus kind its level element gives. The level model creates
// the places while it reads the level file; the towers stand on them. The
// bonus pictures and effects, the buy menu and the tower pop-up come with the
// towers; until then a place draws its cell picture and answers hit tests.
#pragma once

#include "math/Vector2.h"

#include <memory>

namespace Engine
{
class cXML;
}
class cTowerBase;
class gfxSprite;

class cTowerPlace
{
  public:
    // cells: game/game.xml's "cells" element (may be null); the place's
    // picture is its child named with the current world type's cell name, or
    // its child "cell".
    cTowerPlace(int index, const Engine::cXML* cells);
    cTowerPlace(const cTowerPlace&) = delete;
    cTowerPlace& operator=(const cTowerPlace&) = delete;
    ~cTowerPlace();

    // "pos" and "bonus" (0 none, 1 damage, 2 range, 3 rapidity) of the place's
    // level element.
    void loadBonus(const Engine::cXML& element);
    void offset(const Engine::cVector2& by);
    // When the point lies within radius of the place, it is replaced by the
    // place position and the result is true.
    bool hitTest(Engine::cVector2& point, float radius) const;
    void draw();

    int getIndex() const { return m_index; }
    const Engine::cVector2& getPosition() const { return m_position; }
    int getBonusKind() const { return m_bonusKind; }
    float getBonusValue() const { return m_bonusValue; }
    cTowerBase* getTower() const { return m_tower; }
    void setTower(cTowerBase* tower) { m_tower = tower; }

  private:
    int m_index = 0;
    Engine::cVector2 m_position;
    int m_bonusKind = 0;
    float m_bonusValue = 1.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    cTowerBase* m_tower = nullptr;
};
