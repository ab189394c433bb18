/*
 * Wraps rapidjson behind two types: cJsonDocument owns a parsed tree, and cJsonValue is a
 * non-owning view that holds an untyped pointer to one node of it. parse screens the body for deep
 * nesting and raw zero bytes, then parses it with encoding validation. On any failure it logs the
 * reason and leaves the document null. Every cJsonValue accessor answers a neutral result (null,
 * 0, empty string, false) for a missing node or a wrong type, so lookups can be chained without
 * checks. parseJsonResponse also refuses a well-formed reply whose root carries an errorCode
 * member.
 */
#include "net/JsonResponse.h"

#include "net/HttpLog.h"

#include <rapidjson/document.h>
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
    // Example: [{"a]":[1]}] reaches depth 1, then 2; the bracket inside the string is skipped, and
    // the inner [ makes 3, so the result is 3.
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
                // limit + 1 is enough for the caller's test, so the rest of a deeply nested text
                // is not scanned.
                if (deepest > limit)
                    break;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// m_value is stored untyped, and every accessor casts it back to the rapidjson node through this
// function.
const rapidjson::Value* valueOf(const void* value)
{
    return static_cast<const rapidjson::Value*>(value);
}

} // namespace

struct cJsonDocument::sImpl {
    rapidjson::Document document;
};

bool cJsonValue::isNull() const
{
    // A value with no node, such as the result of a failed lookup, reads as null, just as a JSON
    // null does.
    return m_value == nullptr || valueOf(m_value)->IsNull();
}

bool cJsonValue::isObject() const
{
    return m_value != nullptr && valueOf(m_value)->IsObject();
}

bool cJsonValue::isArray() const
{
    return m_value != nullptr && valueOf(m_value)->IsArray();
}

bool cJsonValue::isString() const
{
    return m_value != nullptr && valueOf(m_value)->IsString();
}

bool cJsonValue::isBool() const
{
    return m_value != nullptr && valueOf(m_value)->IsBool();
}

bool cJsonValue::isNumber() const
{
    return m_value != nullptr && valueOf(m_value)->IsNumber();
}

bool cJsonValue::isInt() const
{
    return m_value != nullptr && valueOf(m_value)->IsInt();
}

cJsonValue cJsonValue::operator[](const char* name) const
{
    if (!isObject() || name == nullptr)
        return cJsonValue();
    const rapidjson::Value& object = *valueOf(m_value);
    const auto member = object.FindMember(name);
    // A missing member yields an empty value, so a chain like root()["a"]["b"] ends in null
    // instead of faulting.
    return member == object.MemberEnd() ? cJsonValue() : cJsonValue(&member->value);
}

bool cJsonValue::hasMember(const char* name) const
{
    return isObject() && name != nullptr && valueOf(m_value)->HasMember(name);
}

size_t cJsonValue::size() const
{
    if (isArray())
        return valueOf(m_value)->Size();
    if (isObject())
        return valueOf(m_value)->MemberCount();
    return 0;
}

cJsonValue cJsonValue::at(size_t index) const
{
    if (!isArray() || index >= valueOf(m_value)->Size())
        return cJsonValue();
    return cJsonValue(&(*valueOf(m_value))[static_cast<rapidjson::SizeType>(index)]);
}

std::string cJsonValue::memberName(size_t index) const
{
    if (!isObject() || index >= valueOf(m_value)->MemberCount())
        return {};
    const rapidjson::Value& name = (valueOf(m_value)->MemberBegin() + index)->name;
    return std::string(name.GetString(), name.GetStringLength());
}

cJsonValue cJsonValue::memberValue(size_t index) const
{
    if (!isObject() || index >= valueOf(m_value)->MemberCount())
        return cJsonValue();
    return cJsonValue(&(valueOf(m_value)->MemberBegin() + index)->value);
}

std::string cJsonValue::getString() const
{
    if (!isString())
        return {};
    return std::string(valueOf(m_value)->GetString(), valueOf(m_value)->GetStringLength());
}

int32_t cJsonValue::getInt() const
{
    // Only numbers that rapidjson holds as signed 32-bit integers count: 3.5 or 3000000000 both
    // give 0.
    return isInt() ? valueOf(m_value)->GetInt() : 0;
}

double cJsonValue::getDouble() const
{
    // Any number, integer or not, converts to double here.
    return isNumber() ? valueOf(m_value)->GetDouble() : 0.0;
}

bool cJsonValue::getBool() const
{
    // Anything but a JSON true reads as false, including a missing node.
    return isBool() && valueOf(m_value)->GetBool();
}

cJsonDocument::cJsonDocument() : m_impl(std::make_unique<sImpl>()) {}

cJsonDocument::~cJsonDocument() = default;

bool cJsonDocument::parse(const std::vector<uint8_t>& body)
{
    rapidjson::Document& doc = m_impl->document;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    // The nesting check runs before the parser, so a too-deep body is refused without ever
    // recursing into it.
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        // Nulled so that a refused document's root() reads null, not the tree from an earlier
        // parse.
        doc.SetNull();
        logHttpError("JSON parse error:nested deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels");
        return false;
    }
    // The parser takes a zero byte for the end of the text and would accept what
    // comes before it; a reply is read whole or refused, and no JSON text holds a
    // raw zero byte.
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
        doc.SetNull();
        logHttpError("JSON parse error:a zero byte at offset " + std::to_string(zero));
        return false;
    }
    // Parsing with an explicit length needs no terminating zero, so the body is
    // read as it is and never grows.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        logHttpError(std::string("JSON parse error:") +
                     rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                     std::to_string(doc.GetErrorOffset()));
        // Nulled here as well, so every failed parse leaves root() reading null, the same as the
        // two refusals above.
        doc.SetNull();
        return false;
    }
    return true;
}

cJsonValue cJsonDocument::root() const
{
    // The document itself is the root node.
    return cJsonValue(&m_impl->document);
}

bool parseJsonResponse(const std::vector<uint8_t>& body, cJsonDocument& doc)
{
    if (!doc.parse(body))
        return false;
    // A parsed reply whose root object has an errorCode member is an error reported by the server.
    // At most 200 bytes of the body are logged, made printable first.
    if (doc.root().hasMember("errorCode")) {
        const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        logHttpError("Srv response error:" + printableExcerpt(text));
        return false;
    }
    return true;
}

} // namespace Engine
