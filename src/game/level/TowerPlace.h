// One tower place (cell) of a level: a position where a tower can be built,
// with the slot bonus its level element gives (0 none, 1 damage, 2 range,
// 3 rapidity). The bonus's picture, value and effect come from
// game/slot_bonus.xml: "cell"/"damage", "range" or "rapidity", and for a
// place without a bonus the child of "cell"/"none" named with the world
// type's flag name. A tower built here multiplies the matching value by the
// bonus value. The level model creates the places while it reads the level
// file; a tower registers on its place and a ruin stays on it.
#pragma once

#include "math/Vector2.h"

#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class cParticleEffect;
class cTowerBase;
class gfxSprite;

// The ground every place of a world stands on: the child of game/game.xml's
// "cells" element (cells, may be null) named with the world type's cell name.
// Null when there is none, which is logged once per call naming the file and
// the name; the level model asks once per level and hands the result to all
// its places.
const Engine::cXML* findPlaceSprite(const Engine::cXML* cells, const std::string& cellName);

class cTowerPlace
{
  public:
    // sprite: the element of the place's picture (findPlaceSprite), drawn
    // under whatever stands on the place; null draws none.
    cTowerPlace(int index, const Engine::cXML* sprite);
    cTowerPlace(const cTowerPlace&) = delete;
    cTowerPlace& operator=(const cTowerPlace&) = delete;
    ~cTowerPlace();

    // "pos" and "bonus" (0 none, 1 damage, 2 range, 3 rapidity) of the place's
    // level element, then the bonus description of game/slot_bonus.xml.
    void loadBonus(const Engine::cXML& element);
    // The bonus description from that document (null: value 1, no picture).
    void loadBonusDescription(const Engine::cXML* slotBonus);
    void offset(const Engine::cVector2& by);
    // When the point lies within radius of the place, it is replaced by the
    // place position and the result is true.
    bool hitTest(Engine::cVector2& point, float radius) const;
    // The cell picture; while no tower stands here also the bonus picture
    // and effect.
    void draw();

    int getIndex() const { return m_index; }
    const Engine::cVector2& getPosition() const { return m_position; }
    int getBonusKind() const { return m_bonusKind; }
    float getBonusValue() const { return m_bonusValue; }
    cTowerBase* getTower() const { return m_tower; }
    void setTower(cTowerBase* tower) { m_tower = tower; }
    const gfxSprite* getSprite() const { return m_sprite.get(); }

  private:
    int m_index = 0;
    Engine::cVector2 m_position;
    int m_bonusKind = 0;
    float m_bonusValue = 1.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    std::unique_ptr<gfxSprite> m_bonusImage;
    std::unique_ptr<cParticleEffect> m_bonusEffect;
    cTowerBase* m_tower = nullptr;
};
