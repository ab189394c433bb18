// The battle's magic panel: the widgets of the "panel" element of
// game/magic.xml (a button per spell, its frame with the cooldown's radial
// progress, the marker of the aimed spell) with cMagicPanelLogic as their
// command handler. The battle scene owns one panel per battle, updates it
// before the field so that a press on a spell button is not a press on the
// field, and draws it over the field.
#pragma once

#include "ui/guiConfigurableUnion.h"

namespace Engine
{
class cXML;
}
class cMagicPanelLogic;
class iMagicBattle;

class cMagicPanel : public cConfigurableGuiUnion
{
  public:
    static constexpr const char* kPanelElement = "panel";

    // From game/magic.xml; without the file or its panel the panel is empty
    // and its logic runs on defaults.
    explicit cMagicPanel(int id);
    // From a parsed document (its root holding "panel"), for the battle given
    // (null: the running one).
    cMagicPanel(int id, const Engine::cXML* root, iMagicBattle* battle);

    cMagicPanelLogic* getLogic();

  private:
    void build(const Engine::cXML* root, iMagicBattle* battle);
};
