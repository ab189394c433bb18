// The check box: an extended button whose click toggles its state between 0
// (not ticked) and 1 (ticked). Its layout (element "checkbox") needs state
// groups with "group_id" 0 and 1; without a group 1 the box never changes,
// which is logged when it is loaded.
#pragma once

#include "ui/guiButtonEx.h"

class guiCheckBox : public guiButtonEx
{
  public:
    guiCheckBox(int id, const Engine::cXML* element);
    guiCheckBox(int id, const Engine::cXML* parent, const char* childName);

    // The button's click, then the toggle.
    bool handlePress(bool pressed) override;
    virtual bool isChecked();

    // Element name "checkbox".
    static void registerElements();

  private:
    void checkGroups();
};
