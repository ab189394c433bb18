// The battle's info panel over the mission selection and the battle. Until it
// has widgets it draws nothing; its flags and its logic already work.
#pragma once

#include "game/infobar/InfoPanelLogic.h"

class cInfoPanel
{
  public:
    cInfoPanel() = default;
    cInfoPanel(const cInfoPanel&) = delete;
    cInfoPanel& operator=(const cInfoPanel&) = delete;
    virtual ~cInfoPanel() = default;

    virtual void update(float /*dt*/) {}
    virtual void draw() {}
    // Drawn while visible, updated while enabled.
    void setVisible(bool visible) { m_visible = visible; }
    void setEnable(bool enabled) { m_enabled = enabled; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    cInfoPanelLogic* getLogic() { return &m_logic; }

  private:
    cInfoPanelLogic m_logic;
    bool m_visible = true;
    bool m_enabled = true;
};
