// The report system: analytics events to every delegate, in name order, and to
// the trace as "analytics\t<name> <key>=<value> ...".
#include "ReportSystem.h"
#include "GlobalTables.h"
#include "Trace.h"

namespace Engine
{

cReportSystem* g_reportSystem = nullptr;

cReportSystem::cReportSystem()
{
    m_delegates.emplace(logReportDelegateName, new cLogReportDelegate());
}

cReportSystem::~cReportSystem()
{
    const auto found = m_delegates.find(logReportDelegateName);
    if (found != m_delegates.end())
        delete found->second;
    m_delegates.clear();
}

void cReportSystem::addDelegate(const std::string& name, iReportDelegate* delegate)
{
    m_delegates.emplace(name, delegate);
}

void cReportSystem::logEvent(const char* name)
{
    if (name == nullptr)
        return;
    traceEvent("analytics", name);
    for (const auto& [delegateName, delegate] : m_delegates)
        delegate->logEvent(name);
}

void cReportSystem::logEventWithParams(const char* name, ...)
{
    if (name == nullptr)
        return;
    va_list params;
    va_start(params, name);
    if (traceEnabled()) {
        std::string line = name;
        va_list copy;
        va_copy(copy, params);
        for (;;) {
            const char* key = va_arg(copy, const char*);
            if (key == nullptr)
                break;
            const char* value = va_arg(copy, const char*);
            if (value == nullptr)
                break;
            line += ' ';
            line += key;
            line += '=';
            line += value;
        }
        va_end(copy);
        traceEvent("analytics", line);
    }
    // Each delegate reads its own copy, so every one of them starts at the first pair.
    for (const auto& [delegateName, delegate] : m_delegates) {
        va_list copy;
        va_copy(copy, params);
        delegate->logEventWithParams(name, &copy);
        va_end(copy);
    }
    va_end(params);
}

} // namespace Engine
