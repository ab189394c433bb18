// Small system services: the program's path, the per-user folder, the browser,
// the clipboard, message boxes, the language and the network check.
#pragma once

#include <string>

namespace Engine::platform
{

// Full path of the running program (/proc/self/exe), in the case the system gives.
std::string executablePath();
// The per-user data folder: $ZIRUDORAVE_USER_DIR, else $XDG_DATA_HOME, else
// ~/.local/share. Created 0700 when missing. No trailing slash.
std::string userDataFolder();
// Creates a folder and its parents with mode 0700.
bool createFolders(const std::string& path);

// Opens an http/https URL in the browser without a shell; anything else is refused.
bool openUrl(const std::string& url);
bool copyToClipboard(const std::string& utf8);
// A message box, or a line on stderr when there is no display.
void showMessageBox(const std::string& title, const std::string& text);
// The user's language code ("en", "de", "zh-Hans", ...) from LC_ALL/LC_MESSAGES/LANG.
std::string languageCode();
// True when an interface other than loopback is up; ZIRUDORAVE_NETWORK=on/off overrides.
bool networkAvailable();
// strerror of errno, for the engine's last-error text.
std::string lastSystemErrorText();

} // namespace Engine::platform
