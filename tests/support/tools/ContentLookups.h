// The content check's machinery: a rule says which attribute of which
// elements of which shipped files names what; the name tables hold what the
// game looks such names up in (read from the shipped data, the built data
// folder and the game's own fixed tables); the check collects each rule's
// names and tells the ones that lead nowhere. The rules themselves live in
// the content tests.
#pragma once

#include "support/tools/ContentReaders.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace contenttest
{

// What a name resolves against.
enum class eNames {
    File,        // a file of the built data folder
    Picture,     // a sprite of the texture list, or a picture file
    Effect,      // an effect of the particle catalogue
    Sound,       // a named sound of the sound table
    Element,     // an element below `underPath` in `inFile` (by `keyAttribute`, else by its name)
    Mission,     // a mission of the world map that has its level file
    TextKey,     // a message key of the string tables of both languages
    Achievement, // an achievement of the game's table that has its settings
    Popup,       // a pop-up the notifications show: an achievement or a toast
    Sibling,     // a widget beside the naming element (by its tag, else its element name)
    CopySource,  // the "file|path" an XML copy directive takes its element from
};

// Which attribute of which elements of which files names what. The regular
// expressions match whole file paths below data/, element and attribute
// names.
struct sReference {
    const char* files;
    const char* elements;
    const char* attributes;
    eNames kind;
    const char* inFile = nullptr;
    // "/"-separated element names from the root, "*" any child.
    const char* underPath = "";
    const char* keyAttribute = nullptr;
    // The value's file name without folder and extension is the name (a map
    // names its objects by their picture's file).
    bool stem = false;
    // The rule must find at least this many names: a rule that matches
    // nothing any more checks nothing.
    size_t atLeast = 1;
    // The value lists names apart by spaces.
    bool list = false;
    // A world's variant ("name_snow") is asked for first; the plain name
    // serves every world that has none (always so for effects and sounds).
    bool worldVariants = false;
    // An empty value names nothing on purpose.
    bool emptyIsNone = false;
    // A value the game never looks up by this rule.
    const char* except = nullptr;
};

// One name a rule found: where, and the element that gives it.
struct sNamed {
    std::string file;
    const XmlNode* element = nullptr;
    const XmlNode* parent = nullptr;
    std::string attribute;
    std::string value;
};

// Every XML file of the shipped data folder but the string tables, which name
// no pieces, parsed once.
class cShippedLayouts
{
  public:
    cShippedLayouts();
    // The names the rule finds, in file and document order.
    std::vector<sNamed> collect(const sReference& reference) const;
    // The parsed file (below data/); null when it is not a layout file.
    const XmlNode* document(const std::string& file) const;

  private:
    std::vector<std::string> m_files;
    std::vector<std::unique_ptr<XmlNode>> m_documents;
};

class cNameTables
{
  public:
    cNameTables();

    bool haveBuiltData() const { return !m_built.empty(); }
    // Whether the rule's name (one of a list) leads where the rule says.
    bool resolves(const sReference& reference, const std::string& name,
                  const sNamed& context) const;

  private:
    bool builtFile(const std::string& name) const;
    bool picture(const std::string& name) const;
    bool named(const std::set<std::string>& table, const std::string& name) const;
    const std::set<std::string>& elementKeys(const sReference& reference) const;
    bool copySource(const std::string& value, const sNamed& context) const;

    std::filesystem::path m_built;
    std::set<std::string> m_sprites;
    std::set<std::string> m_effects;
    std::set<std::string> m_sounds;
    std::set<std::string> m_postfixes;
    std::set<std::string> m_missions;
    std::set<std::string> m_textKeys;
    std::set<std::string> m_achievements;
    std::set<std::string> m_popups;
    // The keys of each element table a rule asked for, read on first use.
    mutable std::map<std::string, std::set<std::string>> m_elementKeys;
};

// The elements a path leads to: steps are names, "*", or a name with one
// attribute's value ("button[tag=meteor]").
std::vector<const XmlNode*> below(const XmlNode& root, const std::string& path);

bool needsBuiltData(eNames kind);

// Whether every name the value gives leads where the rule says.
bool resolves(const cNameTables& tables, const sReference& reference, const sNamed& named);

// One line per name of the rules that leads nowhere, and per rule that finds
// fewer names than it must; empty when all is well.
std::string unresolvedNames(const cNameTables& tables, const cShippedLayouts& layouts,
                            std::span<const sReference> references);

// The value with one letter doubled where a slip of the hand would put it:
// in the name itself, not in a folder or an extension ("ui/cursor.png" gives
// "ui/cursorr.png"), and in the last name of a list.
std::string misspelt(const std::string& value);

// The check, checked: for each rule its first name that leads where it
// should, misspelt, must lead nowhere. One line per rule that lets a
// misspelt name pass (or has no name to try); empty when each would fail.
std::string misspeltNamesThatPass(const cNameTables& tables, const cShippedLayouts& layouts,
                                  std::span<const sReference> references);

} // namespace contenttest
