/*
 * Checks that while one cSingleInstance holds a name, a second process is refused by acquire() and
 * leaves exactly one raise request for the holder to poll. It also checks that release() or an
 * empty name lets later acquires succeed. Each second attempt runs in a forked child, so two real
 * processes contend for the name. The holder polls pollRaiseRequest() through waitUntil instead of
 * expecting the request at once.
 */
#include <gtest/gtest.h>

#include "platform/SingleInstance.h"
#include "support/WaitUntil.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine::platform;

namespace
{

// Appending the pid keeps names from concurrent test runs apart, e.g. "vuvozad_test_raise_4242".
std::string uniqueName(const char* what)
{
    return std::string("vuvozad_test_") + what + "_" + std::to_string(getpid());
}

// Runs acquire() in a second process; its exit code tells what it got:
// 0 refused (another instance holds the name), 1 acquired, 2 otherwise.
int acquireInOtherProcess(const std::string& name)
{
    const pid_t child = fork();
    if (child == 0) {
        cSingleInstance second;
        // _exit ends the forked child without running the atexit handlers and static destructors
        // it inherited from the test process.
        _exit(second.acquire(name) ? 1 : 0);
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give 2, which no test expects,
    // so each of them fails the EXPECT_EQ.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 2;
    return WEXITSTATUS(status);
}

bool raiseArrives(cSingleInstance& first)
{
    // Returns whether a raise request was seen while waitUntil kept polling.
    return zdtest::waitUntil([&] { return first.pollRaiseRequest(); });
}

} // namespace

TEST(SingleInstance, SecondProcessIsRefusedAndRaisesTheFirst)
{
    const std::string name = uniqueName("raise");
    cSingleInstance first;
    ASSERT_TRUE(first.acquire(name));
    // Before any second process has tried, no request is pending.
    EXPECT_FALSE(first.pollRaiseRequest());

    EXPECT_EQ(acquireInOtherProcess(name), 0);
    EXPECT_TRUE(raiseArrives(first));
    // One request, one raise.
    EXPECT_FALSE(first.pollRaiseRequest());

    // Once the first request has been consumed, a later refusal raises again.
    EXPECT_EQ(acquireInOtherProcess(name), 0);
    EXPECT_TRUE(raiseArrives(first));
}

TEST(SingleInstance, TheNameIsFreeAgainOnceReleased)
{
    const std::string name = uniqueName("release");
    {
        cSingleInstance first;
        ASSERT_TRUE(first.acquire(name));
        EXPECT_EQ(acquireInOtherProcess(name), 0);
        // release() frees the name while `first` is still alive, so the child now acquires it and
        // exits with 1.
        first.release();
        EXPECT_EQ(acquireInOtherProcess(name), 1);
    }
    // The child that took the name has exited, so this process can claim it again.
    cSingleInstance again;
    EXPECT_TRUE(again.acquire(name));
}

TEST(SingleInstance, DifferentNamesDoNotMeet)
{
    cSingleInstance first;
    ASSERT_TRUE(first.acquire(uniqueName("one")));
    EXPECT_EQ(acquireInOtherProcess(uniqueName("two")), 1);
    EXPECT_FALSE(first.pollRaiseRequest());
}

TEST(SingleInstance, AnEmptyNameSkipsTheCheck)
{
    cSingleInstance first;
    cSingleInstance second;
    // An empty name claims nothing, so two holders coexist and no raise request appears.
    EXPECT_TRUE(first.acquire(""));
    EXPECT_TRUE(second.acquire(""));
    EXPECT_FALSE(first.pollRaiseRequest());
}
