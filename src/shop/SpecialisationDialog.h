// The dialog that gives a commander its specialisation: four buttons (archer
// always open; mage, flame and balista each after a mission named by the app
// settings, locked with a caption that names that mission), a frame over the
// chosen one and "ok", enabled once a choice was made. "ok" gives the
// commander the specialisation and saves; "ok" and "close" both call the
// completion callback.
#pragma once

#include "game/commanders/Commander.h"
#include "ui/TemplateDialog.h"

#include <functional>

namespace Commanders
{

class cCommandersStorage;

class cChooseSpecializationDialog : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "shop/select_specialization.xml";
    static constexpr int kTutorial = 30;
    static constexpr int kChosenHint = 15;

    // An empty callback is refused at the call (logged) and replaced by one
    // that does nothing. The storage (may be null) receives the change before
    // the save.
    cChooseSpecializationDialog(const tCommanderPtr& commander, std::function<void()> onDone,
                                cCommandersStorage* storage);
    ~cChooseSpecializationDialog() override;

    int update(float dt) override;

    // 4 until a specialisation button was clicked.
    int getChosenSpecialization() const { return m_chosen; }

  private:
    void choose(int specialization, guiObject* button);
    void finish();

    int m_chosen = 4;
    tCommanderPtr m_commander;
    std::function<void()> m_onDone;
    cCommandersStorage* m_storage;
};

} // namespace Commanders
