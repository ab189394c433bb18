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

// The forms of "@" a reader of the address may take for the one that ends
// user information: the sign itself, its percent-encoding and the wide forms
// that Unicode normalisation turns into it.
constexpr std::string_view kAtSigns[] = {"@", "%40", "\xef\xbc\xa0", "\xef\xb9\xab"};

// The last "@" in any of its forms: where it starts and just past it; both
// 0 for a text without one.
struct sAtSign {
    size_t start = 0;
    size_t past = 0;
};
sAtSign findLastAt(std::string_view text)
{
    sAtSign last;
    for (const std::string_view sign : kAtSigns) {
        const size_t at = text.rfind(sign);
        if (at != std::string_view::npos && at + sign.size() > last.past)
            last = {at, at + sign.size()};
    }
    return last;
}

bool isFileNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == ' ' || c == '/' || c == '@';
}

// A data file's name ("ui/icons@2x.png"): before its last "@" only letters,
// digits, "_", "-", ".", "@", blanks and single "/" between names. Whatever else
// stands there (a ":" or anything a reader may take for one, "//", an
// escape, a control or wide character) may open user information.
bool isPlainFileName(std::string_view name)
{
    const std::string_view names = name.substr(0, findLastAt(name).start);
    return std::all_of(names.begin(), names.end(), isFileNameCharacter) &&
           !names.starts_with('/') && names.find("//") == std::string_view::npos;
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

// Scheme, slashes and separators come in more forms than any list of them
// holds (escaped slashes, wide colons, a ";" for the ":"), and a "/" or "#"
// may stand inside a password: so whatever stands before the last "@", in
// any of its forms, is left out, past the host as well.
std::string urlWithoutUserInfo(std::string_view url)
{
    return std::string(url.substr(findLastAt(url).past));
}

std::string urlForLog(std::string_view url, size_t maxBytes)
{
    return printableExcerpt(urlWithoutUserInfo(url), maxBytes);
}

std::string nameForLog(std::string_view name)
{
    const bool address =
        hostAfterSlashes(name) > 0 || hostStart(name) > 0 || !isPlainFileName(name);
    return address ? urlForLog(name) : std::string(name);
}

} // namespace Engine
