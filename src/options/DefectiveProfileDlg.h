// The notice that the player's profile could not be read and was started
// anew (layout mainmenu/defective_profile_dlg.xml). At most one exists, kept
// in the holder below and deleted by whoever replaces it and by the player
// state's destructor.
#pragma once

#include <memory>

class cDefectiveProfileDlg
{
  public:
    cDefectiveProfileDlg() = default;
    virtual ~cDefectiveProfileDlg() = default;
    // Tells the player: today a trace line of kind "dialog" and a warning in
    // the log; the dialog's widgets come with the main menu's dialogs.
    virtual void show();
    bool isShown() const { return m_shown; }

  private:
    bool m_shown = false;
};

// Replaces the held dialog with a new one and shows it.
void showDefectiveProfileDlg();
// The dialog in the holder, or null.
cDefectiveProfileDlg* getDefectiveProfileDlg();
void closeDefectiveProfileDlg();
