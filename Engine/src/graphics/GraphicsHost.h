// What the graphics device needs from outside itself, as small seams: the
// window and desktop (iGraphicsHost), the stored settings and the constants
// (iGraphicsSettings), and reading a content file. The engine wires the real
// services in; tests give fakes.
#pragma once

#include "Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine
{

class iGraphicsHost
{
  public:
    virtual ~iGraphicsHost() = default;
    // The native window the OpenGL device draws into (null when headless).
    virtual void* nativeWindow() = 0;
    // The desktop's display mode.
    virtual void desktopSize(int& width, int& height) = 0;
    // The part of the desktop not covered by panels.
    virtual void workArea(int& width, int& height) = 0;
    // What the window's frame adds to a client area of the given size.
    virtual void frameExtent(int& extraWidth, int& extraHeight) = 0;
    // Full screen covers the whole desktop; windowed centres a client area of
    // width x height in the work area.
    virtual void placeWindow(bool fullscreen, int width, int height) = 0;
    virtual void showWindow() = 0;
    // The client area (windowed) or the window (full screen) in desktop coordinates.
    virtual bool windowRect(cRect& out) = 0;
};

class iGraphicsSettings
{
  public:
    virtual ~iGraphicsSettings() = default;
    // Stored settings: false (value untouched) when the key is absent.
    virtual bool settingInt(const std::string& section, const std::string& key, int& value) = 0;
    virtual bool settingUInt(const std::string& section, const std::string& key,
                             uint32_t& value) = 0;
    virtual bool settingBool(const std::string& section, const std::string& key, bool& value) = 0;
    virtual void setSettingBool(const std::string& section, const std::string& key, bool value) = 0;
    virtual void setSettingUInt(const std::string& section, const std::string& key,
                                uint32_t value) = 0;
    // Constants: the default when absent; colours and vectors keep the value.
    virtual bool constBool(const std::string& section, const std::string& key, bool fallback) = 0;
    virtual int constInt(const std::string& section, const std::string& key, int fallback) = 0;
    virtual unsigned long constULong(const std::string& section, const std::string& key,
                                     unsigned long fallback) = 0;
    virtual float constFloat(const std::string& section, const std::string& key,
                             float fallback) = 0;
    virtual void constColor(const std::string& section, const std::string& key, cColor& value) = 0;
    virtual void constVector3(const std::string& section, const std::string& key,
                              cVector3& value) = 0;
};

// Settings and constants held as texts in memory, read with the engine's value
// conversions. Stands in until the settings services are wired, and serves tests.
class cGraphicsSettingsStore final : public iGraphicsSettings
{
  public:
    void setSetting(const std::string& section, const std::string& key, const std::string& text);
    void setConstant(const std::string& section, const std::string& key, const std::string& text);
    // The stored text, empty when absent.
    std::string setting(const std::string& section, const std::string& key) const;

    bool settingInt(const std::string& section, const std::string& key, int& value) override;
    bool settingUInt(const std::string& section, const std::string& key, uint32_t& value) override;
    bool settingBool(const std::string& section, const std::string& key, bool& value) override;
    void setSettingBool(const std::string& section, const std::string& key, bool value) override;
    void setSettingUInt(const std::string& section, const std::string& key,
                        uint32_t value) override;
    bool constBool(const std::string& section, const std::string& key, bool fallback) override;
    int constInt(const std::string& section, const std::string& key, int fallback) override;
    unsigned long constULong(const std::string& section, const std::string& key,
                             unsigned long fallback) override;
    float constFloat(const std::string& section, const std::string& key, float fallback) override;
    void constColor(const std::string& section, const std::string& key, cColor& value) override;
    void constVector3(const std::string& section, const std::string& key, cVector3& value) override;

  private:
    const std::string* find(const std::map<std::string, std::string>& map,
                            const std::string& section, const std::string& key) const;
    std::map<std::string, std::string> m_settings;
    std::map<std::string, std::string> m_constants;
};

using tReadFile = std::function<bool(const std::string& path, std::vector<uint8_t>& bytes)>;

struct sGraphicsSetup {
    iGraphicsHost* host = nullptr;
    // Null: every setting and constant takes its default.
    iGraphicsSettings* settings = nullptr;
    // The recording null device instead of OpenGL (--headless, tests).
    bool headless = false;
    // OpenGL on a hidden window of the device's own instead of the host's
    // window (tools and pixel tests).
    bool offscreen = false;
    // Content files for the mask readers; null reads nothing.
    tReadFile readFile;
    // The overlay text's face; empty: where Debian keeps it.
    std::string overlayFontPath;
};

} // namespace Engine
