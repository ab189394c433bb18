// Private copies of the events' data documents; see EventDocuments.h.
#include "events/EventDocuments.h"

#include "events/EventInfo.h"

#include "Conversions.h"
#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <map>
#include <memory>
#include <set>

namespace
{

// Copies by path, kept until clearEventDocuments. Each copy sits behind a unique_ptr, so a
// reference handed out keeps pointing at the same document as the map grows.
std::map<std::string, std::unique_ptr<Engine::cXML>>& documents()
{
    static std::map<std::string, std::unique_ptr<Engine::cXML>> copies;
    return copies;
}

// A deep copy with the texts of every node (the engine's merge copy keeps the
// target's own text).
void copyNode(const Engine::cXML& source, Engine::cXML& target)
{
    // Copies depth first: each child is added under the same name and then filled, so a node
    // several levels down arrives with its attributes and its own text.
    target.getAttributes() = source.getAttributes();
    target.setValue(source.value());
    for (const auto& [name, child] : source.children())
        copyNode(*child, *target.addChild(name));
}

std::unique_ptr<Engine::cXML> readCopy(const std::string& path)
{
    // The cached document is released right after copying, so the copy does not depend on the
    // cache. Without a resource manager, the file is read into a temporary and copied from there.
    auto copy = std::make_unique<Engine::cXML>();
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance()) {
        Engine::cXML* cached = resources->getXML(path);
        copyNode(*cached, *copy);
        Engine::releaseXml(cached);
    } else {
        const Engine::cXML read(path);
        copyNode(read, *copy);
    }
    return copy;
}

// The out-of-range values already reported, so that a setting read again
// (every event made from it) logs its line once.
std::set<std::string>& reportedValues()
{
    static std::set<std::string> reported;
    return reported;
}

} // namespace

// The first lookup of a path reads and stores it; later lookups return the same copy.
const Engine::cXML& getEventDocument(const std::string& path)
{
    auto& copies = documents();
    auto found = copies.find(path);
    if (found == copies.end())
        found = copies.emplace(path, readCopy(path)).first;
    return *found->second;
}

void clearEventDocuments()
{
    // Every reference handed out before this call points at a destroyed copy. The reported
    // warnings are forgotten too, so they print again for the new files.
    documents().clear();
    reportedValues().clear();
}

int readIntAttribute(const Engine::cXML& element, const char* name, int defaultValue)
{
    int value = defaultValue;
    fromWString(value, element.getAttribute(name));
    return value;
}

int readAmountAttribute(const Engine::cXML& element, const char* name, int defaultValue)
{
    // Read into a long long so that a value past the int range reaches boundedAmount instead of
    // wrapping: "5000000" gives 1000000, and "-7" gives 0.
    long long value = defaultValue;
    fromWString(value, element.getAttribute(name));
    return boundedAmount(value);
}

int readAmountAttribute(const Engine::cXML& element, const char* name, int defaultValue,
                        const std::string& where)
{
    long long value = defaultValue;
    fromWString(value, element.getAttribute(name));
    const int bounded = boundedAmount(value);
    // The key joins place and attribute with a newline. insert answers false on a repeat, so a
    // second read of the same bad setting logs nothing.
    if (bounded != value && reportedValues().insert(where + "\n" + name).second)
        Engine::debugPrintString("(WW) " + where + ": " + name + " " + std::to_string(value) +
                                 " is outside 0.." + std::to_string(kMaxRewardAmount) + "; " +
                                 std::to_string(bounded) + " is used.");
    return bounded;
}

float readFloatAttribute(const Engine::cXML& element, const char* name, float defaultValue)
{
    float value = defaultValue;
    fromWString(value, element.getAttribute(name));
    return value;
}

std::string readWordAttribute(const Engine::cXML& element, const char* name)
{
    // Empty when the attribute is missing.
    std::string word;
    fromWString(word, element.getAttribute(name));
    return word;
}
