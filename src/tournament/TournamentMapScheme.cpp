// The battlefield of a tournament (see getTournamentMapScheme in
// TournamentManager.h).
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "tournament/TournamentManager.h"
#include "xml/XML.h"

namespace
{

// The first whitespace-delimited word of a text.
std::string firstWordOf(const std::u16string& text)
{
    // Converts to UTF-8 first, then splits on space, tab, CR and LF. For example, "  tower siege"
    // gives "tower", and all-whitespace text gives an empty string.
    const std::string utf8 = wideToUtf8(text);
    const size_t start = utf8.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    // When no whitespace follows the word, npos minus start stays huge, so substr takes the rest
    // of the text.
    return utf8.substr(start, utf8.find_first_of(" \t\r\n", start) - start);
}

} // namespace

sMapScheme getTournamentMapScheme(int32_t tournamentId)
{
    sMapScheme scheme;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* document = resources != nullptr ? resources->getXML(mapSchemesPath) : nullptr;
    const unsigned count = document != nullptr ? document->getChildCount() : 0;
    Engine::cXML* child = nullptr;
    std::string name;
    // The id is cast to unsigned before the modulo. With 3 children, id 7 picks child 1, and id -1
    // becomes 4294967295 and picks child 0.
    if (count == 0 ||
        !document->getChildAt(static_cast<uint32_t>(tournamentId) % count, child, &name) ||
        child == nullptr) {
        Engine::debugPrintString(std::string("(WW) ") + mapSchemesPath +
                                 ": no battlefield; the tournament battle cannot start");
    } else {
        // The mission name is the chosen child's element name.
        scheme.missionName = name;
        scheme.levelType = firstWordOf(child->getAttribute("level_type"));
    }
    // The document is released whether or not a battlefield was found.
    if (document != nullptr)
        Engine::releaseXml(document);
    return scheme;
}
