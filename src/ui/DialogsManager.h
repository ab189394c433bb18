// The one manager of the open dialogs: a stack (bottom first, top last) that
// decides which dialog receives the frame update, and with it the pointer and
// the back key; draws the stack with the shared zoom-and-shadow effect on the
// top dialog; deletes dialogs flagged delete-on-close once they have left the
// stack; and announces every dialog that enters or leaves the stack with a
// cShowDialogEvent. An open dialog is drawn and updated here, not by the
// screen under it.
//
// Only the top dialog is ever updated, and none while the appear or
// disappear effect runs; update answers true whenever a dialog is open, so
// the screen underneath gets no input in that frame.
#pragma once

#include "common/AppearEffect.h"
#include "common/SocialListener.h"

#include <memory>
#include <vector>

class cTemplateDialog;

class cShowDialogEvent : public Social::cEventTemplate<cShowDialogEvent>
{
  public:
    cShowDialogEvent(bool shownFlag, cTemplateDialog* dialogPointer)
        : shown(shownFlag), dialog(dialogPointer)
    {
    }

    bool shown;
    cTemplateDialog* dialog;
};

class cDialogsManager
{
  public:
    // Registers itself as the one instance (getDialogsManager).
    cDialogsManager();
    explicit cDialogsManager(const sDialogAppearTiming& timing);
    ~cDialogsManager();
    cDialogsManager(const cDialogsManager&) = delete;
    cDialogsManager& operator=(const cDialogsManager&) = delete;

    // A dialog already open moves to the top and nothing else happens;
    // otherwise it goes on top, is activated and announced. Null is ignored.
    void push(cTemplateDialog* dialog);
    // Takes the dialog out of the stack, deactivates and announces it, and
    // queues it for deletion when it is flagged delete-on-close.
    void remove(cTemplateDialog* dialog);
    // remove on the bottom dialog until the stack is empty.
    void removeAll();
    bool contains(cTemplateDialog* dialog) const;
    bool hasVisibleDialog() const;
    bool bringToTop(cTemplateDialog* dialog);
    void startAppearEffect(bool appear);
    // The disappear effect for this dialog: it is the one hidden when the
    // effect ends, even when another dialog was brought to the top meanwhile.
    void startDisappearEffect(cTemplateDialog* dialog);

    // The frame step; true while the stack is not empty.
    bool update(float dt);
    void draw();

    // A dialog being destroyed: out of the stack (announced, not deactivated
    // twice, never queued) and out of the deletion queue.
    void forget(cTemplateDialog* dialog);

    const std::vector<cTemplateDialog*>& getStack() const { return m_stack; }
    std::size_t queuedForDeletion() const { return m_deletionQueue.size(); }
    const sDialogAppearEffect& getEffect() const { return *m_effect; }

  private:
    void takeOut(cTemplateDialog* dialog, bool mayQueue);

    std::vector<cTemplateDialog*> m_stack;
    std::vector<cTemplateDialog*> m_deletionQueue;
    std::unique_ptr<sDialogAppearEffect> m_effect;
    // The dialog whose disappear effect runs; null when none.
    cTemplateDialog* m_disappearing = nullptr;
};

// The one dialogs manager, or null before the game created it and after shutdown.
cDialogsManager* getDialogsManager();
