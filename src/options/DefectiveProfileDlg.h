// The notice that the player's profile could not be read and was started
// anew (layout mainmenu/defective_profile_dlg.xml), that the saved battle
// could not be resumed and a new one started (mainmenu/damaged_battle_save_dlg.xml),
// or that the player's progress could not be written
// (mainmenu/progress_not_saved_dlg.xml, its "message" saying why; it stays
// over the dialogs opened while it stands, and its "title" and "message" say
// that the progress is saved again once a later save lands);
// closed by its "close_btn" or the back key. The notices are kept in the
// holder below: a notice replaces an older one of its kind, and when both
// kinds are due the player sees both, the older one first and the newer one
// once it is closed. The player state's destructor deletes them.
#pragma once

#include "common/SocialListener.h"
#include "file/SaveFailure.h"
#include "ui/DialogsManager.h"
#include "ui/TemplateDialog.h"

class cDefectiveProfileDlg : public cTemplateDialog,
                             public Social::iSocialListener<cShowDialogEvent>
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/defective_profile_dlg.xml";
    static constexpr const char* kBattleSaveLayoutPath = "mainmenu/damaged_battle_save_dlg.xml";
    static constexpr const char* kNotSavedLayoutPath = "mainmenu/progress_not_saved_dlg.xml";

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
    // The same, but under the top of the stack and without the appear
    // effect: it comes up when the dialogs over it close.
    void showUnderTheTop();
    // True while the notice is on the dialogs stack.
    bool isShown();
    const char* getLayoutPath() const { return m_layoutPath; }
    // The notice that the progress is not saved stays over a dialog opened
    // while it says so (a mission's result, the rewards, the shop).
    void onEvent(const cShowDialogEvent& event) override;

  private:
    void noteInTheLog() const;

    const char* m_layoutPath;
};

// Replaces the held notice of its kind with a new one and shows it, on top
// unless a notice of the other kind is still shown: then under that one.
void showDefectiveProfileDlg();
// The same with the notice that the saved battle could not be resumed.
void showDamagedBattleSaveDlg();
// The notice that the player's progress could not be written, saying why.
// While one is shown, it takes the newer reason and comes to the top again.
// Only the other held notices stand over it.
void showProgressNotSavedDlg(Engine::eSaveFailure why);
// A player-state save landed: a notice still shown that the progress is not
// saved now says that it is saved again, where it stands.
void showProgressSavedAgain();
// The string key of the reason the notice gives.
const char* progressNotSavedText(Engine::eSaveFailure why);
// The newest notice in the holder, or null.
cDefectiveProfileDlg* getDefectiveProfileDlg();
// The held notice of that layout, or null.
cDefectiveProfileDlg* getDefectiveProfileDlg(const char* layoutPath);
// Deletes every held notice.
void closeDefectiveProfileDlg();
