// The audio-device global and its factory.
#include "AudioSystem/AudioDevice.h"

#include "Platform.h"

namespace Engine
{

namespace
{
iAudioDevice* g_device = nullptr;
tAudioDeviceFactory g_factory = nullptr;
} // namespace

bool createAudioDevice()
{
    if (g_device != nullptr)
        return true;
    std::unique_ptr<iAudioDevice> device =
        g_factory != nullptr ? g_factory() : makeLibraryAudioDevice();
    if (device == nullptr || !device->open()) {
        debugPrintString("(WW) The audio output could not be opened; the game runs silent.");
        return false;
    }
    g_device = device.release();
    return true;
}

void destroyAudioDevice()
{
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
