#include "platform/RunOptions.h"

namespace Engine::platform
{

sRunOptions& runOptions()
{
    static sRunOptions options;
    return options;
}

} // namespace Engine::platform
