// The announcement of a new tournament: "tournament" leads to the world map's
// tournament, "close" closes. Opened once per tournament over the main menu or
// the world map (showNewTournamentDialog).
#pragma once

#include "ui/TemplateDialog.h"

class cNewTournamentDialog : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath =
        "missionselector/tournament/new_tournament_dialog.xml";

    // Reads the layout; a missing layout leaves the dialog empty.
    void loadLayout();
    void reload() override;
    void setVisible(bool visible) override;
    int update(float dt) override;
};

// With the manager, an open tournament, outside the splash and the battle, a
// player state and the profile's "is_need_open_new_tournament_dlg" set: shows
// the dialog, lowers the flag and saves. True when it opened.
bool showNewTournamentDialog();
