// The recording null device: keeps every state the game sets and counts its
// draws, but makes no pixels. Headless runs draw into it and the renderer's
// tests read back what it recorded. Its back buffer is the last clear colour.
#include "platform/gpu/DeviceBase.h"

namespace Engine::platform::gpu
{

namespace
{

class cNullDevice final : public cDeviceBase
{
  public:
    using cDeviceBase::cDeviceBase;
    ~cNullDevice() override { detachResources(); }

    const char* backendName() const override { return "null"; }

    bool readBackBuffer(std::vector<uint8_t>& bgra, uint32_t& width, uint32_t& height) override
    {
        width = m_params.width;
        height = m_params.height;
        bgra.resize(size_t(width) * height * 4);
        for (size_t i = 0; i < bgra.size(); i += 4) {
            bgra[i + 0] = uint8_t(m_lastClearColor);
            bgra[i + 1] = uint8_t(m_lastClearColor >> 8);
            bgra[i + 2] = uint8_t(m_lastClearColor >> 16);
            bgra[i + 3] = uint8_t(m_lastClearColor >> 24);
        }
        return true;
    }
};

} // namespace

std::unique_ptr<iRecordingDevice> createNullDevice(const sPresentParameters& params)
{
    return std::make_unique<cNullDevice>(params);
}

} // namespace Engine::platform::gpu
