// The notices of the mode switch (see ModeSwitchDialogs.h).
#include "common/ModeSwitchDialogs.h"

#include "Platform.h"
#include "TextConversions.h"
#include "events/Notification.h"
#include "menu/ServerMessages.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"
#include "ui/guiText.h"

#include <string>

namespace
{

// The currency id that addCurrency receives for the player's stars.
constexpr int kStarsCurrency = 1;

// The open dialog built from that layout, or null.
cSimpleDialog* openDialogOf(const char* layoutPath)
{
    // A dialog matches when its trace name equals the layout path; the dynamic_cast gives null if
    // the matching dialog is not a cSimpleDialog.
    const cDialogsManager* manager = getDialogsManager();
    if (manager == nullptr)
        return nullptr;
    for (cTemplateDialog* dialog : manager->getStack())
        if (dialog->getTraceName() == layoutPath)
            return dynamic_cast<cSimpleDialog*>(dialog);
    return nullptr;
}

} // namespace

int payCompensation()
{
    if (g_gameState == nullptr)
        return 0;
    // A zero or negative stored amount counts as nothing owed.
    const int amount = g_gameState->getInt("compensation_amount", 0);
    if (amount <= 0)
        return 0;
    addCurrency(kStarsCurrency, amount);
    // The debt is set to zero and saved straight after the stars are added, so a later call finds
    // nothing owed and pays nothing.
    g_gameState->setInt("compensation_amount", 0);
    g_gameState->SaveGame();
    // The stars are paid even without a notification object; only the pop-up is skipped.
    if (cNotification* notification = g_gameState->getNotification()) {
        sAchievementPopup popup;
        popup.id = kStarsGiftPopup;
        popup.textCallback = fillAmountText;
        popup.amount = amount;
        notification->completeAchievement(popup);
    }
    Engine::debugPrint("Compensation of %d stars paid.", amount);
    return amount;
}

cSimpleDialog* showCompensationDialog()
{
    // An open dialog is returned as it is, without reading the amount again.
    if (cSimpleDialog* open = openDialogOf(kCompensationDialogPath))
        return open;
    const int amount = g_gameState != nullptr ? g_gameState->getInt("compensation_amount", 0) : 0;
    if (amount <= 0)
        return nullptr;
    auto* dialog = new cSimpleDialog(kCompensationDialogPath);
    // The amount is shown only if the layout has a guiText named "amount".
    if (auto* text = dynamic_cast<guiText*>(dialog->getChild("amount")))
        text->setText(utf8ToWide(std::to_string(amount)));
    // The amount is read again when "ok" is pressed, and that is what gets paid; the dialog then
    // closes and, being delete-on-close, is destroyed.
    dialog->setCommand("ok", [dialog] {
        payCompensation();
        dialog->close(false);
    });
    dialog->setDeleteOnClose(true);
    dialog->show();
    return dialog;
}

cSimpleDialog* getCompensationDialog()
{
    return openDialogOf(kCompensationDialogPath);
}

cSimpleDialog* showWindowedNotAvailableDialog()
{
    if (cSimpleDialog* open = openDialogOf(kWindowedNotAvailablePath))
        return open;
    auto* dialog = new cSimpleDialog(kWindowedNotAvailablePath);
    dialog->setDeleteOnClose(true);
    dialog->show();
    return dialog;
}
