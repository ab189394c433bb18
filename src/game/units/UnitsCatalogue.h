// The units catalogue: the unit names of game/units.xml mapped to their unit
// ids, and the kind of every id. It is shared by the whole program and read
// again whenever an enemies manager is made.
//
// Every unit is checked when the file loads: a unit that could not walk, shoot
// or be drawn (speed 0, shoot_period 0, fewer scores than boss values, a
// missing idle, attack or death animation, an internal_id outside 0 to 8, a
// troop carrier naming a unit the file lacks) is left out with one logged
// warning naming the file and the unit, so a wave naming it skips that group
// instead of crashing later. A file left with no unit fails the load.
#pragma once

#include "game/units/UnitRecord.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{
class cXML;
}

using tUnitNames = std::map<std::string, int>;

class cUnitsCatalogue
{
  public:
    static constexpr const char* kPath = "game/units.xml";

    // Reads the document's units, leaving bad ones out; false (and an empty
    // catalogue) when no unit is left, with the reason in getError().
    // fileName names the file in the log lines.
    bool load(const Engine::cXML& root, const std::string& fileName);
    // Loads kPath through the resource manager and keeps the document.
    bool loadFile();
    // Gives back the document loadFile() read; the name table stays.
    void releaseDocument();
    void clear();

    const tUnitNames& getNames() const { return m_names; }
    eUnitKind getKind(int unitId) const;
    // The unit element of the first name (in name order) with that id, or null.
    const Engine::cXML* findUnitElement(int unitId) const;
    const Engine::cXML* getDocument() const { return m_document; }
    // Changes whenever the document is loaded, given back or cleared: what
    // was read from its elements holds while the count stays.
    uint64_t getDocumentChanges() const { return m_documentChanges; }
    bool isLoaded() const { return !m_names.empty(); }
    const std::string& getError() const { return m_error; }

  private:
    bool fail(const std::string& fileName, const std::string& unit, const std::string& why);
    static std::string faultOf(const Engine::cXML& unit);

    tUnitNames m_names;
    std::array<eUnitKind, kUnitIdCount> m_kinds{};
    const Engine::cXML* m_document = nullptr;
    bool m_ownsDocument = false;
    uint64_t m_documentChanges = 0;
    std::string m_error;
};

// The program's catalogue; both accessors load it first when it is empty.
cUnitsCatalogue& getUnitsCatalogueObject();
const tUnitNames& getUnitsCatalogue();
eUnitKind getUnitKind(int unitId);
