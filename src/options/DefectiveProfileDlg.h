// The notice that the player's profile could not be read and was started
// anew (layout mainmenu/defective_profile_dlg.xml), or that the saved battle
// could not be resumed and a new one started (mainmenu/damaged_battle_save_dlg.xml);
// closed by its "close_btn" or the back key. At most one exists, kept in the
// holder below and deleted by whoever replaces it and by the player state's
// destructor.
#pragma once

#include "ui/TemplateDialog.h"

class cDefectiveProfileDlg : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/defective_profile_dlg.xml";
    static constexpr const char* kBattleSaveLayoutPath = "mainmenu/damaged_battle_save_dlg.xml";

    // Loads its layout; the holder shows it at once.
    explicit cDefectiveProfileDlg(const char* layoutPath = kLayoutPath);
    ~cDefectiveProfileDlg() override;

    // Drops every child and loads the layout again.
    void reload() override;
    // A click on "close_btn" closes the dialog with its disappear effect;
    // answers the clicked child's id, 0 for none.
    int update(float dt) override;
    // Puts the notice on the dialogs stack and notes it in the log.
    void show() override;
    // True while the notice is on the dialogs stack.
    bool isShown();

  private:
    const char* m_layoutPath;
};

// Replaces the held dialog with a new one and shows it.
void showDefectiveProfileDlg();
// The same with the notice that the saved battle could not be resumed.
void showDamagedBattleSaveDlg();
// The dialog in the holder, or null.
cDefectiveProfileDlg* getDefectiveProfileDlg();
void closeDefectiveProfileDlg();
