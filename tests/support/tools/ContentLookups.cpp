// The content check's machinery (see ContentLookups.h).
#include "support/tools/ContentLookups.h"

#include "support/BuildPaths.h"
#include "support/tools/ShippedContent.h"

#include "events/AchievementNames.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace contenttest
{

namespace
{

// The toasts the notifications pop up by name beside the achievements; the
// game keeps them in its own table (events/Notification.cpp).
const char* const kToastNames[] = {"START_EFECTIVE_DEFENSE_ACTION",
                                   "NOTIFICATION_START_BONUS_ACTION",
                                   "NOTIFICATION_BUY_STARS",
                                   "NOTIFICATION_BUY_COINS",
                                   "NOTIFICATION_START_BEGINNERS_PACK",
                                   "NOTIFICATION_BUY_BEGINNERS_PACK",
                                   "NOTIFICATION_RECIEVE_X_STARS",
                                   "NOTIFICATION_RECIEVE_X_COINS",
                                   "NOTIFICATION_START_GOLD_MINE_ACTION"};

// The languages' string tables the game reads its message keys from.
const char* const kStringTables[] = {"sys/strings.xml", "lang/ru/sys/strings.xml"};

bool endsWith(const std::string& text, const std::string& end)
{
    // An end longer than text returns false before the subtraction, so the offset cannot wrap.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The game's resource names ignore case and take either slash.
std::string resourceName(std::string name)
{
    // "Sys\\Strings.XML" becomes "sys/strings.xml"; the cast through unsigned char keeps tolower
    // defined for bytes above 127.
    for (char& c : name)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string stemOf(const std::string& value)
{
    // Drops the folders, then the last extension: "sounds\\click.wav" gives "click" and "a.b.ogg"
    // gives "a.b". With no slash, npos + 1 wraps to 0 and the whole name is kept; with no dot, the
    // substr keeps everything.
    std::string name = value.substr(value.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

std::string firstWord(const std::string& text)
{
    // The text up to the first space, or the whole text when it has none.
    return text.substr(0, text.find(' '));
}

std::vector<std::string> words(const std::string& text)
{
    // Splits on any run of whitespace; an empty or blank text gives no words.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Whether an element answers a path's step.
bool answersStep(const XmlNode& node, const std::string& step)
{
    // A step is an element name or "*", optionally followed by one "[attribute=value]" filter:
    // "sound[type=music]" matches sound elements whose type is exactly "music".
    const size_t open = step.find('[');
    const std::string name = step.substr(0, open);
    if (name != "*" && node.name != name)
        return false;
    if (open == std::string::npos)
        return true;
    const size_t equals = step.find('=', open);
    const size_t close = step.find(']', open);
    // A filter without '=' or ']', or with ']' before '=', as in "[type]", matches no element.
    if (equals == std::string::npos || close == std::string::npos || close < equals)
        return false;
    const auto value = node.attributes.find(step.substr(open + 1, equals - open - 1));
    return value != node.attributes.end() &&
           value->second == step.substr(equals + 1, close - equals - 1);
}

void collectFrom(const XmlNode& node, const XmlNode* parent, const std::string& file,
                 const std::regex& elements, const std::regex& attributes, std::vector<sNamed>& out)
{
    // Element and attribute names must both match their patterns in full. The walk still goes into
    // every child, so a match nested under an element that does not match is found too. Each hit
    // keeps pointers to its node and its parent inside the loaded document.
    if (std::regex_match(node.name, elements))
        for (const auto& [name, value] : node.attributes)
            if (std::regex_match(name, attributes))
                out.push_back({file, &node, parent, name, value});
    for (const auto& child : node.children)
        collectFrom(*child, &node, file, elements, attributes, out);
}

// The names of a value the rule checks: none for an empty value that names
// nothing on purpose or for a value the game never looks up.
std::vector<std::string> namesOf(const sReference& reference, const std::string& value)
{
    // An empty value is skipped only when the rule allows it; otherwise it is checked as the name
    // "".
    if ((reference.emptyIsNone && value.empty()) ||
        (reference.except != nullptr && value == reference.except))
        return {};
    // A list value names several things separated by whitespace; a stem rule compares only the
    // file name, without folders and extension.
    if (reference.list)
        return words(value);
    return {reference.stem ? stemOf(value) : value};
}

std::string describe(const sNamed& name)
{
    // Reads like "menu.xml: <button sound=\"click\">".
    return name.file + ": <" + name.element->name + " " + name.attribute + "=\"" + name.value +
           "\">";
}

std::string describe(const sReference& reference)
{
    return std::string(reference.files) + " <" + reference.elements + " " + reference.attributes +
           ">";
}

} // namespace

std::vector<const XmlNode*> below(const XmlNode& root, const std::string& path)
{
    std::vector<const XmlNode*> nodes{&root};
    std::stringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/')) {
        if (step.empty())
            continue;
        std::vector<const XmlNode*> next;
        for (const XmlNode* node : nodes)
            for (const auto& child : node->children)
                if (answersStep(*child, step))
                    next.push_back(child.get());
        nodes = std::move(next);
    }
    return nodes;
}

cShippedLayouts::cShippedLayouts()
{
    for (const std::string& file : listFiles(shippedDataDir())) {
        // Skips everything under lang/ and the main string table. m_files and m_documents grow
        // together, so index i pairs a path with its parsed document.
        if (!endsWith(file, ".xml") || file.rfind("lang/", 0) == 0 || file == "sys/strings.xml")
            continue;
        m_files.push_back(file);
        m_documents.push_back(loadShipped(file));
    }
}

std::vector<sNamed> cShippedLayouts::collect(const sReference& reference) const
{
    // Each pattern must match in full, first against the file's relative path and then against
    // element and attribute names; hits come in file listing order.
    const std::regex paths(reference.files);
    const std::regex elements(reference.elements);
    const std::regex attributes(reference.attributes);
    std::vector<sNamed> named;
    for (size_t i = 0; i < m_files.size(); ++i)
        if (std::regex_match(m_files[i], paths))
            collectFrom(*m_documents[i], nullptr, m_files[i], elements, attributes, named);
    return named;
}

const XmlNode* cShippedLayouts::document(const std::string& file) const
{
    // Exact match on the relative path; a skipped or unknown file gives null.
    const auto at = std::find(m_files.begin(), m_files.end(), file);
    return at != m_files.end() ? m_documents[static_cast<size_t>(at - m_files.begin())].get()
                               : nullptr;
}

cNameTables::cNameTables()
{
    const std::filesystem::path data = shippedDataDir();
    for (const std::string& file : listFiles(data / "particles"))
        if (endsWith(file, ".effect"))
            m_effects.insert(file.substr(0, file.size() - 7));
    const auto sounds = loadShipped("sounds/soundmanager.xml");
    // Takes the name attribute of each direct child of the root's <sounds> elements; children
    // without one are ignored.
    for (const XmlNode* sound : below(*sounds, "sounds/*"))
        if (sound->attributes.count("name"))
            m_sounds.insert(sound->attributes.at("name"));
    const auto worlds = loadShipped("missionselector/world_types.xml");
    for (const XmlNode* world : below(*worlds, "*"))
        if (world->attributes.count("effects_postfix"))
            m_postfixes.insert(world->attributes.at("effects_postfix"));

    // A mission is played from its level file.
    const auto missions = loadShipped("game/briefing/mission_descriptions.xml");
    // A mission counts only when game/worlds holds a level file of the same name.
    for (const XmlNode* mission : below(*missions, "missions/*"))
        if (std::filesystem::is_regular_file(data / "game/worlds" / (mission->name + ".xml")))
            m_missions.insert(mission->name);

    // A key either language lacks shows as the key itself there.
    std::map<std::string, size_t> tables;
    // The set counts each table's keys once, so a key listed twice in one table still adds 1. Only
    // keys whose count equals the number of tables, which means both languages have them, become
    // known.
    for (const char* file : kStringTables) {
        const auto strings = loadShipped(file);
        std::set<std::string> keys;
        for (const auto& entry : strings->children)
            if (const XmlNode* text = entry->child("text"))
                keys.insert(text->text);
        for (const std::string& key : keys)
            ++tables[key];
    }
    for (const auto& [key, count] : tables)
        if (count == std::size(kStringTables))
            m_textKeys.insert(key);

    // The game knows its achievements by its own table; each needs its
    // settings beside.
    const auto settings = loadShipped(achievementsFile);
    // An achievement is known only when the settings file has a child element of the same name.
    for (const auto& [id, name] : getAchievementNames())
        if (settings->child(name) != nullptr)
            m_achievements.insert(name);
    m_popups = m_achievements;
    m_popups.insert(std::begin(kToastNames), std::end(kToastNames));

#if defined(ZD_HAVE_TOOLS)
    // Without ZD_HAVE_TOOLS, m_built stays empty and no sprites are loaded, so builtFile is always
    // false and picture matches nothing.
    m_built = zdtest::builtDataDir();
    const auto list = parseXml(readBytes(m_built / "textures.xml"));
    for (const auto& entry : list->children)
        if (entry->attributes.count("name"))
            m_sprites.insert(resourceName(entry->attributes.at("name")));
#endif
}

bool cNameTables::builtFile(const std::string& name) const
{
    // The name is folded the way the game folds it, and is then looked for as a regular file under
    // the built data directory.
    return !m_built.empty() && !name.empty() &&
           std::filesystem::is_regular_file(m_built / resourceName(name));
}

bool cNameTables::picture(const std::string& name) const
{
    // A picture passes as a sprite listed in textures.xml or as a file in the built data.
    return m_sprites.count(resourceName(name)) != 0 || builtFile(name);
}

bool cNameTables::named(const std::set<std::string>& table, const std::string& name) const
{
    // Otherwise the name must exist for every world: with the postfixes "snow" and "sand", "tree"
    // passes only when both "tree_snow" and "tree_sand" are in the table. An empty postfix is
    // waived, and with no postfixes only the exact name passes.
    if (table.count(name) != 0)
        return true;
    return !m_postfixes.empty() &&
           std::all_of(m_postfixes.begin(), m_postfixes.end(), [&](const std::string& postfix) {
               return postfix.empty() || table.count(name + "_" + postfix) != 0;
           });
}

const std::set<std::string>& cNameTables::elementKeys(const sReference& reference) const
{
    // File, path and key attribute, joined by newlines, form the cache key, so rules that agree on
    // all three share one set of keys, built once.
    const std::string id = std::string(reference.inFile) + "\n" + reference.underPath + "\n" +
                           (reference.keyAttribute != nullptr ? reference.keyAttribute : "");
    const auto cached = m_elementKeys.find(id);
    if (cached != m_elementKeys.end())
        return cached->second;
    std::set<std::string> keys;
    const auto document = loadShipped(reference.inFile);
    for (const XmlNode* parent : below(*document, reference.underPath)) {
        // Without a key attribute, the keys are the child names of each element the path reaches;
        // with one, they are that attribute on the reached elements themselves.
        if (reference.keyAttribute == nullptr) {
            for (const auto& child : parent->children)
                keys.insert(child->name);
            continue;
        }
        // The readers of such keys take their first word.
        const auto key = parent->attributes.find(reference.keyAttribute);
        if (key != parent->attributes.end())
            keys.insert(firstWord(key->second));
    }
    return m_elementKeys.emplace(id, std::move(keys)).first->second;
}

// "file|a/b" below the root of that file ("file|" the root itself), or "a/b"
// below the root of the naming file; either slash parts the path, and the
// first element of a name is taken, as the XML reader takes them.
bool cNameTables::copySource(const std::string& value, const sNamed& context) const
{
    // "menu.xml|dialogs/ok" looks up dialogs and then ok from the root of menu.xml, while
    // "dialogs\\ok" does the same in the naming file. A file that fails to load counts as not
    // found.
    const size_t bar = value.find('|');
    std::unique_ptr<XmlNode> other;
    const XmlNode* node = nullptr;
    try {
        other = loadShipped(bar == std::string::npos ? context.file : value.substr(0, bar));
        node = other.get();
    } catch (const std::exception&) {
        return false;
    }
    std::string path = bar == std::string::npos ? value : value.substr(bar + 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::stringstream steps(path);
    // A missing child turns node into null, which ends the loop and makes the result false.
    for (std::string step; node != nullptr && std::getline(steps, step, '/');)
        if (!step.empty())
            node = node->child(step);
    return node != nullptr;
}

bool cNameTables::resolves(const sReference& reference, const std::string& name,
                           const sNamed& context) const
{
    switch (reference.kind) {
    case eNames::File:
        return builtFile(name);
    case eNames::Picture:
        return picture(name);
    case eNames::Effect:
        return named(m_effects, name);
    case eNames::Sound:
        return named(m_sounds, name);
    case eNames::Element:
        // With worldVariants, a key also passes when each world postfix has its own variant of it.
        return reference.worldVariants ? named(elementKeys(reference), name)
                                       : elementKeys(reference).count(name) != 0;
    case eNames::Mission:
        return m_missions.count(name) != 0;
    case eNames::TextKey:
        return m_textKeys.count(name) != 0;
    case eNames::Achievement:
        return m_achievements.count(name) != 0;
    case eNames::Popup:
        return m_popups.count(name) != 0;
    case eNames::Sibling:
        // A sibling is matched by its tag attribute, or by its element name when it has no tag.
        // The naming element is excluded so it cannot satisfy itself, and a root element has no
        // siblings.
        return context.parent != nullptr &&
               std::any_of(context.parent->children.begin(), context.parent->children.end(),
                           [&](const auto& child) {
                               const auto tag = child->attributes.find("tag");
                               const std::string& widget =
                                   tag != child->attributes.end() ? tag->second : child->name;
                               return child.get() != context.element && widget == name;
                           });
    case eNames::CopySource:
        return copySource(name, context);
    }
    // Reached only for a kind outside the listed cases.
    return false;
}

bool needsBuiltData(eNames kind)
{
    return kind == eNames::File || kind == eNames::Picture;
}

bool resolves(const cNameTables& tables, const sReference& reference, const sNamed& named)
{
    // Every name must resolve, so "a b" fails when b alone is unknown. An excepted value, or an
    // empty one that is allowed, gives no names and passes, because all_of holds on an empty
    // range.
    const std::vector<std::string> names = namesOf(reference, named.value);
    // A list that lists nothing names nothing, which is never meant.
    if (reference.list && names.empty())
        return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return tables.resolves(reference, name, named);
    });
}

std::string unresolvedNames(const cNameTables& tables, const cShippedLayouts& layouts,
                            std::span<const sReference> references)
{
    std::string report;
    for (const sReference& reference : references) {
        // A rule that needs built data is skipped entirely without it, including its atLeast
        // count.
        if (needsBuiltData(reference.kind) && !tables.haveBuiltData())
            continue;
        const std::vector<sNamed> named = layouts.collect(reference);
        size_t checked = 0;
        for (const sNamed& name : named) {
            // Values that name nothing on purpose are neither counted nor checked. An empty list
            // value is counted and then reported, because resolves rejects it.
            if (namesOf(reference, name.value).empty() && !reference.list)
                continue;
            ++checked;
            if (!resolves(tables, reference, name))
                report += describe(name) + " names nothing\n";
        }
        // atLeast catches a pattern that quietly matches too little: a rule expecting 5 names that
        // finds 3 reports "finds 3 names, fewer than 5".
        if (checked < reference.atLeast)
            report += describe(reference) + " finds " + std::to_string(checked) +
                      " names, fewer than " + std::to_string(reference.atLeast) + "\n";
    }
    return report;
}

// Doubles the character just before the extension of the last name: "ui/ok.png" becomes
// "ui/okk.png", "a b" becomes "a bb" and "a.b/c" becomes "a.b/cc", while a value ending in a
// separator, such as "dir/", gets "x" added.
std::string misspelt(const std::string& value)
{
    // The last name of the value: after its last space, folder or bar.
    const size_t start =
        value.find_last_of(" /\\|") == std::string::npos ? 0 : value.find_last_of(" /\\|") + 1;
    size_t end = value.rfind('.');
    if (end == std::string::npos || end <= start)
        end = value.size();
    if (end == start)
        return value + "x";
    std::string slip = value;
    slip.insert(end, 1, value[end - 1]);
    return slip;
}

std::string misspeltNamesThatPass(const cNameTables& tables, const cShippedLayouts& layouts,
                                  std::span<const sReference> references)
{
    std::string report;
    for (const sReference& reference : references) {
        if (needsBuiltData(reference.kind) && !tables.haveBuiltData())
            continue;
        const std::vector<sNamed> named = layouts.collect(reference);
        // The first value that names something and resolves serves as a known-good sample for this
        // rule.
        const auto first = std::find_if(named.begin(), named.end(), [&](const sNamed& name) {
            return !namesOf(reference, name.value).empty() && resolves(tables, reference, name);
        });
        // Every value failed or named nothing, so this rule cannot be tested for loose matching.
        if (first == named.end()) {
            report += describe(reference) + " has no name that leads somewhere\n";
            continue;
        }
        sNamed slip = *first;
        slip.value = misspelt(first->value);
        // If a one-letter slip still resolves, the rule accepts wrong names, and the slipped value
        // is reported.
        if (resolves(tables, reference, slip))
            report += describe(slip) + " passes, misspelt from \"" + first->value + "\"\n";
    }
    return report;
}

} // namespace contenttest
