// Test entry: every test runs against a private per-user folder and never sees
// the developer's real one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("ZIRUDORAVE_USER_DIR") == nullptr) {
        std::string dir = "/tmp/zirudorave-tests-" + std::to_string(getpid());
        setenv("ZIRUDORAVE_USER_DIR", dir.c_str(), 1);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return RUN_ALL_TESTS();
}
