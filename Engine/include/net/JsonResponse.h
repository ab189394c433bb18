// Turning a server's reply body into a JSON document and reading it. The body is
// untrusted: a text that is not JSON, is nested absurdly deep, is not UTF-8, or is
// an error reply of the server is a failure with a logged reason, never a crash.
// Reading never fails either: asking a value for what it does not hold (a missing
// member, an element past the end, a number from a string) gives an empty value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// Replies nested deeper than this are refused before they reach the parser, so a
// hostile reply cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// One value of a parsed document, valid while the document lives and is not
// parsed again. A default view is null.
class cJsonValue
{
  public:
    cJsonValue() = default;

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isBool() const;
    // Any number.
    bool isNumber() const;
    // A whole number that fits a signed 32-bit integer.
    bool isInt() const;

    // The member of an object; a null view when there is none.
    cJsonValue operator[](const char* name) const;
    bool hasMember(const char* name) const;
    // The elements of an array or the members of an object; 0 for anything else.
    size_t size() const;
    // An array's element; a null view past the end or for another value.
    cJsonValue at(size_t index) const;
    // An object's member by position, in the order of the text.
    std::string memberName(size_t index) const;
    cJsonValue memberValue(size_t index) const;

    // The text of a string (UTF-8); empty for anything else.
    std::string getString() const;
    // The value of isInt(); 0 for anything else.
    int32_t getInt() const;
    // Any number as a double; 0 for anything else.
    double getDouble() const;
    bool getBool() const;

  private:
    friend class cJsonDocument;
    explicit cJsonValue(const void* value) : m_value(value) {}
    const void* m_value = nullptr;
};

class cJsonDocument
{
  public:
    cJsonDocument();
    ~cJsonDocument();
    cJsonDocument(const cJsonDocument&) = delete;
    cJsonDocument& operator=(const cJsonDocument&) = delete;

    // Parses the whole body as one JSON text (UTF-8, nesting bounded, no zero
    // byte anywhere, nothing but white space after the value); the root is null
    // after a failure, whose reason goes to the log. An "errorCode" is data here.
    bool parse(const std::vector<uint8_t>& body);
    cJsonValue root() const;

  private:
    struct sImpl;
    std::unique_ptr<sImpl> m_impl;
};

// True when body holds one JSON text and is not a server error reply (an object
// with an "errorCode" member, whatever its type or value); doc then holds the
// reply. An array root passes. The body is not changed.
bool parseJsonResponse(const std::vector<uint8_t>& body, cJsonDocument& doc);

} // namespace Engine
