#include "net/UrlEncoding.h"

#include "net/HttpLog.h"

#include <algorithm>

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

// Where the host begins: after the scheme and "://", or after a leading "//";
// 0 for a text that starts neither way.
size_t hostStart(std::string_view url)
{
    const size_t scheme = url.find("://");
    if (scheme != std::string_view::npos && scheme > 0 &&
        std::all_of(url.begin(), url.begin() + long(scheme), isSchemeCharacter))
        return scheme + 3;
    return url.substr(0, 2) == "//" ? 2 : 0;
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
    const size_t host = hostStart(url);
    const size_t end = std::min(url.find_first_of("/?#", host), url.size());
    const size_t at = url.substr(host, end - host).rfind('@');
    if (at == std::string_view::npos)
        return std::string(url);
    std::string shown(url.substr(0, host));
    shown += url.substr(host + at + 1);
    return shown;
}

std::string urlForLog(std::string_view url, size_t maxBytes)
{
    return printableExcerpt(urlWithoutUserInfo(url), maxBytes);
}

std::string nameForLog(std::string_view name)
{
    return hostStart(name) > 0 ? urlForLog(name) : std::string(name);
}

} // namespace Engine
