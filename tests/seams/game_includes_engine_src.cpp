// A game file reaching for an engine-private header: must not compile (see CMakeLists.txt).
#include "graphics/Graphics.h"
