// The profiles dialog (layout mainmenu/profiles.xml): one row per profile,
// the current one selected; "btnok" switches to the selected profile,
// "btndelete" deletes it after a confirmation, "btnnew" opens the creation
// dialog (at most 11 profiles). While no row is selected the creation dialog
// opens by itself. Closing the dialog makes a default profile when none is
// left.
#pragma once

#include "ui/TemplateDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cCreateProfile;
class cDialog;
class guiList;
class guiObject;

class cProfiles : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/profiles.xml";
    static constexpr size_t kMaxProfiles = 11;

    cProfiles();
    ~cProfiles() override;

    void draw() override;
    // Non-zero when a child of the dialog was clicked in this frame.
    int update(float dt) override;
    // Every show refreshes the rows.
    void setActive(bool active) override;
    void refreshList();

    const std::vector<std::string>& getNames() const { return m_names; }
    // The selected row, -1 for none.
    int getSelected() const;
    cCreateProfile* getCreateProfile() const { return m_createProfile.get(); }
    cDialog* getDeleteConfirmation() const { return m_deleteConfirmation.get(); }
    guiObject* getDeleteButton() const { return m_deleteButton; }
    guiObject* getNewButton() const { return m_newButton; }

  protected:
    // The delete confirmation is a dialog of its own, built when it opens.
    bool readsOwnElement(const std::string& elementName) const override;

  private:
    void openCreateProfile();
    void openDeleteConfirmation();
    void deleteSelected();
    void switchToSelected();

    std::unique_ptr<cCreateProfile> m_createProfile;
    std::unique_ptr<cDialog> m_deleteConfirmation;
    guiObject* m_deleteButton = nullptr;
    guiObject* m_newButton = nullptr;
    std::vector<std::string> m_names;
    Engine::cXML* m_layout = nullptr;
    guiList* m_list = nullptr;
};

// Opens a profiles dialog that deletes itself when closed.
void openProfilesDialog();
// Makes the named profile (or, when it is gone, the index's current one) the
// profile in use and loads the player state from it; with no profile left,
// none is in use.
void switchProfile(const std::string& name);
