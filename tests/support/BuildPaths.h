// Where this build's folders and programs are, for the tests that read the
// checkout's content or run the built programs. The paths are compiled into
// BuildPaths.cpp alone: no other test object holds the checkout's absolute
// path, so a clone in another folder finds every test batch in the compiler
// cache and compiles only that one small file again.
#pragma once

namespace zdtest
{

const char* sourceDir(); // the checkout
const char* binaryDir(); // the build folder
const char* gameProgram();
const char* guiWidgetsDemo();
const char* guiDialogsDemo();
const char* effectsDemo();

// Known when the content tools are built (ZD_HAVE_TOOLS).
const char* builtDataDir(); // the data folder the build generates
const char* dejavuDir();    // the system's DejaVu fonts, read by the font generator
const char* artgenProgram();
const char* fontgenProgram();
const char* packbuilderProgram();
const char* soundgenProgram();
const char* vshasmProgram();

} // namespace zdtest
