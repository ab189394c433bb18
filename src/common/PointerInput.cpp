// Pointer and typed-key state of the frame (see PointerInput.h).
#include "common/PointerInput.h"

#include "Math.h"
#include "interfaces/IInput.h"

std::map<int, sPointerState> pointerStateCache;
std::set<uint16_t> typedKeys;

bool hasInputChanged(int pointer)
{
    if (const auto found = pointerStateCache.find(pointer); found != pointerStateCache.end())
        return found->second.changed;
    const bool down = isInputDownUnconsumed(pointer, nullptr);
    pointerStateCache[pointer] = {down, false};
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
    setBackRequested(character == 14 || character == 27);
}

void clearBackRequest()
{
    setBackRequested(false);
}

void beginInputFrame()
{
    clearConsumedInput();
    for (auto& [pointer, state] : pointerStateCache) {
        const bool down = isInputPressed(pointer, nullptr);
        state.changed = down != state.down;
        state.down = down;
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
    pointerStateCache.clear();
}
