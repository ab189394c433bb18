// The command handler of the battle's info panel. Until the panel has widgets
// it only remembers the mode it was told about.
#pragma once

class cInfoPanelLogic
{
  public:
    cInfoPanelLogic() = default;
    cInfoPanelLogic(const cInfoPanelLogic&) = delete;
    cInfoPanelLogic& operator=(const cInfoPanelLogic&) = delete;
    virtual ~cInfoPanelLogic() = default;

    virtual void prepareForBattle() {}
    // The panel shows its battle widgets only in mode 3.
    virtual void onModeChanged(int mode) { m_mode = mode; }
    virtual void reloadResources() {}

    int getMode() const { return m_mode; }

  private:
    int m_mode = -1;
};
