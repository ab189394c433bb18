// The registry of named logs. It owns every log it opened; they live until the
// manager is destroyed at exit.
#include "Log.h"

namespace Engine
{

cLogManager::~cLogManager()
{
    m_logs.clear();
}

iLog& cLogManager::getLog(const std::u16string& name, bool truncate)
{
    const auto found = m_logs.find(name);
    if (found != m_logs.end())
        return *found->second;
    // Constructed before it is registered: a log that fails to open throws and
    // leaves nothing behind.
    auto log = std::make_unique<cLog>(name, truncate);
    cLog& result = *log;
    m_logs.emplace(name, std::move(log));
    return result;
}

} // namespace Engine
