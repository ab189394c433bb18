// The registry of fuzz targets and the failure report; see FuzzTarget.h.
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz
{
namespace
{

// Function-local static, created on first use and empty by default, so fail can run from any
// point, static initialization included.
tFailureHandler& failureHandler()
{
    static tFailureHandler handler;
    return handler;
}

} // namespace

// Registrations in other files push during static initialization, whose order across files is
// unspecified, so the vector must be built on first use.
std::vector<sTarget>& targets()
{
    static std::vector<sTarget> all;
    return all;
}

tEntry findTarget(const std::string& name)
{
    for (const sTarget& target : targets()) {
        if (target.name == name)
            return target.entry;
    }
    return nullptr;
}

sRegistration::sRegistration(const char* name, tEntry entry)
{
    targets().push_back(sTarget{name, entry});
}

// A set handler takes the message and fail returns to the target; without one, fail prints the
// message and aborts.
void fail(const std::string& what)
{
    if (const tFailureHandler& handler = failureHandler()) {
        handler(what);
        return;
    }
    std::fprintf(stderr, "fuzz target failed: %s\n", what.c_str());
    std::abort();
}

void setFailureHandler(tFailureHandler handler)
{
    failureHandler() = std::move(handler);
}

} // namespace fuzz
