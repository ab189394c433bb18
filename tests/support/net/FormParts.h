// Reading a multipart/form-data request as a loopback server receives it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zdtest
{

// The parts of a multipart/form-data request: name -> (part headers, content), and
// the names in order.
struct sFormParts {
    std::map<std::string, std::pair<std::string, std::string>> parts;
    std::vector<std::string> order;
};

inline sFormParts readForm(const std::string& request)
{
    sFormParts form;
    const size_t mark = request.find("boundary=");
    if (mark == std::string::npos)
        return form;
    const size_t end = request.find("\r\n", mark);
    const std::string boundary = "--" + request.substr(mark + 9, end - mark - 9);
    size_t at = request.find(boundary, request.find("\r\n\r\n"));
    while (at != std::string::npos) {
        const size_t start = at + boundary.size() + 2;
        const size_t next = request.find("\r\n" + boundary, start);
        if (next == std::string::npos)
            break;
        const std::string part = request.substr(start, next - start);
        const size_t split = part.find("\r\n\r\n");
        const std::string headers = part.substr(0, split);
        const size_t nameAt = headers.find("name=\"") + 6;
        const std::string name = headers.substr(nameAt, headers.find('"', nameAt) - nameAt);
        form.parts[name] = {headers, part.substr(split + 4)};
        form.order.push_back(name);
        at = next + 2;
    }
    return form;
}

// The path of the request line ("POST /path HTTP/1.1"), without a query.
inline std::string requestPath(const std::string& request)
{
    const size_t start = request.find(' ');
    if (start == std::string::npos)
        return {};
    const size_t end = request.find_first_of(" ?", start + 1);
    return request.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

} // namespace zdtest
