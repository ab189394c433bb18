// The profiles dialog (see Profiles.h).
#include "menu/Profiles.h"

#include "Platform.h"
#include "Profile.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "interfaces/IResourceManager.h"
#include "menu/CreateProfile.h"
#include "menu/MenuLayout.h"
#include "system/GameState.h"
#include "system/MainMenu.h"
#include "ui/Dialog.h"
#include "ui/guiButton.h"
#include "ui/guiList.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <algorithm>

void switchProfile(const std::string& name)
{
    std::vector<std::string> names;
    // The names are read from the profile in use, which is then deleted; a profile is built again
    // below only for a listed name, so when no name qualifies no profile stays in use.
    if (Engine::cProfile* profile = Engine::cProfile::instance()) {
        profile->getProfileNames(names);
        delete profile;
    }
    std::string chosen = name;
    // A name no longer listed, such as the empty name passed after deleting the current profile,
    // falls back to the current user recorded in the profile index.
    if (std::find(names.begin(), names.end(), name) == names.end())
        chosen = Engine::cProfile::readCurrentUser(nullptr, nullptr, false);
    // An empty or unlisted fallback returns at once: no profile is built and the player state is
    // not reloaded.
    if (chosen.empty() || std::find(names.begin(), names.end(), chosen) == names.end())
        return;
    new Engine::cProfile(chosen.c_str());
    // The player state is reloaded from the profile just built, so it drops the values of the one
    // used before.
    if (g_gameState != nullptr)
        g_gameState->loadProfile();
}

void openProfilesDialog()
{
    auto* dialog = new cProfiles();
    // The dialog then owns itself, so nothing here keeps the pointer.
    dialog->setDeleteOnClose(true);
    dialog->show();
}

cProfiles::cProfiles()
{
    setTraceName(kLayoutPath);
    m_layout = getMenuLayout(kLayoutPath);
    // Without a layout the dialog stays empty and every widget pointer stays null; getSelected,
    // refreshList and update each check for that.
    if (m_layout == nullptr)
        return;
    load(m_layout);
    // A "list" child that is not a guiList leaves m_list null, so no rows fill and getSelected
    // gives -1.
    m_list = dynamic_cast<guiList*>(getChild("list"));
    m_deleteButton = getChild("btndelete");
    m_newButton = getChild("btnnew");
}

bool cProfiles::readsOwnElement(const std::string& elementName) const
{
    return elementName == "delete_confirmation";
}

cProfiles::~cProfiles()
{
    // The delete confirmation is built from an element of m_layout, so the child dialogs are reset
    // before the layout is released.
    m_createProfile.reset();
    m_deleteConfirmation.reset();
    if (m_layout != nullptr)
        Engine::releaseXml(m_layout);
    if (g_mainMenu != nullptr)
        g_mainMenu->ensureDefaultProfile();
}

int cProfiles::getSelected() const
{
    return m_list != nullptr ? m_list->getSelected() : -1;
}

void cProfiles::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    if (active)
        refreshList();
}

void cProfiles::refreshList()
{
    // m_names is emptied before the early return, so without a list or layout there are no names
    // and the new button stays enabled.
    m_names.clear();
    if (m_list == nullptr || m_layout == nullptr)
        return;
    m_list->clearItems();
    Engine::cXML* rowLayout = nullptr;
    m_layout->getChild("list", rowLayout);
    std::vector<std::string> names;
    const Engine::cProfile* profile = Engine::cProfile::instance();
    if (profile != nullptr)
        profile->getProfileNames(names);
    int selected = -1;
    for (const std::string& name : names) {
        // Row ids are the row's index plus one: the first name gets id 1.
        auto* row = new guiButton(static_cast<int>(m_names.size()) + 1, rowLayout, "item");
        row->setCaption(utf8ToWide(name), 0);
        m_list->addItem(row);
        // profile cannot be null here, because without it names stays empty and the loop never
        // runs. With names {"A","B"} and "B" current, the rows get ids 1 and 2 and row 1 is
        // selected.
        if (selected < 0 && profile->getName() == name)
            selected = static_cast<int>(m_names.size());
        m_names.push_back(name);
    }
    // The value stays -1 when the current profile's name is not listed; update then opens the
    // creation dialog.
    m_list->setSelected(selected);
}

