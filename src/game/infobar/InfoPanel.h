// The strip of counters and buttons over the mission selection and the
// battle: coins, stars, battle money, the castle's health, the three-star
// result bar, the wave number and the options button. One panel lives for the
// whole run; its widgets come from game/info_panel.xml and its clicks go to
// its logic. Drawn while visible, updated while enabled.
#pragma once

#include "game/infobar/InfoPanelLogic.h"
#include "ui/guiConfigurableUnion.h"

// The union factory, which also makes the battle's chase widget
// ("tracking_person", hidden unless a logged-in player has friends' scores)
// and the login button ("login_button", cFacebookLoginButton).
class cGuiFactoryForInfoPanel : public cGuiFactoryForUnion
{
  public:
    guiObject* create(int id, const Engine::cXML* node, const std::string& elementName) override;
};

class cInfoPanel : public cConfigurableGuiUnion
{
  public:
    static constexpr const char* kFileName = "game/info_panel.xml";

    // Loads game/info_panel.xml through the resource manager.
    cInfoPanel();
    // Loads the given layout (null: no widgets, the logic still answers).
    explicit cInfoPanel(const Engine::cXML* layout);

    // Removes every widget and builds the panel and a new logic from the layout.
    void loadLayout(const Engine::cXML* layout);
    cInfoPanelLogic* getLogic();
    // The settings elements of the layout make no widget.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;
};
