// Where the settings, the constants and the string table meet their files:
// reading a document through the file manager, escaping text for the XML the
// services write, and writing a file into the per-user folder.
//
// Everything read here may come from the per-user folder, where anyone can
// edit it: reads are bounded and failures are logged, never thrown. Writes go
// through the file manager's enciphered save, which replaces the old file only
// once the new one is complete, so a crash or a full disk keeps the old one.
#pragma once

#include "xml/XML.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct sDocumentRead {
    // Null when the file is not there or cannot be opened.
    std::unique_ptr<cXML> document;
    // The reader's message when the text is not well-formed XML (what was
    // read before the fault is in the document); empty otherwise.
    std::string error;
    // The file's bytes as the game reads them (deciphered).
    std::string bytes;
};

// Reads a content document, the per-user copy first. Files larger than the
// XML reader's bound are refused.
sDocumentRead readDocument(const std::string& name);

// XML 1.0 cannot hold some characters at all (most control characters, lone
// surrogates, U+FFFE and U+FFFF); they are written as U+FFFD, so a stray
// character can never make a whole file unreadable.
//
// An attribute value: & < and " as entity references; tab, line feed and
// carriage return as character references, since a reader turns them into
// spaces otherwise. The written text holds no line break.
void appendAttributeText(std::u16string& out, std::u16string_view value);
// Character data: & and < as entity references, a > that would close "]]>"
// as &gt;, and a carriage return (which readers drop) as a character
// reference.
void appendCharacterData(std::u16string& out, std::u16string_view text);
// Names written as element or attribute names: ASCII letters, digits and
// "_:.-", not beginning with a digit, "-" or ".". A name that is not one
// would make the whole file unreadable.
bool isWritableName(std::string_view name);

// Two bytes per code unit, low byte first.
std::string utf16LeBytes(std::u16string_view text);

// Writes the bytes as the new content of a per-user file through the
// enciphered save. Never throws: a failure is logged with the purpose given
// and the old file stays. True when every byte was handed over (a failure of
// the final flush or rename is logged by the save itself).
bool writeUserFile(const std::string& name, std::string_view bytes, const std::string& purpose);

// "(EE) " or "(WW) " lines for the debug sink. Texts are handed over as they
// are, never as formats.
void logSettingsError(const std::string& text);
void logSettingsWarning(const std::string& text);

} // namespace Engine
