// The engine's globals that are built before main and released at exit: the one
// log manager, the report delegate's name, the two computed float constants and
// the shared function-local statics.
#include "GlobalTables.h"
#include "Log.h"
#include "math/Scalar.h"

namespace Engine
{

// Computed in single precision from the stored constants, not from exact pi.
const float invTwoPi = 1.0f / twoPi;
const float radToDeg = 1.0f / degToRad;

const std::string logReportDelegateName = "log_report_delegate";

namespace
{
cLogManager logManager;
} // namespace

const std::u16string& emptyWString()
{
    static const std::u16string empty;
    return empty;
}

std::string& getLogText()
{
    static std::string logTextBuffer;
    return logTextBuffer;
}

} // namespace Engine
