// Shown for a mission behind a star gate that the player's stars do not open
// yet: how many stars the packs before the gate ask for and how many the
// player has, with three ways out: replay an earlier mission for more stars
// ("try_again"), pay coins to pass the gate and open the mission ("miss"), or
// close. It deletes itself when closed.
#pragma once

#include "ui/TemplateDialog.h"

#include <string>

class cLackStarsToNewLevelDlg : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "missionselector/lack_stars_to_new_level_dlg.xml";

    cLackStarsToNewLevelDlg(const std::string& mission, int starsEarned, int starsNeeded);
    ~cLackStarsToNewLevelDlg() override;

    int update(float dt) override;
    void load(const Engine::cXML* node) override;

    // Pays the gate and the locked missions; the bank (when there is one)
    // while the coins are short.
    void payAndOpen();
    // Selects the earliest open, unfinished mission before the gate (else
    // the direct predecessor).
    void tryAgain();

    int getGatePrice() const { return m_gatePrice; }
    int getMissionsPrice() const { return m_missionsPrice; }
    const std::string& getMission() const { return m_mission; }

  private:
    int m_gatePrice = 0;
    int m_missionsPrice = 0;
    std::string m_mission;
};
