// The perks catalogue of common/perks.xml: for every perk name (the
// "icon_name" of tower-hierarchy nodes) its icons and three numbers. The
// upgrade buttons show a perk's game icon, the towers its rank icons, the
// tower shop its shop icon. Made once when the game's services start; the
// icons belong to the catalogue, callers draw them and never delete them.
//
// Each child element of the document is one perk: "name" (its first word),
// "chanse", "value", "price" (whole numbers, each required: an element
// without them, or with a name already read, is skipped with a log line; the
// first element of a name wins), and the icon children "icon_game",
// "icon_hero", "icon_shop", "icon_rank", "icon_rank_medium", "icon_rank_big".
//
// A name asked for that the catalogue lacks (a node's misspelt "icon_name") is
// reported once per catalogue, naming the file and the name: its towers would
// lose their rank marks and buttons their icons without a word.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Engine
{
class cXML;
}
class gfxAnimation2;

class cPerks
{
  public:
    static constexpr const char* kPath = "common/perks.xml";

    // Reads common/perks.xml through the resource manager (none: empty).
    cPerks();
    // Reads that document (null: empty); source names it in log lines.
    cPerks(const Engine::cXML* document, const std::string& source);
    cPerks(const cPerks&) = delete;
    cPerks& operator=(const cPerks&) = delete;
    virtual ~cPerks();

    // Null when the name is not in the catalogue or the icon is missing.
    gfxAnimation2* getGameIcon(const char* name) const;
    // index 0 the rank icon, 1 the medium, 2 the big one; null otherwise.
    gfxAnimation2* getRankIcon(const char* name, int index) const;
    gfxAnimation2* getShopIcon(const char* name) const;

    struct sPerk {
        std::unique_ptr<gfxAnimation2> gameIcon;
        std::unique_ptr<gfxAnimation2> heroIcon;
        std::unique_ptr<gfxAnimation2> shopIcon;
        std::unique_ptr<gfxAnimation2> rankIcon;
        std::unique_ptr<gfxAnimation2> rankIconMedium;
        std::unique_ptr<gfxAnimation2> rankIconBig;
        unsigned chance = 0;
        unsigned value = 0;
        unsigned price = 0;
    };
    // Null (logged the first time) when the catalogue has no such perk.
    const sPerk* find(const char* name) const;
    size_t size() const { return m_perks.size(); }
    // Tells catalogues apart, even one made where another was deleted.
    uint64_t getSerial() const { return m_serial; }

  private:
    void read(const Engine::cXML* document, const std::string& source);

    static inline uint64_t s_made = 0;
    const uint64_t m_serial = ++s_made;

    std::map<std::string, sPerk> m_perks;
    // The file named in log lines; empty when no document was read.
    std::string m_source;
    // Asking is const; the names already reported are its only memory.
    mutable std::set<std::string, std::less<>> m_reportedNames;
};
