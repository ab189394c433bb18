// The audio-device global and its factory.
#include "AudioSystem/AudioDevice.h"

#include "Platform.h"

#include <chrono>
#include <future>

namespace Engine
{

namespace
{
iAudioDevice* g_device = nullptr;
tAudioDeviceFactory g_factory = nullptr;
// A device being opened on a worker thread; null when it failed to open.
std::future<std::unique_ptr<iAudioDevice>> g_opening;
// Set by deferAudioDeviceOpening until the opening starts.
bool g_deferred = false;

std::unique_ptr<iAudioDevice> makeAndOpen(tAudioDeviceFactory factory)
{
    std::unique_ptr<iAudioDevice> device =
        factory != nullptr ? factory() : makeLibraryAudioDevice();
    if (device != nullptr && !device->open())
        device.reset();
    return device;
}
} // namespace

void startOpeningAudioDevice()
{
    if (g_device != nullptr || g_opening.valid())
        return;
    g_deferred = false;
    g_opening = std::async(std::launch::async, makeAndOpen, g_factory);
}

void deferAudioDeviceOpening()
{
    if (g_device == nullptr && !g_opening.valid())
        g_deferred = true;
}

bool audioDeviceOpening()
{
    if (g_device != nullptr)
        return false;
    return g_deferred || (g_opening.valid() &&
                          g_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

bool createAudioDevice()
{
    g_deferred = false;
    if (g_device != nullptr)
        return true;
    std::unique_ptr<iAudioDevice> device =
        g_opening.valid() ? g_opening.get() : makeAndOpen(g_factory);
    if (device == nullptr) {
        debugPrintString("(WW) The audio output could not be opened; the game runs silent.");
        return false;
    }
    g_device = device.release();
    return true;
}

void destroyAudioDevice()
{
    // A device never asked for is never opened; one still being opened is
    // waited for and closed with the rest.
    g_deferred = false;
    if (g_opening.valid() && g_device == nullptr)
        g_device = g_opening.get().release();
    if (g_device == nullptr)
        return;
    g_device->close();
    delete g_device;
    g_device = nullptr;
}

iAudioDevice* getAudioDevice()
{
    return g_device;
}

void setAudioDeviceFactory(tAudioDeviceFactory factory)
{
    g_factory = factory;
}

bool audioCheck(bool condition, const char* text, const char* file, int line)
{
    if (!condition)
        debugPrint("Assert Message('%s') at %s:%d", text, file, line);
    return condition;
}

} // namespace Engine
