// Waiting for something another process or thread does: the condition is
// polled until it holds, however long the machine takes; the time-out only
// ends a wait for something that never comes, and lies far beyond any answer
// on a busy machine.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zdtest
{

inline constexpr int kLongestWaitSeconds = 120;

// True once the condition holds; false when it still did not after the time-out.
inline bool waitUntil(const std::function<bool()>& condition,
                      int timeoutSeconds = kLongestWaitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace zdtest
