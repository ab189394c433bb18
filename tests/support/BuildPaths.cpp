// Compiled with the build's paths on its command line (tests/CMakeLists.txt
// and tools/CMakeLists.txt).
#include "support/BuildPaths.h"

namespace zdtest
{

// Each function returns a string literal given as a macro on this file's compile line, so the
// pointer stays valid for the whole run and is never freed.
const char* sourceDir()
{
    return ZD_SOURCE_DIR;
}

const char* binaryDir()
{
    return ZD_BINARY_DIR;
}

const char* gameProgram()
{
    return ZD_GAME_PROGRAM;
}

const char* guiWidgetsDemo()
{
    return ZD_GUI_WIDGETS_DEMO;
}

const char* guiDialogsDemo()
{
    return ZD_GUI_DIALOGS_DEMO;
}

const char* effectsDemo()
{
    return ZD_EFFECTS_DEMO;
}

#if defined(ZD_HAVE_TOOLS)

// These are defined only when ZD_HAVE_TOOLS is set, although the header always declares them, so a
// build without the tools that calls one fails to link.
const char* builtDataDir()
{
    return ZD_DATA_DIR;
}

const char* dejavuDir()
{
    return ZD_DEJAVU_DIR;
}

const char* artgenProgram()
{
    return ZD_ARTGEN_PROGRAM;
}

const char* fontgenProgram()
{
    return ZD_FONTGEN_PROGRAM;
}

const char* packbuilderProgram()
{
    return ZD_PACKBUILDER_PROGRAM;
}

const char* soundgenProgram()
{
    return ZD_SOUNDGEN_PROGRAM;
}

const char* vshasmProgram()
{
    return ZD_VSHASM_PROGRAM;
}

#endif

} // namespace zdtest
