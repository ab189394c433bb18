// A game file reaching for an OpenAL header: must not compile (see CMakeLists.txt).
#include <AL/al.h>
