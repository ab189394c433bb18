// The engine services the XML document leans on (the program-wide last-error
// text, the debug-print sink, the text-to-value conversions, the colour and
// vector types) and the diagnostic funnel of the XML code.
#pragma once

#include "Conversions.h"
#include "Log.h"
#include "Math.h"
#include "Platform.h"

#include <functional>
#include <string>

namespace Engine
{

// Every diagnostic line of the XML code ("(EE) ...", "(WW) ...") passes through here
// on its way to the debug-print sink; an observer, when set, sees each line too.
void xmlDiagnostic(const std::string& line);
void setXMLDiagnosticObserver(std::function<void(const std::string&)> observer);

// The message of the exception being handled, whatever the engine threw it as
// (C string, narrow or wide string, standard exception); call inside a catch.
std::string describeCurrentException();

} // namespace Engine
