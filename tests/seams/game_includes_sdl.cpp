// A game file reaching for an SDL header: must not compile (see CMakeLists.txt).
#include <SDL.h>
