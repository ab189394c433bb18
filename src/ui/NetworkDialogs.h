// The two message dialogs of the network features: the game server failed,
// and there is no Internet connection. Each is a one-shot simple dialog that
// the dialogs manager deletes once it is closed.
#pragma once

void showServerErrorDialog();
// Shows the no-Internet dialog and answers true when the network is down;
// callers give up on their action then. With a connection: false, nothing shown.
bool showNoInternetDialogIfOffline();
