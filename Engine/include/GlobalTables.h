// Program-wide names and shared values of the engine that exist before main and
// are released at exit. The log manager object also lives with them (reach it
// through iLogManager::instance()); the float constants invTwoPi and radToDeg are
// declared with the other math constants in math/Scalar.h.
#pragma once

#include <string>

namespace Engine
{

// The name under which the report system registers its log report delegate.
extern const std::string logReportDelegateName;

// An empty wide text to return by reference where a text is asked for and none
// exists.
const std::u16string& emptyWString();

} // namespace Engine

using Engine::emptyWString;
using Engine::logReportDelegateName;
