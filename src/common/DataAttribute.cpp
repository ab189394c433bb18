/*
 * Reads an attribute's text and, when that text is empty while a child element named by the key
 * exists, prints one warning for each file and key pair.
 */
#include "common/DataAttribute.h"

#include "Platform.h"

#include <set>
#include <utility>

namespace
{

std::set<std::pair<std::string, std::string>>& reported()
{
    static std::set<std::pair<std::string, std::string>> lines;
    return lines;
}

} // namespace

const std::u16string& dataAttribute(const Engine::cXML& element, const char* key, const char* file)
{
    const std::u16string& text = element.getAttribute(key);
    // emplace is tried last, so a pair is recorded only when a warning is due; its second member
    // is false for a pair already warned about, which keeps the warning to one.
    if (text.empty() && element.countChildren(key) != 0 && reported().emplace(file, key).second)
        Engine::debugPrintString(std::string("(WW) ") + file + ": \"" + key +
                                 "\" is written as a child element; it is read as an attribute "
                                 "and is ignored.");
    return text;
}

void clearDataAttributeReports()
{
    reported().clear();
}
