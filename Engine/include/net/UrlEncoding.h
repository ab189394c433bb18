// Building request URLs from untrusted values (user ids, mission ids): every value
// is percent-encoded, so no value can add a parameter, end the query or start a
// fragment.
#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~
// (upper-case hexadecimal digits, UTF-8 bytes encoded one by one).
std::string urlEncode(std::string_view text);

// Appends "name=value", both encoded, to url: after "?" when url has no query
// yet, else after "&".
void appendQueryParameter(std::string& url, std::string_view name, std::string_view value);

} // namespace Engine
