// A string value that is also thrown as the engine's exception type for window,
// log, pack and file failures: the message text travels with it.
#pragma once

#include <string>

namespace Engine
{

template <typename S> class cString : public S
{
  public:
    using S::S;
    cString() = default;
    cString(const S& text) : S(text) {}
    cString(S&& text) : S(std::move(text)) {}

    const S& text() const { return *this; }
};

using cNarrowString = cString<std::string>;
using cWideString = cString<std::u16string>;

} // namespace Engine
