// The battle's magic panel: the widgets of the "panel" element of
// game/magic.xml (a button per spell, its frame with the cooldown's radial
// progress, the marker of the aimed spell) with cMagicPanelLogic as their
// command handler. The battle scene owns one panel per battle, updates it
// before the field so that a press on a spell button is not a press on the
// field, and draws it over the field. For as long as it lives the battle's
// panel also answers the castle's resurrection offer and follows the towers'
// damage for the repair hint.
#pragma once

#include "game/castle/Castle.h"
#include "ui/guiConfigurableUnion.h"

#include <memory>

namespace Engine
{
class cXML;
}
class cMagicPanelLogic;
class iMagicBattle;

// The resurrection spell as the castle's offer sees it: bought when the
// player has reached its mission and its first value at the player's level
// is above 0; free while the spell is ready, else (resets bought + 1) x its
// cooldown reset price.
class cSpellResurrection : public iCastleResurrection
{
  public:
    explicit cSpellResurrection(cMagicPanelLogic& logic) : m_logic(logic) {}
    bool isResurrectionBought() const override;
    int getResurrectionPrice() const override;
    void castResurrection() override;
    void countBoughtResurrection() override;

  private:
    cMagicPanelLogic& m_logic;
};

class cMagicPanel : public cConfigurableGuiUnion
{
  public:
    static constexpr const char* kPanelElement = "panel";

    // From game/magic.xml; without the file or its panel the panel is empty
    // and its logic runs on defaults. It answers the castle's resurrection
    // offer and hears of the towers' damage until it goes.
    explicit cMagicPanel(int id);
    // From a parsed document (its root holding "panel"), for the battle given
    // (null: the running one).
    cMagicPanel(int id, const Engine::cXML* root, iMagicBattle* battle);
    ~cMagicPanel() override;

    cMagicPanelLogic* getLogic();

  private:
    void build(const Engine::cXML* root, iMagicBattle* battle);

    std::unique_ptr<cSpellResurrection> m_resurrection;
};
