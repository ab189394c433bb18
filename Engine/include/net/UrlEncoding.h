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

// The address without its user information: the "user:password@" in front of the
// host is left out ("http://ada:pw@h:8/p" gives "http://h:8/p"), whatever
// stands before the slashes that open the authority (" http://", "1http://"
// and "ht\ttp://" as well); an address without slashes is read as starting
// with its host.
std::string urlWithoutUserInfo(std::string_view url);

// The address as every log and trace line shows it: without its user
// information, every byte outside printable ASCII as '?', and cut after
// maxBytes (with "...").
std::string urlForLog(std::string_view url, size_t maxBytes = 200);

// A name that may be an address (a texture's, a sprite's, any resource's) as a
// log or trace line shows it: an address (its first "/" after a ":", "//"
// first, or a web scheme and ":") as urlForLog shows it, so no password reaches the line; any other
// name, a data file's, whole, since a file name's "@" is no user information.
std::string nameForLog(std::string_view name);

} // namespace Engine
