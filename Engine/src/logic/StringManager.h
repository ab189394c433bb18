// The string manager: the translations of "sys/strings.xml", read once at
// start, and with dumping on the list of texts that had none, written at
// shutdown to "strdubp.xml" in the per-user folder.
//
// The manager reads whichever "sys/strings.xml" the file manager finds first
// and chooses no language itself. Languages come as packs "lang/<code>.pack"
// in the data folder (each holding its own "sys/strings.xml"); the pack filter
// below, which the engine gives its file manager, keeps only the pack of the
// player's language, which then hides the English table.
#pragma once

#include "interfaces/IFileManager.h"
#include "interfaces/IStringManager.h"

#include <map>
#include <set>
#include <string>

namespace Engine
{

class cStringManager final : public iStringManager
{
  public:
    // Reads the switch "game"/"DumpStrings" of the constants (off without
    // them) and the strings file. Throws "Object already exist." when a string
    // manager exists.
    cStringManager();
    // Writes the dump when dumping is on; a failed write is logged, never
    // thrown.
    ~cStringManager() override;

    // The empty text comes back as it is. A text without translation comes
    // back as it is, or with dumping on prefixed by "!!!!!!!" and recorded.
    // A missing text that has the form of a key ("mission_over_title": lower
    // case words joined by "_") is reported once, as plain texts need no
    // entry but a key would show as itself.
    std::u16string translate(const std::u16string& text) override;
    bool isDumpEnabled() const override { return m_dumpStrings; }
    void setDumpEnabled(bool enabled) override { m_dumpStrings = enabled; }

    // The content of "strdubp.xml": each recorded text, in ascending code-unit
    // order, as its own translation.
    std::u16string buildDumpText() const;

  private:
    void load();

    std::map<std::u16string, std::u16string> m_translations;
    std::set<std::u16string> m_missing;
    std::set<std::u16string> m_reportedKeys;
    bool m_dumpStrings = false;
};

// Keeps every pack outside the folder "lang/" and, inside it, only
// "<language>.pack" (letter case aside). Packs with other names there are
// other languages' tables and would override the player's.
tPackFilter languagePackFilter(const std::string& language);

} // namespace Engine
