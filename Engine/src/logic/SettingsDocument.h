// Where the settings, the constants and the string table meet their files:
// reading a document through the resource manager, escaping text for the XML
// the services write, and writing a file into the per-user folder.
//
// Everything read here may come from the per-user folder, where anyone can
// edit it: reads are bounded (by the XML reader) and failures are logged,
// never thrown. Writes go through the file manager's enciphered save, which
// replaces the old file only once the new one is complete, so a crash or a
// full disk keeps the old one.
#pragma once

#include "xml/XML.h"

#include <string>
#include <string_view>

namespace Engine
{

// A content document taken from the resource manager's cache (the per-user
// copy of the name first) and given back when this object goes.
class cDocumentRead
{
  public:
    // Nothing is asked of the resource manager when the file is not there;
    // without a resource manager nothing is read (and that is logged).
    explicit cDocumentRead(const std::string& name);
    ~cDocumentRead();
    cDocumentRead(const cDocumentRead&) = delete;
    cDocumentRead& operator=(const cDocumentRead&) = delete;

    // Null when the file is not there or there is no resource manager.
    const cXML* document() const { return m_document; }
    // The text was not well-formed XML: the document holds what came before
    // the fault, and the XML reader has logged the fault itself. A file with
    // no content at all (nothing, or nothing but the enciphered-file tag) is
    // what an interrupted write leaves behind and counts as damaged too; that
    // is logged here.
    bool isDamaged() const { return m_damaged; }

  private:
    cXML* m_document = nullptr;
    bool m_damaged = false;
};

// Keeps a copy of a damaged per-user file beside it, under its name with
// ".damaged" added, before the next save replaces it: the player (or a bug
// report) can still recover it. Returns the text the caller's log line ends
// with ("; its content is kept in <copy>"), empty when the file is not a
// per-user one or no copy could be made.
std::string keepDamagedUserFile(const std::string& name, const std::string& purpose);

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
// True when the per-user file already holds exactly these bytes (read back
// through the cipher), so writing them again would change nothing.
bool userFileHolds(const std::string& name, std::string_view bytes);

// "(EE) " or "(WW) " lines for the debug sink. Texts are handed over as they
// are, never as formats.
void logSettingsError(const std::string& text);
void logSettingsWarning(const std::string& text);

} // namespace Engine
