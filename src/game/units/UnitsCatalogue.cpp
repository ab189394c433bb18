#include "game/units/UnitsCatalogue.h"

#include "Conversions.h"
#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "system/ValueLists.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

bool hasAttribute(const Engine::cXML& node, const char* name)
{
    return node.getAttributes().count(name) != 0;
}

const char* const kAnimationNames[] = {"idle", "attack", "death"};

} // namespace

bool cUnitsCatalogue::fail(const std::string& fileName, const std::string& unit,
                           const std::string& why)
{
    m_error = "(EE) " + fileName + ": unit '" + unit + "' " + why;
    Engine::debugPrintString(m_error);
    m_names.clear();
    m_kinds.fill(kUnitSoldier);
    return false;
}

// Why the unit cannot walk, shoot or be drawn; empty when it can. A carrier's
// troops are checked apart, once the other units are known.
std::string cUnitsCatalogue::faultOf(const Engine::cXML& unit)
{
    float speed = 0.0f;
    fromWString(speed, unit.getAttribute("speed"));
    if (!(speed > 0.0f) || !std::isfinite(speed))
        return "needs a speed above 0";
    unsigned shootPeriod = 1;
    fromWString(shootPeriod, unit.getAttribute("shoot_period"));
    if (shootPeriod == 0)
        return "has shoot_period 0";
    std::vector<float> scores;
    parseFloatVector(scores, unit.getAttribute("scores"));
    if (scores.size() < size_t(kBossValueCount))
        return "lists fewer than " + std::to_string(kBossValueCount) + " scores";
    Engine::cXML* base = nullptr;
    if (!unit.getChild("base", base))
        return "has no base animations";
    for (const char* animation : kAnimationNames) {
        Engine::cXML* child = nullptr;
        if (!base->getChild(animation, child))
            return std::string("has no '") + animation + "' animation";
    }
    return {};
}

bool cUnitsCatalogue::load(const Engine::cXML& root, const std::string& fileName)
{
    clear();
    m_document = &root;
    ++m_documentChanges;
    // A bad unit is left out; the battles that do without it still run.
    const auto leaveOut = [&](const std::string& name, const std::string& why) {
        Engine::debugPrintString("(WW) " + fileName + ": unit '" + name + "' " + why +
                                 "; it is left out.");
    };

    // First the names, so that a troop carrier can name a unit listed after it.
    std::map<std::string, eUnitKind> kinds;
    const unsigned count = root.getChildCount();
    for (unsigned i = 0; i < count; ++i) {
        Engine::cXML* unit = nullptr;
        std::string name;
        if (!root.getChildAt(i, unit, &name) || !hasAttribute(*unit, "internal_id"))
            continue;
        int id = -1;
        fromWString(id, unit->getAttribute("internal_id"));
        // Ids past the table's last are no units of this game.
        if (id >= kUnitIdCount) {
            leaveOut(name, "has an internal_id past 8, which no unit of this game has");
            continue;
        }
        if (!isValidUnitId(id)) {
            leaveOut(name, "has an internal_id outside 0 to 8");
            continue;
        }
        int kind = -1;
        fromWString(kind, unit->getAttribute("kind"));
        if (kind < 0 || kind > 127) {
            leaveOut(name, "has no kind");
            continue;
        }
        if (m_names.count(name) != 0)
            continue;
        const Engine::cXML* element = nullptr;
        root.getChild(name, element);
        // A name met twice keeps its first element.
        if (element != unit)
            continue;
        if (const std::string fault = faultOf(*unit); !fault.empty()) {
            leaveOut(name, fault);
            continue;
        }
        m_names.emplace(name, id);
        kinds.emplace(name, eUnitKind(kind));
    }

    // A carrier of a unit that is not there goes too, and so may a carrier of
    // that carrier.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = m_names.begin(); it != m_names.end();) {
            Engine::cXML* unit = nullptr;
            Engine::cXML* carrier = nullptr;
            std::string why;
            if (root.getChild(it->first, unit) && unit->getChild("troop_carrier", carrier)) {
                int troops = 0;
                fromWString(troops, carrier->getAttribute("count"));
                std::string contained;
                fromWString(contained, carrier->getAttribute("contain_id"));
                if (troops < 0)
                    why = "carries a negative count of troops";
                else if (troops != 0 && m_names.count(contained) == 0)
                    why = "carries the unknown unit '" + contained + "'";
            }
            if (why.empty()) {
                ++it;
                continue;
            }
            leaveOut(it->first, why);
            it = m_names.erase(it);
            changed = true;
        }
    }
    if (m_names.empty())
        return fail(fileName, "", "missing: the file lists no usable unit");
    // Every id takes the kind of its first name.
    for (auto it = m_names.rbegin(); it != m_names.rend(); ++it)
        m_kinds[size_t(it->second)] = kinds[it->first];
    return true;
}

bool cUnitsCatalogue::loadFile()
{
    auto* resources = Engine::iResourceManager::instance();
    // Without a resource manager (tools, tests) there is nothing to read
    // again: a catalogue already loaded stays.
    if (resources == nullptr)
        return isLoaded();
    Engine::cXML* document = resources->getXML(kPath);
    if (!load(*document, kPath)) {
        Engine::releaseXml(document);
        m_document = nullptr;
        ++m_documentChanges;
        return false;
    }
    m_ownsDocument = true;
    return true;
}

void cUnitsCatalogue::releaseDocument()
{
    // A document handed to load() belongs to its caller and stays.
    if (!m_ownsDocument)
        return;
    auto* document = const_cast<Engine::cXML*>(m_document);
    Engine::releaseXml(document);
    m_document = nullptr;
    m_ownsDocument = false;
    ++m_documentChanges;
}

void cUnitsCatalogue::clear()
{
    releaseDocument();
    m_document = nullptr;
    ++m_documentChanges;
    m_names.clear();
    m_kinds.fill(kUnitSoldier);
    m_error.clear();
}

eUnitKind cUnitsCatalogue::getKind(int unitId) const
{
    // An id outside the table is never an enemy.
    if (!isValidUnitId(unitId))
        return kUnitNone;
    return m_kinds[size_t(unitId)];
}

const Engine::cXML* cUnitsCatalogue::findUnitElement(int unitId) const
{
    if (m_document == nullptr)
        return nullptr;
    for (const auto& [name, id] : m_names) {
        Engine::cXML* unit = nullptr;
        if (id == unitId && m_document->getChild(name, unit))
            return unit;
    }
    return nullptr;
}

cUnitsCatalogue& getUnitsCatalogueObject()
{
    static cUnitsCatalogue catalogue;
    return catalogue;
}

const tUnitNames& getUnitsCatalogue()
{
    auto& catalogue = getUnitsCatalogueObject();
    if (!catalogue.isLoaded())
        catalogue.loadFile();
    return catalogue.getNames();
}

eUnitKind getUnitKind(int unitId)
{
    auto& catalogue = getUnitsCatalogueObject();
    if (!catalogue.isLoaded())
        catalogue.loadFile();
    return catalogue.getKind(unitId);
}