void cProfiles::openCreateProfile()
{
    m_createProfile = std::make_unique<cCreateProfile>(true);
    m_createProfile->show(true);
    Engine::traceEvent("dialog", cCreateProfile::kLayoutPath);
}

void cProfiles::openDeleteConfirmation()
{
    // Opens only when a row is selected and the layout has a "delete_confirmation" element;
    // otherwise nothing opens and update goes on normally.
    const int row = getSelected();
    Engine::cXML* element = nullptr;
    if (row < 0 || m_layout == nullptr || !m_layout->getChild("delete_confirmation", element) ||
        element == nullptr)
        return;
    m_deleteConfirmation = std::make_unique<cDialog>(element);
    Engine::cXML* confirm = nullptr;
    if (element->getChild("confirm", confirm) && confirm != nullptr) {
        auto* text = new guiText(0, confirm);
        // The first "%s" of the confirm text becomes the selected name: "Delete %s?" with "Ann"
        // gives "Delete Ann?".
        text->setText(
            replaceFirst(text->getText(), u"%s", utf8ToWide(m_names[static_cast<size_t>(row)])));
        m_deleteConfirmation->addObject(text);
    }
    m_deleteConfirmation->show(true);
    Engine::traceEvent("dialog", "mainmenu/profiles.xml delete_confirmation");
}

void cProfiles::deleteSelected()
{
    const int row = getSelected();
    Engine::cProfile* profile = Engine::cProfile::instance();
    if (row < 0 || profile == nullptr)
        return;
    // Both names are read before deleteProfile runs. Deleting "B" while "A" is current passes "A",
    // which is still listed, so A is built again and reloaded; deleting "A" itself passes an empty
    // name, so the index's current user is taken.
    const std::string doomed = m_names[static_cast<size_t>(row)];
    const std::string current = profile->getName();
    profile->deleteProfile(doomed.c_str());
    // The store now names another current profile while the player state
    // still holds the deleted one's values: the state is reloaded from the
    // profile now in use, so that no later save writes them into its file.
    switchProfile(doomed == current ? std::string() : current);
}

void cProfiles::switchToSelected()
{
    const int row = getSelected();
    if (row < 0)
        return;
    switchProfile(m_names[static_cast<size_t>(row)]);
}

int cProfiles::update(float dt)
{
    if (m_createProfile) {
        // While the creation dialog is still open, the profiles dialog takes no input this frame;
        // once it finishes, the rows are rebuilt to show a new profile.
        if (!m_createProfile->update(dt))
            return 0;
        m_createProfile.reset();
        refreshList();
    }
    if (m_deleteConfirmation) {
        if (!m_deleteConfirmation->update(dt))
            return 0;
        // Only a result of 1 deletes; any other result just closes the confirmation.
        if (m_deleteConfirmation->getResult() == 1) {
            deleteSelected();
            refreshList();
        }
        m_deleteConfirmation.reset();
    }
    if (m_deleteButton != nullptr)
        m_deleteButton->setEnable(getSelected() >= 0);
    if (m_newButton != nullptr)
        m_newButton->setEnable(m_names.size() < kMaxProfiles);

    const int clicked = cTemplateDialog::update(dt);
    // A click id of 0 means nothing was clicked, so no child name is looked up.
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    if (name == "btnnew") {
        openCreateProfile();
    } else if (name == "btndelete") {
        openDeleteConfirmation();
    } else if (name == "btnok") {
        // The switch happens before close, so the player state is already reloaded when the dialog
        // goes away.
        switchToSelected();
        close(false);
    } else if (name == "close") {
        close(false);
    }
    if (getSelected() < 0) {
        // With no row selected, for example when no profile exists, the creation dialog opens
        // again each time it closes, until a row is selected or the dialog is disabled.
        if (!m_createProfile && isEnabled())
            openCreateProfile();
    } else if (g_mainMenu != nullptr) {
        g_mainMenu->updateProfileButtonCaption();
    }
    return clicked;
}

void cProfiles::draw()
{
    // The child dialogs draw first; while either is shown the profiles dialog itself is not drawn,
    // so only the child appears.
    if (m_createProfile)
        m_createProfile->draw();
    if (m_deleteConfirmation)
        m_deleteConfirmation->draw();
    if ((m_createProfile && m_createProfile->isShown()) ||
        (m_deleteConfirmation && m_deleteConfirmation->isShown()))
        return;
    cTemplateDialog::draw();
}
