// What every transport shares: the refusing defaults of the request operations
// and the options read from the environment.
#include "net/IHttpTransport.h"

#include <cstdlib>

namespace Engine
{

bool iHttpTransport::postForm(const char*, int32_t, tHttpCompletion, void*,
                              const std::vector<sHttpFormField>&)
{
    return false;
}

bool iHttpTransport::get(const char*, int32_t, tHttpCompletion, void*)
{
    return false;
}

size_t iHttpTransport::cancel(void*)
{
    return 0;
}

sHttpTransportOptions defaultHttpTransportOptions()
{
    sHttpTransportOptions options;
    if (const char* bundle = std::getenv("ZIRUDORAVE_CA_BUNDLE"); bundle != nullptr)
        options.m_caBundle = bundle;
    return options;
}

} // namespace Engine
