#include "net/JsonResponse.h"

#include "net/HttpLog.h"

#include <rapidjson/error/en.h>

#include <string>
#include <string_view>

namespace Engine
{

namespace
{

// The deepest nesting of arrays and objects in text, counted outside strings; stops
// counting once the limit is passed. The parser itself recurses once per level.
int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    break;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

bool parseJsonResponse(const std::vector<uint8_t>& body, rapidjson::Document& doc)
{
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        doc.SetNull();
        logHttpError("JSON parse error:nested deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels");
        return false;
    }
    // Parsing with an explicit length needs no terminating zero, so the body is
    // read as it is and never grows.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        logHttpError(std::string("JSON parse error:") +
                     rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                     std::to_string(doc.GetErrorOffset()));
        return false;
    }
    if (doc.IsObject() && doc.HasMember("errorCode")) {
        logHttpError("Srv response error:" + printableExcerpt(text));
        return false;
    }
    return true;
}

} // namespace Engine
