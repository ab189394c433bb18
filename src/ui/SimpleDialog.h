// A dialog built from a layout file whose buttons run commands bound by child
// name: the many small message and confirmation dialogs. A child named
// "close" closes the dialog with its disappear effect unless the code binds
// something else to it. A simple dialog is closed by the back key only when
// its layout sets "can_be_closed_by_back".
#pragma once

#include "ui/TemplateDialog.h"

#include <functional>
#include <map>
#include <string>

class cSimpleDialog : public cTemplateDialog
{
  public:
    explicit cSimpleDialog(const char* layoutPath);
    ~cSimpleDialog() override;

    // Runs the command bound to a clicked child; reports no click (0).
    int update(float dt) override;

    // Binds or replaces the command of a child.
    void setCommand(const std::string& childName, std::function<void()> command);

  private:
    std::map<std::string, std::function<void()>> m_commands;
};
