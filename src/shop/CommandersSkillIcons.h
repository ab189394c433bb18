// The skills of one specialisation in the commanders shop: a button per skill
// (registered under the skill's name by its "tag", with the texts "name",
// "description" and "newx_level_decr"), arrows beside each that show whether
// the skill is learned, a selection frame on the skill clicked last and a
// tick over a skill at its highest level.
#pragma once

#include "shop/CommandersShop.h"
#include "ui/guiUnion.h"

#include <map>

namespace Commanders
{

class cSkillIconsUnion : public guiUnion
{
  public:
    cSkillIconsUnion(int id, const Engine::cXML* element, cCommandersShop* owner);
    ~cSkillIconsUnion() override;

    // A click on a skill selects it and shows its texts in the shop; returns
    // the union's id when a child was clicked.
    int update(float dt) override;
    // Captions, states and arrows of every skill for the commander.
    void refresh(const cCommander& commander);

    // -1 before a skill was clicked.
    int getSelectedSkill() const { return m_selectedSkill; }
    void selectSkill(int skill);
    // The texts read for a skill; empty ones for a skill without any.
    sSkillTexts getTexts(int skill) const;
    // A skill is for sale when it needs no other skill, or when the skill it
    // needs is learned and it is below its last level.
    static bool isAvailable(const cCommander& commander, int skill);

  private:
    cCommandersShop* m_owner;
    int m_selectedSkill = -1;
    std::map<int, sSkillTexts> m_texts;
};

} // namespace Commanders
