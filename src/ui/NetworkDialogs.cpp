// The network message dialogs (see NetworkDialogs.h).
#include "ui/NetworkDialogs.h"

#include "Platform.h"
#include "interfaces/IEngine.h"
#include "ui/DialogsManager.h"
#include "ui/SimpleDialog.h"

namespace
{

void showOneShot(const char* layout)
{
    // Nobody would own (and ever delete) a dialog shown without the manager.
    if (getDialogsManager() == nullptr) {
        Engine::debugPrint("(EE) %s: no dialogs manager.", layout);
        return;
    }
    auto* dialog = new cSimpleDialog(layout);
    dialog->setDeleteOnClose(true);
    dialog->show();
}

} // namespace

void showServerErrorDialog()
{
    showOneShot("options/server_error_dialog.xml");
}

bool showNoInternetDialogIfOffline()
{
    Engine::iEngine* engine = Engine::iEngine::instance();
    if (engine == nullptr || engine->isNetworkAvailable())
        return false;
    showOneShot("options/nointernet.xml");
    return true;
}
