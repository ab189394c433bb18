/*
 * Runs one program's engine from start to exit, starting with the constructor. The constructor
 * checks for a single instance, finds the data root and connects the file services. When the run
 * options ask for them, it also installs a fixed-step clock and a scripted-input player. It then
 * creates every service, each as the registered instance of its interface. run() loops until the
 * quit message arrives: each pass handles one pending window message through windowProc, or, when
 * none is pending, steps one frame. The file-scope g_fixedClock and g_script are set in the
 * constructor, read by run() and freed in the destructor. runEngine wraps all of this and turns
 * thrown messages into a report and exit code 1.
 */
#include "logic/Engine.h"

#include "AchievementsSystem.h"
#include "AudioSystem/AudioDevice.h"
#include "EngineString.h"
#include "InAppPurchase.h"
#include "Log.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "SceneObject.h"
#include "TextConversions.h"
#include "Trace.h"
#include "file/FileManager.h"
#include "file/FileServices.h"
#include "file/MemoryFile.h"
#include "graphics/EngineGraphicsSettings.h"
#include "graphics/Graphics.h"
#include "graphics/ImageData.h"
#include "graphics/PlatformGraphicsHost.h"
#include "input/Input.h"
#include "interfaces/IConstants.h"
#include "interfaces/IGraphics.h"
#include "interfaces/ILogic.h"
#include "interfaces/ISettings.h"
#include "interfaces/IStringManager.h"
#include "logic/Constants.h"
#include "logic/EngineResources.h"
#include "logic/FramePacing.h"
#include "logic/Logic.h"
#include "logic/Settings.h"
#include "logic/StringManager.h"
#include "logic/Timer.h"
#include "net/IHttpTransport.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"
#include "resource/ResourceManager.h"
#include "sound/EngineSoundSettings.h"
#include "sound/SoundManager.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace Engine
{

namespace
{

// --fixed-dt: a clock that moves by exactly one frame time per frame step.
platform::cManualClock* g_fixedClock = nullptr;
// The scripted input loaded from the run options' input file, or null. It is owned here and freed
// in the destructor, and it injects input at each frame index.
platform::cScriptedInput* g_script = nullptr;

// Milliseconds slept on each loop pass while the logic reports itself suspended.
constexpr int kSuspendedWaitMs = 20;

// Lowercases only the bytes 'A' to 'Z'. Every other byte, including UTF-8 multibyte sequences,
// passes through unchanged, so folded UTF-8 stays valid.
char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Copies that keep their data in different per-user folders (test runs, say)
// are different installations and may run side by side.
std::string instanceName(const std::u16string& className)
{
    std::string name = wideToUtf8(className);
    // An unset or empty variable leaves the plain class name. Otherwise '@' and the std::hash of
    // its value are appended, so two different folders give two different lock names.
    if (const char* userDir = std::getenv("ZIRUDORAVE_USER_DIR");
        userDir != nullptr && *userDir != '\0') {
        name += '@';
        name += std::to_string(std::hash<std::string>()(userDir));
    }
    return name;
}

} // namespace

// With no callback set this does nothing. cEngine's override calls it after its own settings and
// graphics work.
void iEngine::toggleFullscreen()
{
    if (m_fullscreenChanged != nullptr)
        m_fullscreenChanged();
}

bool iEngine::callStartHook()
{
    // A missing hook counts as success; otherwise the hook's own answer is returned, called with
    // m_hookArgument.
    return m_startHook == nullptr || m_startHook(m_hookArgument);
}

bool iEngine::callShutdownHook()
{
    return m_shutdownHook == nullptr || m_shutdownHook(m_hookArgument);
}

void iEngine::requestExit()
{
    // A registered exit callback replaces the plain quit.
    if (m_exitRequest)
        m_exitRequest();
    else
        quit();
}

iEngine* createEngine(sEngineParams& params)
{
    // The caller owns the returned engine; runEngine holds it in a unique_ptr.
    return new cEngine(params);
}

int runEngine(sEngineParams& params, const std::function<void(const std::string&)>& report)
{
    // Returns 0 only when run() returns normally. If the engine was built before the throw, the
    // unique_ptr deletes it during unwinding, so all services are torn down before report is
    // called. Thrown types other than the four caught here propagate.
    try {
        std::unique_ptr<iEngine> engine(createEngine(params));
        engine->run();
        return 0;
    } catch (const char* message) {
        report(message);
    } catch (const cNarrowString& message) {
        report(message);
    } catch (const cWideString& message) {
        report(wideToUtf8(message));
    } catch (const std::exception& error) {
        report(error.what());
    }
    return 1;
}

std::u16string cEngine::classNameFor(const std::string& programPath)
{
    // Only '/' is treated as a separator. For example, "/opt/game/Run" gives file "Run" and the
    // class name "vuvozad_run".
    const size_t slash = programPath.find_last_of('/');
    const std::string file =
        slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // A path ending in '/' has no file name. The empty result also switches off the
    // single-instance check in the constructor.
    if (file.empty())
        return {};
    // Only the class name is folded, and only in ASCII: the name is an
    // identifier, never a path that is opened.
    std::string name = "vuvozad_" + file;
    for (char& c : name)
        c = foldAscii(c);
    return utf8ToWide(name);
}

std::string cEngine::dataRootFor(const std::string& programPath, const std::string& dataFolder)
{
    // A data folder starting with '/' is used as given. Otherwise it is appended to the program
    // folder: "/opt/game/Run" with "data" gives "/opt/game/data". A program path without a slash
    // leaves "data" relative to the working directory, and an empty data folder gives the program
    // folder itself.
    if (!dataFolder.empty() && dataFolder.front() == '/')
        return dataFolder;
    const size_t slash = programPath.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    return folder + dataFolder;
}

cEngine::cEngine(sEngineParams& params)
{
    m_startHook = params.m_startHook;
    m_shutdownHook = params.m_shutdownHook;
    m_hookArgument = params.m_hookArgument;
    m_instance = params.m_instance;
    m_window = params.m_window;

    const std::string programPath = platform::executablePath();
    m_className = classNameFor(programPath);

    // The check runs only when asked for and when a class name exists.
    if (params.m_singleInstance && !m_className.empty()) {
        // Exits before any service, window or global is created, so there is nothing to tear down.
        if (!m_singleInstance.acquire(instanceName(m_className))) {
            // The running copy has been asked to come to the front.
            std::exit(0);
        }
    }

    // The data root and the file-service table must be ready before createServices builds the file
    // manager.
    m_dataRoot = dataRootFor(programPath, params.m_dataFolder);
    connectFileServices();

    const platform::sRunOptions& options = platform::runOptions();
    // The manual clock starts at the current wall time and becomes the global clock. run()
    // advances it by exactly fixedDt seconds on each frame.
    if (options.fixedDt > 0.0) {
        g_fixedClock = new platform::cManualClock(platform::cSystemClock().wallMs());
        platform::setClock(g_fixedClock);
    }
    if (!options.inputFile.empty()) {
        g_script = new platform::cScriptedInput();
        std::string error;
        if (!g_script->load(options.inputFile, error)) {
            // The constructor throws here, so its destructor never runs; clearing the global keeps
            // later code from seeing a freed script.
            delete g_script;
            g_script = nullptr;
            throw cNarrowString("Scripted input " + options.inputFile + ": " + error);
        }
        // Wait lines follow what the game reports.
        if (!g_script->waits().empty())
            traceSetListener(
                [](void* script, uint64_t frame, std::string_view kind, std::string_view text) {
                    static_cast<platform::cScriptedInput*>(script)->observe(frame, kind, text);
                },
                g_script);
    }

    // These three objects must exist before createServices, which hands their pointers to graphics
    // and sound.
    m_graphicsHost = std::make_unique<cPlatformGraphicsHost>();
    m_graphicsSettings = std::make_unique<cEngineGraphicsSettings>();
    m_soundSettings = std::make_unique<cEngineSoundSettings>();
    createServices(params);
}

// The file code reaches its neighbours through one table; point it at the
// engine's own services.
void cEngine::connectFileServices()
{
    sFileServices& services = fileServices();
    // Each table entry forwards to an engine or platform function. The file code calls only
    // through the table.
    services.showMessageBox = [](const std::string& caption, const std::string& text) {
        platform::showMessageBox(caption, text);
    };
    services.debugPrint = [](const std::string& line) { debugPrintString(line); };
    services.setLastErrorText = [](const std::string& text) { getLogText() = text; };
    services.appDataFolder = [] { return getAppDataFolder(); };

    setLogBaseFolderProvider([] { return getAppDataFolder(); });
    setLogAppDirectoryProvider([] {
        const sAppFolderNames names = fileServices().appFolderNames();
        // Logs use the configured app directory, falling back to the window title when it is
        // empty.
        return names.appDirectory.empty() ? names.windowTitle : names.appDirectory;
    });
}

void cEngine::createServices(sEngineParams& params)
{
    // Creation order: file manager, resource manager, constants, settings, the
    // main window, graphics, input, timer, sound manager, logic, strings, the
    // in-app purchase layer, achievements and reports. Each service registers
    // itself as the single instance of its interface.
    // The audio library starts slowly, and the first frames play no sound: it
    // opens its output on a worker thread once a sound is asked for or the
    // game's first scene is on screen, and the sound manager takes the device
    // over.
    if (!params.m_noSound)
        deferAudioDeviceOpening();
    const std::string& dataOverride = platform::runOptions().dataDir;
    // The game speaks the desktop's language: of the language packs in the
    // data folder's "lang/" only the player's own is read, and its texts
    // replace the English ones.
    const std::string language = getLanguage();
    traceEvent("language", language);
    // A pack filter given in params takes precedence over the filter chosen from the language. The
    // run options' data directory is passed as the override folder.
    new cFileManager(utf8ToWide(m_dataRoot), "pack",
                     params.m_packFilter ? params.m_packFilter : languagePackFilter(language),
                     utf8ToWide(dataOverride));
    new cResourceManager();
    // Constants come before the window, which reads its title from them.
    new cConstants("sys/constants.xml");
    new cSettings("sys/settings.xml");

    if (m_window == nullptr) {
        createMainWindow();
        // The handle is written back into params before cInput is built from the same params.
        params.m_window = m_window;
    }

    sGraphicsSetup setup;
    setup.host = m_graphicsHost.get();
    setup.settings = m_graphicsSettings.get();
    setup.headless = platform::runOptions().headless;
    setup.readFile = [](const std::string& path, std::vector<uint8_t>& bytes) {
        iFileManager* files = iFileManager::instance();
        // Answers false when no file manager exists or the file cannot be opened; otherwise the
        // whole file is read into bytes.
        std::unique_ptr<iFile> file =
            files != nullptr ? files->openFile(path, fileAccessRead) : nullptr;
        if (!file)
            return false;
        bytes = readWholeFile(*file, path);
        return true;
    };
    new cGraphics(setup);
    // Resource hooks are connected only once graphics exists, and they are disconnected before the
    // resource manager is deleted.
    connectEngineResources();

    m_input = new cInput(params);
    m_input->setPointerMapping(&graphicsPointerMapping);
    // The program starts in the foreground; later focus changes release and
    // re-acquire the devices.
    m_input->acquireDevices();
    new cTimer(readFrameLimits());
    if (!params.m_noSound) {
        // The sound settings are installed before the manager is created, and cleared in
        // deleteServices only after the manager is deleted.
        setSoundSettings(m_soundSettings.get());
        new cSoundManager();
    }
    new cLogic();
    new cStringManager();
    createInAppPurchase();
    new cAchievementsSystem();

    // Any report system left from earlier is deleted first, so exactly one remains.
    delete g_reportSystem;
    g_reportSystem = new cReportSystem();
}

void cEngine::createMainWindow()
{
    platform::sWindowDesc desc;
    // A headless run asks for a window without OpenGL.
    desc.openGl = !platform::runOptions().headless;
    // Without constants, the title stays as desc was default-built.
    if (iConstants* constants = iConstants::instance())
        constants->getWString("game", "window_title", desc.title);
    if (!platform::createMainWindow(desc))
        throw cNarrowString("Unable to create the main window: " + platform::lastSystemErrorText());
    m_window = platform::nativeWindowHandle();
    // Only a window made here is destroyed by the destructor; a window passed in through params is
    // left to its owner.
    m_ownsWindow = true;
    setProgramIcon();
}

// The icon the program carries. A program that carries one that cannot be
// read is broken, and says so; an engine started without one (tests) has none.
void cEngine::setProgramIcon()
{
    // m_instance is read as an sProgramInstance; a null instance, a null icon or an empty icon all
    // leave the window without one.
    const auto* program = static_cast<const sProgramInstance*>(m_instance);
    if (program == nullptr || program->icon == nullptr || program->iconSize == 0)
        return;
    sDecodedImage icon;
    // Any format other than A8R8G8B8 is rejected along with undecodable data.
    if (!decodeImage(program->icon, program->iconSize, icon) ||
        icon.format != platform::gpu::kFormatA8R8G8B8)
        throw cNarrowString("The program icon cannot be read.");
    platform::setWindowIcon(icon.texels.data(), static_cast<int>(icon.width),
                            static_cast<int>(icon.height));
}

void cEngine::deleteServices()
{
    // Deletion order (not the reverse of creation): logic, strings, sound,
    // timer, input, graphics, settings, constants, resources, files, in-app
    // purchase, achievements, reports; the window outlives the graphics device.
    delete iLogic::instance();
    delete iStringManager::instance();
    delete cSoundManager::instance();
    setSoundSettings(nullptr);
    delete iTime::instance();
    // Input is owned through m_input rather than an interface instance, so it is deleted and
    // cleared here.
    delete m_input;
    m_input = nullptr;
    delete iGraphics::instance();
    delete iSettings::instance();
    delete iConstants::instance();
    disconnectEngineResources();
    delete iResourceManager::instance();
    delete iFileManager::instance();
    deleteInAppPurchase();
    delete cAchievementsSystem::instance();
    delete g_reportSystem;
    g_reportSystem = nullptr;
}

cEngine::~cEngine()
{
    deleteServices();
    // Teardown order: services, then registries, then the window, after the graphics device is
    // gone. The trace listener is cleared before the script it points to is freed, and the global
    // clock is reset before its object is deleted.
    clearRegistries();
    if (m_ownsWindow)
        platform::destroyMainWindow();
    m_window = nullptr;
    m_singleInstance.release();
    traceSetListener(nullptr, nullptr);
    delete g_script;
    g_script = nullptr;
    if (g_fixedClock != nullptr) {
        platform::setClock(nullptr);
        delete g_fixedClock;
        g_fixedClock = nullptr;
    }
}

bool cEngine::isNetworkAvailable()
{
    return platform::networkAvailable();
}

void cEngine::run()
{
    callStartHook();
    // A fixed frame time still waits for servers on the real clock.
    platform::cSystemClock realClock;
    // A message found by the poll takes the whole pass and ends it with continue, so all queued
    // messages are handled before the next frame step.
    for (;;) {
        if (g_script != nullptr)
            g_script->inject(m_frameIndex);

        platform::sWindowMessage message;
        if (platform::pollMessage(message)) {
            if (message.message == platform::kMsgQuit) {
                // The shutdown hook runs before the unmet-wait check, so it runs even when that
                // check throws.
                callShutdownHook();
                // A scripted run whose awaited report never came did not
                // play what it was written for.
                if (g_script != nullptr && g_script->waiting())
                    throw cNarrowString("Scripted input " + platform::runOptions().inputFile +
                                        ": " + g_script->unmetWait());
                return;
            }
            windowProc(message);
            continue;
        }

        // A request from a second copy is turned into an engine message and handled like any
        // other.
        if (m_singleInstance.pollRaiseRequest())
            windowProc({platform::kMsgRaiseRequest, 0, 0});

        // The real start time is needed only for pacing a fixed-step run; otherwise it stays 0 and
        // is unused.
        const int64_t frameStartMs = g_fixedClock != nullptr ? realClock.monotonicUs() / 1000 : 0;
        if (g_fixedClock != nullptr)
            g_fixedClock->advanceUs(
                static_cast<int64_t>(platform::runOptions().fixedDt * 1e6 + 0.5));

        traceSetFrame(m_frameIndex);
        if (g_inAppPurchase != nullptr)
            g_inAppPurchase->update();
        iLogic* logic = iLogic::instance();
        if (logic != nullptr)
            logic->frameStep();
        // A minimised program does no frame work, so nothing would slow the
        // loop down: wait a little instead of spinning a core at full speed.
        if (logic != nullptr && logic->isSuspended())
            Engine::sleep(kSuspendedWaitMs);
        if (g_fixedClock != nullptr) {
            // The wait is worked out from the fixed frame time, the real time spent on the frame
            // and the count of open HTTP requests. Only a positive result sleeps, and it sleeps on
            // the real clock.
            const int waitMs = fixedFrameWaitMs(platform::runOptions().fixedDt, frameStartMs,
                                                realClock.monotonicUs() / 1000, openHttpRequests());
            if (waitMs > 0)
                realClock.sleepMs(waitMs);
        }
        afterFrame();
    }
}

void cEngine::afterFrame()
{
    ++m_frameIndex;
    // Messages handled before the next frame step belong to that frame.
    traceSetFrame(m_frameIndex);
    const uint64_t limit = platform::runOptions().frames;
    // A frame limit of 0 means no limit. With a limit of 100, quit() is called right after the
    // 100th frame step.
    if (limit != 0 && m_frameIndex == limit)
        quit();
}

void cEngine::windowProc(const platform::sWindowMessage& message)
{
    // Either service may be null, before it is created or after it is deleted, so every use is
    // checked.
    iLogic* logic = iLogic::instance();
    cSoundManager* sound = cSoundManager::instance();
    auto resume = [&] {
        if (m_input != nullptr)
            m_input->acquireDevices();
        if (logic != nullptr)
            logic->setPaused(false);
        if (sound != nullptr)
            sound->setPaused(false);
    };
    auto pause = [&] {
        if (m_input != nullptr)
            m_input->unacquireDevices();
        if (logic != nullptr)
            logic->setPaused(true);
        if (sound != nullptr && logic != nullptr)
            sound->setPaused(true);
    };
    switch (message.message) {
    case platform::kMsgDestroy:
        quit();
        break;
    case platform::kMsgClose:
        traceEvent("window", "close request");
        requestExit();
        break;
    case platform::kMsgActivate:
        // Active or click-active resumes and unsuspends. Inactive or active-while-minimised
        // pauses. Any other value is ignored.
        if (message.wParam == platform::kWaActive || message.wParam == platform::kWaClickActive) {
            resume();
            if (logic != nullptr)
                logic->setSuspended(false);
        } else if (message.wParam == platform::kWaInactive ||
                   message.wParam == platform::kWaActiveWhileMinimized) {
            pause();
        }
        break;
    case platform::kMsgActivateApp:
        // A value of 1 brings the program back. If it is still minimised, logic and sound are
        // unpaused but the input devices stay released. Any other value pauses everything.
        if (message.wParam == 1) {
            if (logic != nullptr)
                logic->setSuspended(false);
            if (platform::isMinimized()) {
                if (logic != nullptr)
                    logic->setPaused(false);
                if (sound != nullptr)
                    sound->setPaused(false);
            } else {
                resume();
            }
        } else {
            pause();
        }
        break;
    case platform::kMsgKeyDown:
        if (m_input != nullptr)
            m_input->pushKeyDown(static_cast<uint32_t>(message.wParam));
        break;
    case platform::kMsgChar:
        if (m_input != nullptr)
            m_input->pushChar(static_cast<uint16_t>(message.wParam));
        break;
    case platform::kMsgSysKeyDown:
        // Only the return key among system key presses has an effect: it toggles full screen.
        if (message.wParam == platform::kVkReturn)
            toggleFullscreen();
        break;
    case platform::kMsgSysCommand:
        switch (message.wParam) {
        case platform::kScRestore:
            if (logic != nullptr)
                logic->setSuspended(false);
            if (sound != nullptr)
                sound->setPaused(false);
            break;
        case platform::kScMinimize:
            if (logic != nullptr)
                logic->setSuspended(true);
            break;
        case platform::kScMaximize:
            // A maximise while minimised is first handled as a restore, through a recursive call,
            // before full screen is requested.
            if (platform::isMinimized())
                windowProc({platform::kMsgSysCommand, platform::kScRestore, 0});
            if (logic != nullptr)
                logic->setSuspended(false);
            if (sound != nullptr)
                sound->setPaused(false);
            maximize();
            break;
        default:
            break;
        }
        break;
    case platform::kMsgRaiseRequest:
        traceEvent("window", "raise request");
        if (platform::isMinimized())
            platform::restoreWindow();
        else
            platform::raiseWindow();
        break;
    default:
        break;
    }
}

void cEngine::toggleFullscreen()
{
    iSettings* settings = iSettings::instance();
    iGraphics* graphics = iGraphics::instance();
    if (settings != nullptr && graphics != nullptr) {
        bool fullscreen = false;
        settings->getBool("graphics", "fullscreen", fullscreen);
        bool onlyWindowed = false;
        if (iConstants* constants = iConstants::instance())
            constants->getBool("graphics", "only_windowed", onlyWindowed, false);
        // When only windowed mode is allowed, the toggle can only leave full screen, never enter
        // it. Otherwise it flips only when the window fits the desktop; the trace event is logged
        // either way.
        if (onlyWindowed) {
            if (fullscreen) {
                settings->setBool("graphics", "fullscreen", false);
                graphics->requestModeSwitch(true);
            }
        } else if (graphics->windowFitsDesktop()) {
            settings->setBool("graphics", "fullscreen", !fullscreen);
            graphics->requestModeSwitch(true);
        }
        traceEvent("window", "fullscreen toggle");
    }
    // The base callback runs even when settings or graphics do not exist.
    iEngine::toggleFullscreen();
}

void cEngine::maximize()
{
    iSettings* settings = iSettings::instance();
    iGraphics* graphics = iGraphics::instance();
    if (settings == nullptr || graphics == nullptr)
        return;
    bool fullscreen = false;
    settings->getBool("graphics", "fullscreen", fullscreen);
    bool onlyWindowed = false;
    if (iConstants* constants = iConstants::instance())
        constants->getBool("graphics", "only_windowed", onlyWindowed, false);
    // Maximise only ever enters full screen; when already full screen or restricted to windowed
    // mode, it changes nothing.
    if (!fullscreen && !onlyWindowed) {
        settings->setBool("graphics", "fullscreen", true);
        graphics->requestModeSwitch(true);
    }
}

} // namespace Engine
