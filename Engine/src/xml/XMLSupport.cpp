// The diagnostic funnel of the XML code.
#include "xml/XMLSupport.h"

#include "TextConversions.h"

#include <exception>
#include <utility>

namespace Engine
{

namespace
{

// A function-local static, so the observer exists on first use whatever order the static objects
// of other files are started in.
std::function<void(const std::string&)>& diagnosticObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace

void xmlDiagnostic(const std::string& line)
{
    debugPrintString(line);
    // Calling an empty std::function throws bad_function_call, so the observer runs only once one
    // has been set.
    if (diagnosticObserver())
        diagnosticObserver()(line);
}

void setXMLDiagnosticObserver(std::function<void(const std::string&)> observer)
{
    diagnosticObserver() = std::move(observer);
}

std::string describeCurrentException()
{
    try {
        // Rethrows the exception being handled, so this must be called inside a catch block; with
        // no exception active, std::terminate is called.
        throw;
    } catch (const char* message) {
        return message;
    } catch (const std::string& message) {
        return message;
    } catch (const std::u16string& message) {
        return wideToUtf8(message);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace Engine
