// Escaping text for XML: the one set of entities every writer of the engine,
// the game and the content tools uses. & < > " ' become their predefined
// entities everywhere; a carriage return becomes "&#13;" everywhere, a tab and a
// line feed "&#9;" and "&#10;" inside attribute values only (where a reader would
// turn them into spaces). Characters XML cannot hold (the other control
// characters, lone surrogates, U+FFFE and U+FFFF) become U+FFFD.
// Self-contained on purpose: the content tools compile it without the engine.
#pragma once

#include <string>
#include <string_view>

namespace Engine
{

enum class eXmlEscape { Attribute, Text };

// Appends UTF-8 text escaped for an attribute value or for element text.
void appendXmlEscaped(std::string& out, std::string_view utf8, eXmlEscape where);
// Appends UTF-16 text escaped the same way.
void appendXmlEscaped(std::u16string& out, std::u16string_view text, eXmlEscape where);

std::string escapeXml(std::string_view utf8, eXmlEscape where = eXmlEscape::Attribute);

} // namespace Engine
