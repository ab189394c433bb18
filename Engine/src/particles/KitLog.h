// The kit's message log: the last lines kept in memory, each also handed to
// the sink the game set (its own log), if any.
#pragma once

#include <string>

namespace BlazeParticles::Kit
{

class CLog
{
  public:
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

CLog& GetLog();

} // namespace BlazeParticles::Kit
