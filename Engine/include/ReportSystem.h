// The fan-out point of the program's analytics events: every event goes to each
// registered report delegate (one per analytics back end), and to the trace so
// that scripted runs can check what was reported.
#pragma once

#include <cstdarg>
#include <map>
#include <string>

namespace Engine
{

// One analytics back end. Event names and parameters are narrow C strings; a
// parameter list holds key and value pairs and ends at a null key (a delegate
// also stops at a null value). Each list arrives positioned at its start.
class iReportDelegate
{
  public:
    virtual ~iReportDelegate() = default;
    virtual bool isEnabled() = 0;
    virtual void startSession() = 0;
    virtual void pauseSession() = 0;
    virtual void endSession() = 0;
    virtual void logEvent(const char* name) = 0;
    virtual void logEventTimed(const char* name, bool timed) = 0;
    virtual void logEventWithParams(const char* name, va_list* params) = 0;
    virtual void logTimedEvent(const char* name) = 0;
    virtual void logTimedEventWithParams(const char* name, va_list* params) = 0;
    virtual void endTimedEvent(const char* name) = 0;
    virtual void endTimedEventWithParams(const char* name, va_list* params) = 0;
};

// The delegate every report system starts with: it accepts every event and sends
// nothing anywhere.
class cLogReportDelegate : public iReportDelegate
{
  public:
    bool isEnabled() override { return true; }
    void startSession() override {}
    void pauseSession() override {}
    void endSession() override {}
    void logEvent(const char*) override {}
    void logEventTimed(const char*, bool) override {}
    void logEventWithParams(const char*, va_list*) override {}
    void logTimedEvent(const char*) override {}
    void logTimedEventWithParams(const char*, va_list*) override {}
    void endTimedEvent(const char*) override {}
    void endTimedEventWithParams(const char*, va_list*) override {}
};

class cReportSystem
{
  public:
    // Starts with a cLogReportDelegate under logReportDelegateName.
    cReportSystem();
    // Deletes the log report delegate; other delegates belong to whoever added them.
    virtual ~cReportSystem();
    cReportSystem(const cReportSystem&) = delete;
    cReportSystem& operator=(const cReportSystem&) = delete;

    // A name already taken keeps its delegate; the new one is not registered.
    void addDelegate(const std::string& name, iReportDelegate* delegate);
    // Every delegate in ascending order of their names.
    void logEvent(const char* name);
    // Key and value pairs of C strings after the name, ended by a null key.
    void logEventWithParams(const char* name, ...);

  private:
    std::map<std::string, iReportDelegate*> m_delegates;
};

// Set by the engine when it creates the report system, cleared when it deletes it.
extern cReportSystem* g_reportSystem;

} // namespace Engine
