// Turning a server's reply body into a JSON document. The body is untrusted: a
// text that is not JSON, is nested absurdly deep, is not UTF-8, or is an error
// reply of the server is a failure with a logged reason, never a crash.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

namespace Engine
{

// Replies nested deeper than this are refused before they reach the parser, so a
// hostile reply cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// True when body holds one JSON text and is not a server error reply (an object
// with an "errorCode" member, whatever its type or value); doc then holds the
// reply. An array root passes. The body is not changed.
bool parseJsonResponse(const std::vector<uint8_t>& body, rapidjson::Document& doc);

} // namespace Engine
