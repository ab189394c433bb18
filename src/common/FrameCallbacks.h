// The game's frame callbacks on the logic service: drawing and updating the
// current mode's scene with its overlays, the pause and reload-profile
// reactions, and the exit request with its confirmation dialog.
#pragma once

class cDialog;

void onRender();
void onUpdate(float dt);
void onPause(bool paused);
void onReloadProfile();

// The exit request (back in the main menu, or the window's close button).
void showExitConfirmation();
// The open exit confirmation, or null.
cDialog* getExitConfirmation();
// Closes the exit confirmation without an answer.
void deleteExitConfirmation();
