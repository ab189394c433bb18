// The engine object: creates the engine services in a fixed order, owns the main
// window and runs the message loop that drives one frame step whenever the
// queue is empty. The game plugs in only through the two hooks of the start
// parameters and the callbacks it registers on the services.
#pragma once

#include "Singleton.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{

class iHttpTransport;

using tEngineHook = bool (*)(void* argument);

// What the program carries inside itself; the start parameters' instance
// points at it. The icon is a PNG picture.
struct sProgramInstance {
    const unsigned char* icon = nullptr;
    size_t iconSize = 0;
};

struct sEngineParams {
    // Window to use; null lets the engine create its own and store it here.
    void* m_window = nullptr;
    void* m_instance = nullptr;
    bool m_noSound = false;
    tEngineHook m_startHook = nullptr;
    tEngineHook m_shutdownHook = nullptr;
    void* m_hookArgument = nullptr;
    // Appended to the program's folder to form the data root (UTF-8).
    std::string m_dataFolder;
    bool m_singleInstance = true;
    // Asked about each pack archive by name; empty accepts every pack.
    std::function<bool(const std::string&)> m_packFilter;
};

class iEngine : public cSingleton<iEngine>
{
  public:
    ~iEngine() override = default;

    virtual void run() = 0;
    virtual void toggleFullscreen();
    virtual bool callStartHook();
    virtual bool callShutdownHook();
    virtual void pumpMessages() {}
    virtual void* getWindowHandle() = 0;
    virtual void* getInstanceHandle() = 0;
    // Backing the profile up to a platform store; this platform has none.
    virtual void requestBackup(const std::string& summary) { (void)summary; }
    virtual bool isNetworkAvailable() = 0;

    // The game's answer to a window close request (its exit confirmation).
    // Without one, closing the window quits.
    void setExitRequestHandler(std::function<void()> handler)
    {
        m_exitRequest = std::move(handler);
    }
    void requestExit();

    // Frame steps run so far; frame n is being run while this reads n.
    uint64_t getFrameIndex() const { return m_frameIndex; }

    iHttpTransport* m_httpTransport = nullptr;
    void (*m_fullscreenChanged)() = nullptr;

  protected:
    tEngineHook m_startHook = nullptr;
    tEngineHook m_shutdownHook = nullptr;
    void* m_hookArgument = nullptr;
    std::function<void()> m_exitRequest;
    uint64_t m_frameIndex = 0;
};

iEngine* createEngine(sEngineParams& params);

// Creates the engine, runs it until the player quits and deletes it. A start
// that fails throws a message text of one of the engine's kinds; it is handed
// to report, and the result is 1 (0 after a normal run).
int runEngine(sEngineParams& params, const std::function<void(const std::string&)>& report);

} // namespace Engine
