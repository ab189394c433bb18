// The particle kit's own exceptions. Loading an effect file, creating its
// textures or creating an emitter by name reports every failure through one of
// these; callers catch CBlazeException (the graphics one derives from it) and
// go on without that effect.
#pragma once

#include <exception>
#include <string>

namespace BlazeParticles
{

class CBlazeException : public std::exception
{
  public:
    explicit CBlazeException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

  private:
    std::string m_message;
};

namespace BlazeGraphics
{

// A failed device call, with the device's result code.
class CBlazeGraphicsException : public CBlazeException
{
  public:
    CBlazeGraphicsException(std::string message, int code)
        : CBlazeException(std::move(message)), m_code(code)
    {
    }

  private:
    int m_code;
};

} // namespace BlazeGraphics
} // namespace BlazeParticles
