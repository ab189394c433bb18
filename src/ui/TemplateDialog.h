// The base of every dialog: a container that starts hidden and disabled, is
// shown and hidden through the dialogs manager with its zoom-and-shadow
// appear effect, and carries the flags the manager reads.
//
// Layout keys besides the container's: "can_be_closed_by_back" (the back key
// closes the dialog while it is on top; default 1) and
// "can_hide_bottom_dialogs" (while it is on top the dialogs under it are not
// drawn; default 1). A dialog flagged delete-on-close is owned by the dialogs
// manager once shown: its creator shows it and forgets it.
#pragma once

#include "ui/guiUnion.h"

#include <string>

class cTemplateDialog : public guiUnion
{
  public:
    cTemplateDialog();
    ~cTemplateDialog() override;

    void load(const Engine::cXML* node) override;

    // Appear effect unless already enabled (open), top of the stack, active.
    virtual void show();
    // Leaves the stack at once.
    virtual void hide();
    // immediately: hide; otherwise the disappear effect runs first.
    virtual void close(bool immediately);
    // Derived dialogs rebuild their texts here.
    virtual void reload();
    virtual bool canHideBottomDialogs();

    void setDeleteOnClose(bool deleteOnClose) { m_deleteOnClose = deleteOnClose; }
    bool isDeleteOnClose() const { return m_deleteOnClose; }
    void setClosableByBack(bool closable) { m_closableByBack = closable; }
    bool isClosableByBack() const { return m_closableByBack; }
    // How traced runs name the dialog: its layout's "tag", or what the code set.
    const std::string& getTraceName() const { return m_traceName; }
    void setTraceName(const std::string& name) { m_traceName = name; }

  protected:
    bool m_deleteOnClose = false;
    bool m_closableByBack = true;
    bool m_canHideBottomDialogs = true;
    std::string m_traceName = "dialog";
};
