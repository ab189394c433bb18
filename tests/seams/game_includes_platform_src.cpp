// A game file reaching for a platform-private header: must not compile (see CMakeLists.txt).
#include "platform/Window.h"
