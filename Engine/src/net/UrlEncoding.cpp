#include "net/UrlEncoding.h"

#include "net/HttpLog.h"

#include <algorithm>
#include <cctype>

namespace Engine
{

namespace
{
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
bool isSchemeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

bool isWebScheme(std::string_view scheme)
{
    const auto same = [scheme](std::string_view name) {
        return scheme.size() == name.size() &&
               std::equal(scheme.begin(), scheme.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return same("http") || same("https");
}

// Where the authority begins: after the scheme's ":" and however many "/"
// follow it, or after a leading "//"; 0 for a text that starts neither way.
// libcurl reads "http:/u:p@h" and "http:///u:p@h" as user "u" and password
// "p" too, so a log line must not count on exactly two slashes. A scheme
// with no slash at all only counts for the web's own two, since "name:x@y"
// may as well be a user, a password and a host.
size_t hostStart(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        std::isalpha(static_cast<unsigned char>(url[0])) &&
        std::all_of(url.begin(), url.begin() + long(colon), isSchemeCharacter)) {
        const size_t host = std::min(url.find_first_not_of('/', colon + 1), url.size());
        if (host > colon + 1 || isWebScheme(url.substr(0, colon)))
            return host;
    }
    return url.substr(0, 2) == "//" ? std::min(url.find_first_not_of('/'), url.size()) : 0;
}

// Where the authority begins when the text's first "/" follows a ":" or
// the text opens with "//": after that run of slashes, whatever stands
// before it (a blank, a control character, a digit-led or no scheme); 0 for
// any other text. libcurl may read a scheme out of what a strict reading
// would not take for one, so a log line must not count on a well-formed one.
size_t hostAfterSlashes(std::string_view url)
{
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos)
        return 0;
    const bool afterColon = slash > 0 && url[slash - 1] == ':';
    if (!afterColon && url.substr(0, 2) != "//")
        return 0;
    return std::min(url.find_first_not_of('/', slash), url.size());
}

// Leaves out of shown what stands before the last "@" of the authority that
// begins at host (up to the first "/", "?" or "#").
void dropUserInfo(std::string& shown, size_t host)
{
    const size_t end = std::min(shown.find_first_of("/?#", host), shown.size());
    const size_t at = std::string_view(shown).substr(host, end - host).rfind('@');
    if (at != std::string_view::npos)
        shown.erase(host, at + 1);
}
} // namespace

std::string urlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

void appendQueryParameter(std::string& url, std::string_view name, std::string_view value)
{
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += urlEncode(name);
    url += '=';
    url += urlEncode(value);
}

std::string urlWithoutUserInfo(std::string_view url)
{
    std::string shown(url);
    // The authority after the first slashes, then the one a scheme without
    // slashes (or none) opens: "ada:pw@h/p" and "http:ada:pw@h" carry user
    // information before any "/".
    if (const size_t host = hostAfterSlashes(shown); host > 0)
        dropUserInfo(shown, host);
    dropUserInfo(shown, hostStart(shown));
    return shown;
}

std::string urlForLog(std::string_view url, size_t maxBytes)
{
    return printableExcerpt(urlWithoutUserInfo(url), maxBytes);
}

std::string nameForLog(std::string_view name)
{
    return hostAfterSlashes(name) > 0 || hostStart(name) > 0 ? urlForLog(name) : std::string(name);
}

} // namespace Engine
