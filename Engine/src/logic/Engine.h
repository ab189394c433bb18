// The engine object of this platform: the single-instance check, the services
// in their creation order, the main window and the message loop.
#pragma once

#include "interfaces/IEngine.h"
#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{

class cInput;
class iGraphicsHost;
class iGraphicsSettings;
class iSoundSettings;

class cEngine final : public iEngine
{
  public:
    explicit cEngine(sEngineParams& params);
    ~cEngine() override;

    void run() override;
    void toggleFullscreen() override;
    void* getWindowHandle() override { return m_window; }
    void* getInstanceHandle() override { return m_instance; }
    bool isNetworkAvailable() override;

    // The window procedure: what each engine message does to the services.
    void windowProc(const platform::sWindowMessage& message);

    // "vuvozad_" followed by the program's file name, all lower case; empty when
    // the path has no file name.
    static std::u16string classNameFor(const std::string& programPath);
    // The program's folder (with its trailing "/") followed by the data folder.
    static std::string dataRootFor(const std::string& programPath, const std::string& dataFolder);

  private:
    void connectFileServices();
    void createMainWindow();
    void setProgramIcon();
    void createServices(sEngineParams& params);
    void deleteServices();
    void afterFrame();
    // The maximise command: full screen when allowed.
    void maximize();

    void* m_instance = nullptr;
    void* m_window = nullptr;
    std::u16string m_className;
    std::string m_dataRoot;
    platform::cSingleInstance m_singleInstance;
    cInput* m_input = nullptr;
    std::unique_ptr<iGraphicsHost> m_graphicsHost;
    std::unique_ptr<iGraphicsSettings> m_graphicsSettings;
    std::unique_ptr<iSoundSettings> m_soundSettings;
    bool m_ownsWindow = false;
};

} // namespace Engine
