// Diagnostic lines of the graphics code: to the trace, and to a test listener.
#include "graphics/GraphicsDebug.h"

#include "Platform.h"

namespace Engine
{

namespace
{
std::function<void(std::string_view)>& listener()
{
    static std::function<void(std::string_view)> instance;
    return instance;
}
} // namespace

void graphicsDebugPrint(std::string_view text)
{
    debugPrintString(std::string(text));
    if (listener())
        listener()(text);
}

void setGraphicsDebugListener(std::function<void(std::string_view)> newListener)
{
    listener() = std::move(newListener);
}

} // namespace Engine
