// The two notices of the mode switch: the compensation ("sorry") dialog that
// pays the stars owed to the player after a load, and the notice that the
// window does not fit on the desktop, so windowed mode is not available.
#pragma once

class cSimpleDialog;

inline constexpr const char* kCompensationDialogPath = "common/sorrydlg.xml";
inline constexpr const char* kWindowedNotAvailablePath = "common/windowed_not_available_dlg.xml";

// Pays the owed stars ("compensation_amount") once: adds them to the
// player's stars, clears the debt, saves and queues the stars-received
// pop-up. Nothing happens when nothing is owed. Answers the stars paid.
int payCompensation();
// Shows the compensation dialog (deleted when closed) whose "ok" pays and
// closes it; while one is open no second one is made. Null when nothing is
// owed or there is no player state.
cSimpleDialog* showCompensationDialog();
// The compensation dialog on screen, or null.
cSimpleDialog* getCompensationDialog();
// Shows the windowed-not-available notice (deleted when closed); its "close"
// closes it. While one is open no second one is made.
cSimpleDialog* showWindowedNotAvailableDialog();
