// The new-tournament dialog (see NewTournamentDialog.h).
#include "tournament/NewTournamentDialog.h"

#include "Platform.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/SelectionManager.h"
#include "system/GameState.h"
#include "tournament/TournamentDialogParts.h"
#include "tournament/TournamentManager.h"
#include "ui/DialogsManager.h"
#include "xml/XML.h"

namespace
{

// The profile flag read by showNewTournamentDialog. It is lowered to 0 and saved only once the
// dialog is shown, so the announcement appears once until the flag is set again.
constexpr const char* kNewDialogKey = "is_need_open_new_tournament_dlg";

} // namespace

void cNewTournamentDialog::loadLayout()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // A missing resource manager is handled like a missing layout: a warning is printed and the
    // dialog stays empty.
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kLayoutPath) : nullptr;
    if (layout == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + kLayoutPath +
                                 " not found: the new tournament has no dialog");
        return;
    }
    load(layout);
    Engine::releaseXml(layout);
}

void cNewTournamentDialog::reload()
{
    // The children are cleared first, so loading the layout again does not add a second copy of
    // every element.
    removeAll();
    loadLayout();
}

void cNewTournamentDialog::setVisible(bool visible)
{
    cTemplateDialog::setVisible(visible);
    coverMainMenuButtons(visible);
}

int cNewTournamentDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // The base update returns the clicked child's id, or 0 when nothing was clicked. A name is
    // looked up only for a click.
    const std::string name = clicked != 0 ? getChildName(clicked) : std::string();
    if (name == "tournament") {
        close(true);
        // Without a selection manager, "tournament" only closes the dialog.
        if (g_selectionManager != nullptr)
            g_selectionManager->openTournament();
    } else if (name == "close") {
        close(true);
    }
    // Any click reports this dialog's id to the caller; no click reports 0.
    return clicked != 0 ? getId() : 0;
}

bool showNewTournamentDialog()
{
    // Every condition must hold. For example, in battle mode this returns false and leaves the
    // flag set, so the dialog can still open later over the menu or map.
    if (getTournamentManager() == nullptr || !isTournamentOpen() || g_gameMode == kGameModeSplash ||
        g_gameMode == kGameModeBattle || g_gameState == nullptr ||
        g_gameState->getInt(kNewDialogKey, 0) == 0 || getDialogsManager() == nullptr)
        return false;
    auto* dialog = new cNewTournamentDialog();
    dialog->loadLayout();
    dialog->setDeleteOnClose(true);
    dialog->show();
    g_gameState->setInt(kNewDialogKey, 0);
    g_gameState->SaveGame();
    return true;
}
