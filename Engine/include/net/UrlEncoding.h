// Building request URLs from untrusted values (user ids, mission ids): every value
// is percent-encoded, so no value can add a parameter, end the query or start a
// fragment. And showing an address in the log without what must not be shown.
#pragma once

#include <cstddef>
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

// The address without its user information: whatever stands before its last
// "@" is left out ("http://ada:pw@h:8/p" gives "h:8/p"), whatever the scheme,
// the slashes and separators, or the characters of the user and password
// ("http://u:p/z@h/" gives "h/"). An "@" past the host cuts there all the
// same. "%40" and the wide forms of "@" count as "@". An address without an
// "@" is returned whole.
std::string urlWithoutUserInfo(std::string_view url);

// The address as every log and trace line shows it: without its user
// information, every byte outside printable ASCII as '?', and cut after
// maxBytes (with "...").
std::string urlForLog(std::string_view url, size_t maxBytes = 200);

// A name that may be an address (a texture's, a sprite's, any resource's) as a
// log or trace line shows it: an address as urlForLog shows it, so no
// password reaches the line. A data file's name is shown whole, an "@" in it
// included: a name whose part before its last "@" holds only letters, digits,
// "_", "-", ".", "@", blanks and single "/" between names, and that opens
// with no scheme or "//".
std::string nameForLog(std::string_view name);

} // namespace Engine
