// The failure of the kit's archive and files (a short read or write, a file
// window of an invalid size). The effect-file reader turns it into the
// kit's public CBlazeException at its border.
#pragma once

#include <stdexcept>

namespace BlazeParticles::Kit
{

class CException : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace BlazeParticles::Kit
