// Pointer and typed-key state of the frame (see PointerInput.h).
#include "common/PointerInput.h"

#include "Math.h"
#include "interfaces/IInput.h"

std::map<int, sPointerState> pointerStateCache;
std::set<uint16_t> typedKeys;

bool hasInputChanged(int pointer)
{
    // The first query of an index only records its current state with changed false, so it can
    // report a change no earlier than after the next beginInputFrame.
    if (const auto found = pointerStateCache.find(pointer); found != pointerStateCache.end())
        return found->second.changed;
    const bool down = isInputDownUnconsumed(pointer, nullptr);
    pointerStateCache[pointer] = {down, false, inputPressCount()};
    return false;
}

bool isPointerHeld()
{
    Engine::iInput* input = Engine::iInput::instance();
    return input != nullptr && input->isPointerActive();
}

bool isTapped()
{
    return hasInputChanged(0) && isInputDownUnconsumed(0, nullptr);
}

void onKeyFilter(uint16_t character, void* /*instance*/)
{
    typedKeys.insert(character);
    // Every character sets the request or clears it: a 27 followed by an 'a' in the same frame
    // leaves no back request.
    setBackRequested(character == 14 || character == 27);
}

void clearBackRequest()
{
    setBackRequested(false);
}

void beginInputFrame()
{
    // Consumed channels are freed first, so this frame's widgets can take presses again.
    clearConsumedInput();
    const unsigned presses = inputPressCount();
    for (auto& [pointer, state] : pointerStateCache) {
        const bool down = isInputPressed(pointer, nullptr);
        // The press count is shared by all pointers; when a pointer reads down in both frames but
        // the count moved (say 5 to 6), it was released and pressed again within one frame, and
        // this counts as a change.
        const bool pressedAgain = down && state.down && presses != state.presses;
        state.changed = down != state.down || pressedAgain;
        state.down = down;
        state.presses = presses;
    }
}

void endInputFrame()
{
    typedKeys.clear();
}

void resetPointerState()
{
    if (Engine::iInput* input = Engine::iInput::instance())
        input->releasePointer();
    // With the cache empty, the next query of each index starts over and reports no change.
    pointerStateCache.clear();
}
