// Reading the perks catalogue (see Perks.h).
#include "game/Perks.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/gfxAnimation2.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace
{

// A required whole number: false when absent, negative or not a number.
bool readCount(const Engine::cXML& element, const char* name, unsigned& out)
{
    // A '-' anywhere fails the number, because strtoul would otherwise accept "-1" and wrap it to
    // a huge unsigned value.
    const std::string text = wideToUtf8(element.getAttribute(name));
    if (text.empty() || text.find('-') != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // Only text with no leading digits fails here; trailing text is ignored, so "12abc" reads as
    // 12. A value that strtoul reports as out of range through errno fails, and so does one above
    // 0xFFFFFFFF.
    if (end == text.c_str() || errno != 0 || value > 0xFFFFFFFFul)
        return false;
    out = static_cast<unsigned>(value);
    return true;
}

// Each icon is built from its own child element; an absent child leaves that icon null, and the
// getters pass this null on to their callers.
std::unique_ptr<gfxAnimation2> icon(const Engine::cXML& element, const char* name)
{
    const Engine::cXML* child = nullptr;
    if (!element.getChild(name, child) || child == nullptr)
        return nullptr;
    return std::make_unique<gfxAnimation2>(child);
}

} // namespace

cPerks::cPerks()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // With no resource manager the document is null, so read leaves the catalogue empty.
    Engine::cXML* document = resources != nullptr ? resources->getXML(kPath) : nullptr;
    read(document, kPath);
    Engine::releaseXml(document);
}

cPerks::cPerks(const Engine::cXML* document, const std::string& source)
{
    read(document, source);
}

cPerks::~cPerks() = default;

void cPerks::read(const Engine::cXML* document, const std::string& source)
{
    // The perks are gathered in a local map and moved in only at the end, so a read replaces the
    // whole catalogue at once.
    std::map<std::string, sPerk> perks;
    if (document == nullptr) {
        m_perks.clear();
        return;
    }
    // m_source is set only when a document exists, so an empty catalogue made from null never logs
    // misses in find.
    m_source = source;
    for (auto it = document->childrenBegin(); it != document->children().end(); ++it) {
        const Engine::cXML& element = *it->second;
        std::string name = wideToUtf8(element.getAttribute("name"));
        // Only the first word counts: "fire rate" becomes "fire". A name that starts with a blank
        // becomes empty and is skipped.
        name = name.substr(0, name.find(' '));
        if (name.empty()) {
            Engine::debugPrintString("(WW) " + source + ": a perk without a name is skipped");
            continue;
        }
        if (perks.count(name) != 0) {
            Engine::debugPrintString("(WW) " + source + ": perk \"" + name +
                                     "\" appears again; the first one holds");
            continue;
        }
        sPerk perk;
        // A perk missing any of the three numbers is dropped whole; icons alone never make a perk.
        if (!readCount(element, "chanse", perk.chance) ||
            !readCount(element, "value", perk.value) || !readCount(element, "price", perk.price)) {
            Engine::debugPrintString(
                "(WW) " + source + ": perk \"" + name +
                "\" lacks a whole \"chanse\", \"value\" or \"price\"; skipped");
            continue;
        }
        perk.gameIcon = icon(element, "icon_game");
        perk.heroIcon = icon(element, "icon_hero");
        perk.shopIcon = icon(element, "icon_shop");
        perk.rankIcon = icon(element, "icon_rank");
        perk.rankIconMedium = icon(element, "icon_rank_medium");
        perk.rankIconBig = icon(element, "icon_rank_big");
        perks.emplace(name, std::move(perk));
    }
    m_perks = std::move(perks);
}

const cPerks::sPerk* cPerks::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // A miss is looked up in m_reportedNames through a string_view, using the transparent
    // comparator, so no string is built until the name is first reported.
    const auto it = m_perks.find(name);
    if (it != m_perks.end())
        return &it->second;
    // An empty name asks for no perk; a missing file the loader has told of.
    if (*name != '\0' && !m_source.empty() &&
        m_reportedNames.find(std::string_view(name)) == m_reportedNames.end()) {
        m_reportedNames.emplace(name);
        Engine::debugPrintString("(WW) " + m_source + " has no perk \"" + name +
                                 "\": the towers and buttons of that icon_name show no icon.");
    }
    return nullptr;
}

gfxAnimation2* cPerks::getGameIcon(const char* name) const
{
    const sPerk* perk = find(name);
    return perk != nullptr ? perk->gameIcon.get() : nullptr;
}

gfxAnimation2* cPerks::getRankIcon(const char* name, int index) const
{
    const sPerk* perk = find(name);
    if (perk == nullptr)
        return nullptr;
    // Any index other than 0, 1 or 2 returns null, even for a known perk.
    switch (index) {
    case 0:
        return perk->rankIcon.get();
    case 1:
        return perk->rankIconMedium.get();
    case 2:
        return perk->rankIconBig.get();
    default:
        return nullptr;
    }
}

gfxAnimation2* cPerks::getShopIcon(const char* name) const
{
    const sPerk* perk = find(name);
    return perk != nullptr ? perk->shopIcon.get() : nullptr;
}
