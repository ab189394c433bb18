// Small text and disk helpers shared by the file objects and the file manager:
// name folding, separators, retried low-level calls and folder creation.
#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// Folds A-Z to a-z byte by byte, as the "C" locale does, whatever locale the
// program runs in; UTF-8 sequences pass unchanged.
std::string foldCase(std::string_view name);
// The same on the string itself.
void foldCaseInPlace(std::string& name);
void replaceChar(std::string& text, char from, char to);

// Low-level calls that retry while the system reports EINTR or EAGAIN. The
// retries on EAGAIN are bounded so that a descriptor that stays busy cannot
// hang the program.
int openRetrying(const std::string& path, int flags, int mode);
int readRetrying(int fd, void* buffer, int count);
int writeRetrying(int fd, const void* buffer, int count);
// Closes once: on Linux a close interrupted by a signal has released the
// descriptor already, and a second close could hit a descriptor opened since.
void closeDescriptor(int fd);

// Creates the folder before every "/" of the path, in order, with owner-only
// access (0700). Existing folders and failures are passed over silently: the
// open that follows reports a path that cannot be used.
void createFolders(const std::string& path);

} // namespace Engine
