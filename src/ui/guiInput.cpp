// The frame's pointer and input-consumed channels (see guiInput.h).
#include "ui/guiInput.h"

#include "interfaces/IInput.h"

#include <algorithm>
#include <array>

namespace
{

// One flag per channel, set by consumeInput and cleared by clearConsumedInput.
std::array<bool, kInputChannelCount> g_consumed{};
bool g_inputEnabled = true;
tPointerSource g_pointerSource = nullptr;
tPressCountSource g_pressCountSource = nullptr;
// Not owned; it is null while no battle camera has handed in its counter.
int* g_doubleTapCounter = nullptr;
bool g_backRequested = false;

bool readInputService(Engine::cVector2* position)
{
    Engine::iInput* input = Engine::iInput::instance();
    // Without an input service the pointer counts as up.
    if (input == nullptr || !input->isPointerDown())
        return false;
    Engine::cVector2 where;
    // The service knows the position only while the button is down; a press
    // that has no position yet still counts as a press at the last point.
    if (input->getPointerPosition(0, &where) && position != nullptr)
        *position = where;
    return true;
}

int channelIndex(int channel)
{
    // Channels outside 0..9 are clamped: -3 reads channel 0 and 12 reads channel 9.
    return std::clamp(channel, 0, kInputChannelCount - 1);
}

} // namespace

bool isInputPressed(int button, Engine::cVector2* position)
{
    if (!g_inputEnabled || button != 0)
        return false;
    // A pointer source, when set, replaces the service entirely; enabling still applies to it.
    return g_pointerSource != nullptr ? g_pointerSource(position) : readInputService(position);
}

void consumeInput(int channel)
{
    g_consumed[size_t(channelIndex(channel))] = true;
}

bool isInputConsumed(int channel)
{
    return g_consumed[size_t(channelIndex(channel))];
}

bool isInputDownUnconsumed(int button, Engine::cVector2* position)
{
    // The button number is used as the channel too, so button 0 checks channel 0.
    return isInputPressed(button, position) && !isInputConsumed(button);
}

void clearConsumedInput()
{
    g_consumed.fill(false);
}

void setInputEnabled(bool enabled)
{
    g_inputEnabled = enabled;
}

void setPointerSource(tPointerSource source)
{
    g_pointerSource = source;
    g_pressCountSource = nullptr;
}

unsigned inputPressCount()
{
    if (g_pressCountSource != nullptr)
        return g_pressCountSource();
    // A pointer source without a count source reports 0 on every call, so the count never changes
    // and no release is ever assumed between two looks.
    if (g_pointerSource != nullptr)
        return 0;
    Engine::iInput* input = Engine::iInput::instance();
    return input != nullptr ? input->getPointerPressCount() : 0;
}

void setPressCountSource(tPressCountSource source)
{
    g_pressCountSource = source;
}

bool isBackRequested()
{
    return g_backRequested;
}

void setBackRequested(bool requested)
{
    g_backRequested = requested;
}

void setDoubleTapCounter(int* counter)
{
    g_doubleTapCounter = counter;
}

void resetDoubleTapCounter()
{
    // With no camera registered there is nothing to reset.
    if (g_doubleTapCounter != nullptr)
        *g_doubleTapCounter = 0;
}
