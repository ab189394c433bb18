// Reading the tower upgrade trees and answering the per-node queries.
#include "game/towers/TowersHierarchy.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "common/DataNumbers.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{

// Parses the attribute into the array; a value the array cannot hold is a
// fault of the file, named with the node and the attribute.
template <typename T, size_t N>
void parseInto(cArray<T, N>& array, const Engine::cXML& element, const char* attribute,
               const std::string& node, std::string& error)
{
    // Only the first fault is kept: once `error` holds a message, later parse failures leave it
    // unchanged.
    if (!array.parse(element.getAttribute(attribute)) && error.empty())
        error = "node \"" + node + "\": \"" + attribute + "\" holds a value out of range";
}

// How many whole numbers an attribute gives, read the way cArray::parse reads
// them (each followed by one separator), at most limit. A value that is not a
// number makes the whole list count as none: "4 6 x" is a broken list, not a
// list of two prices.
int countValues(const std::u16string& text, int limit)
{
    // Characters outside ASCII become '?', which strtoll rejects, so a list holding one counts as
    // none.
    std::string narrow;
    for (const char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    const char* at = narrow.c_str();
    int count = 0;
    while (count < limit) {
        char* end = nullptr;
        // Trace of "4 6 x": 4 is read, one character is skipped, 6 is read, then "x" is not a
        // number and is not the end, so the result is 0. "4 6" gives 2, and "4 6 " also gives 2
        // because only blanks remain. Any single character after a number is taken as the
        // separator, and an empty text gives 0.
        std::strtoll(at, &end, 10);
        if (end == at) {
            while (*at == ' ' || *at == '\t')
                ++at;
            return *at == '\0' ? count : 0;
        }
        ++count;
        at = end;
        if (*at == '\0')
            break;
        ++at;
    }
    // Reached when the limit is hit, so values after the third are not looked at.
    return count;
}

int clampRow(int subLevel)
{
    // Keeps the row inside the three rows of m_hitCoefficients. For example, -1 reads row 0 and 5
    // reads row 2.
    return std::clamp(subLevel, 0, cNode::kMaxSubLevels - 1);
}

} // namespace

cNode::cNode(const Engine::cXML& element, cNode* parent, int depth, float sellCoefficient,
             float repairCoefficient, std::string& error)
    : m_parent(parent), m_depth(depth)
{
    m_name = wideToUtf8(element.getAttribute("tower_name"));
    m_iconName = wideToUtf8(element.getAttribute("icon_name"));
    // Prices are checked after parsing, so a value that parses but lies outside 0 to
    // datanum::kMaxPrice is still a fault.
    parseInto(m_price, element, "price", m_name, error);
    for (const int price : m_price.values()) {
        if ((price < 0 || price > datanum::kMaxPrice) && error.empty())
            error = "node \"" + m_name + "\": \"price\" " + std::to_string(price) +
                    " is not 0 to " + std::to_string(datanum::kMaxPrice);
    }
    // Zeroed before parsing, so the shop prices hold a known value whatever the attribute gives.
    m_shopPrice.fill(0);
    parseInto(m_shopPrice, element, "price_shop", m_name, error);
    // The count is taken separately from the parse, so the shop can tell a short list from one
    // that gives every sub-level.
    m_shopPriceCount = countValues(element.getAttribute("price_shop"), kMaxSubLevels);

    const std::u16string& subLevels = element.getAttribute("sub_levels");
    // With no "sub_levels" the node has all three sub-levels. "2" gives a last sub-level of 1. An
    // out-of-range value is recorded as a fault and falls back to 3.
    int count = kMaxSubLevels;
    if (!subLevels.empty()) {
        fromWString(count, subLevels);
        if (count < 1 || count > kMaxSubLevels) {
            if (error.empty())
                error = "node \"" + m_name + "\": \"sub_levels\" " + std::to_string(count) +
                        " is not 1 to " + std::to_string(kMaxSubLevels);
            count = kMaxSubLevels;
        }
    }
    m_lastSubLevel = count - 1;

    // Each node's sell and repair prices come from its running total, times the coefficient. For a
    // root priced "100 50 50" with a sell coefficient of 0.5, sub-level 1 totals 150 and sells for
    // datanum::toInt(75.0).
    for (int s = 0; s < kMaxSubLevels; ++s) {
        const int total = getTotalPrice(s);
        m_sellPrice[s] = datanum::toInt(static_cast<float>(total) * sellCoefficient);
        m_repairPrice[s] = datanum::toInt(static_cast<float>(total) * repairCoefficient);
    }
    readValues(element, error);

    // Branches are read after everything of their parent: their totals
    // include the parent's prices.
    if (depth >= kMaxDepth && element.getChildCount() > 0) {
        if (error.empty())
            error = "node \"" + m_name + "\" lies deeper than " + std::to_string(kMaxDepth) +
                    " upgrades";
        return;
    }
    unsigned index = 0;
    for (auto it = element.childrenBegin(); it != element.children().end(); ++it, ++index) {
        // Here extra branches are only logged and skipped; they do not set `error`.
        if (index >= kMaxChildren) {
            // Only two branches can be shown and bought; the rest of the tree
            // stays usable.
            Engine::debugPrintString(std::string("(WW) ") + cTowersHierarchy::kPath + ": node \"" +
                                     m_name + "\" has more than " + std::to_string(kMaxChildren) +
                                     " upgrade branches; the others are ignored.");
            break;
        }
        // Each child shares the same `error` string, so the first fault anywhere in the tree is
        // the one reported.
        m_children[index] = std::make_unique<cNode>(*it->second, this, depth + 1, sellCoefficient,
                                                    repairCoefficient, error);
    }
}

cNode::~cNode() = default;

void cNode::readValues(const Engine::cXML& element, std::string& error)
{
    parseInto(m_experience, element, "experience", m_name, error);
    parseInto(m_attackSpeed, element, "attack_speed", m_name, error);
    parseInto(m_attackRadius, element, "attack_radius", m_name, error);
    parseInto(m_health, element, "health", m_name, error);

    // Defaults of 1.0 mean no change. With every slow attribute absent, getSlow gives factor 1 for
    // every unit, because the unit multipliers are also 1.
    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnits.fill(1.0f);
    m_critFactor.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);
    parseInto(m_slow, element, "slow", m_name, error);
    parseInto(m_slowTime, element, "slow_time", m_name, error);
    parseInto(m_slowProbability, element, "slow_probability", m_name, error);
    parseInto(m_slowUnits, element, "slow_unit_id", m_name, error);

    // A row not given is all 1.0: a node never inherits its parent's rows.
    m_hitCoefficients.assign(kMaxSubLevels, cArray<float, 9>());
    for (int s = 0; s < kMaxSubLevels; ++s) {
        cArray<float, 9> row;
        row.fill(1.0f);
        parseInto(row, element, ("hit_coefficient_" + std::to_string(s)).c_str(), m_name, error);
        m_hitCoefficients[static_cast<size_t>(s)] = row;

        cArray<float, 9> explosion;
        explosion.fill(1.0f);
        parseInto(explosion, element, ("explosion_coefficient_" + std::to_string(s)).c_str(),
                  m_name, error);
        // Row s of the explosion coefficients is stored flat at 9 × s + k. For example, sub-level
        // 2 and unit 4 land at entry 22.
        for (int k = 0; k < kUnitIds; ++k)
            m_explosionCoefficients[s * kUnitIds + k] = explosion[k];
    }

    parseInto(m_dotDamage, element, "dot_dmg", m_name, error);
    parseInto(m_dotTime, element, "dot_time", m_name, error);
    parseInto(m_explodeDamage, element, "explode_damage", m_name, error);
    parseInto(m_explodeChance, element, "explode_chance", m_name, error);
    parseInto(m_explodeOnDistance, element, "explode_on_distance", m_name, error);
    parseInto(m_explodeUnits, element, "explode_chance_unit_id", m_name, error);
    parseInto(m_antitankChance, element, "antitank_chance", m_name, error);
    parseInto(m_antitankUnits, element, "antitank_chance_unit_id", m_name, error);
    parseInto(m_wireChance, element, "wire_chance", m_name, error);
    parseInto(m_wireUnits, element, "wire_chance_unit_id", m_name, error);
    parseInto(m_killChance, element, "kill_chance", m_name, error);
    parseInto(m_critChance, element, "crit_chance", m_name, error);
    parseInto(m_critFactor, element, "crit_koef", m_name, error);
    parseInto(m_planes, element, "planes", m_name, error);
}

cNode* cNode::getChild(int index) const
{
    return index >= 0 && index < kMaxChildren ? m_children[index].get() : nullptr;
}

// Sums this node's prices up to the sub-level, then adds the parent's full total, recursing up to
// the root. A negative sub-level counts price 0. Example: root "100 50 50" with last sub-level 2,
// and a branch "200 300" with last sub-level 1. The branch at sub-level 1 totals 200 + 300 + 200 =
// 700.
int cNode::getTotalPrice(int subLevel) const
{
    int total = 0;
    for (int s = 0; s <= std::max(subLevel, 0); ++s)
        total += m_price[s];
    if (m_parent != nullptr)
        total += m_parent->getTotalPrice(m_parent->getLastSubLevel());
    return total;
}

cNode* cNode::findByName(const std::string& name)
{
    // Depth-first, pre-order: a node is matched before its branches, and branch 0's whole subtree
    // before branch 1.
    if (m_name == name)
        return this;
    for (const std::unique_ptr<cNode>& child : m_children)
        if (child)
            if (cNode* found = child->findByName(name))
                return found;
    return nullptr;
}

float cNode::getExperienceThreshold(int subLevel) const
{
    // Sub-level 2 returns m_experience[1]. Sub-level 0 returns the experience that finished the
    // parent, the value that moved the tower into this node.
    if (subLevel > 0)
        return m_experience[subLevel - 1];
    return m_parent != nullptr ? m_parent->m_experience[m_parent->getLastSubLevel()] : 0.0f;
}

float cNode::getHitCoefficient(int subLevel, int unitId) const
{
    return getHitTable(subLevel)[unitId];
}

const cArray<float, 9>& cNode::getHitTable(int subLevel) const
{
    return m_hitCoefficients[static_cast<size_t>(clampRow(subLevel))];
}

void cNode::getExplosionTable(int subLevel, cArray<float, 9>& out) const
{
    // Sub-level 1 reads entries 9 to 17.
    for (int k = 0; k < kUnitIds; ++k)
        out[k] = m_explosionCoefficients[kUnitIds * subLevel + k];
}

void cNode::getSlow(int unitId, int subLevel, float& factor, float& time) const
{
    // The unit entry scales the slow time and does not only switch it on. For example, slow_time 2
    // with an entry of 1.5 gives 3 seconds, while an entry of 0 or below gives no slow.
    const float unit = m_slowUnits[unitId];
    if (unit > 0.0f) {
        factor = m_slow[subLevel];
        time = m_slowTime[subLevel] * unit;
    } else {
        factor = 1.0f;
        time = 0.0f;
    }
}

cTowersHierarchy::cTowersHierarchy(const Engine::cXML* root, const std::string& source)
{
    const Engine::cXML* towers = nullptr;
    if (root == nullptr || !root->getChild("towers", towers) || towers == nullptr) {
        m_error = "no \"towers\" element";
    } else {
        // The coefficients are read before any node because each node computes its sell and repair
        // prices while it is constructed.
        readCoefficient(*towers, "sell_coefficient", m_sellCoefficient);
        readCoefficient(*towers, "repair_coefficient", m_repairCoefficient);
        for (auto it = towers->childrenBegin(); it != towers->children().end(); ++it) {
            // A sixth root stops the reading with a fault. Fewer than five is caught after the
            // loop.
            if (m_roots.size() >= static_cast<size_t>(kTypes)) {
                m_error = "more than " + std::to_string(kTypes) + " tower types";
                break;
            }
            m_roots.push_back(std::make_unique<cNode>(*it->second, nullptr, 0, m_sellCoefficient,
                                                      m_repairCoefficient, m_error));
            // The reading stops at the first faulty root; later roots are not read.
            if (!m_error.empty())
                break;
        }
        if (m_error.empty() && m_roots.size() < static_cast<size_t>(kTypes))
            m_error = std::to_string(m_roots.size()) + " tower types where " +
                      std::to_string(kTypes) + " are needed";
    }
    m_valid = m_error.empty();
    if (!m_valid) {
        // On any fault every root is dropped, so getRootNode returns null for every type and
        // isValid is false.
        m_roots.clear();
        Engine::debugPrintString("(EE) " + source + " is refused: " + m_error +
                                 "; no battle starts until it is mended.");
    }
}

cTowersHierarchy::~cTowersHierarchy() = default;

void cTowersHierarchy::readCoefficient(const Engine::cXML& towers, const char* name, float& value)
{
    const std::u16string& text = towers.getAttribute(name);
    // An absent attribute keeps the default 1.0. A value datanum::read rejects is a fault, unless
    // an earlier fault is already recorded.
    if (text.empty() || datanum::read(text, value, 0.0f, kMaxCoefficient) || !m_error.empty())
        return;
    m_error = std::string("\"") + name + "\" \"" + wideToUtf8(text) +
              "\" is not a number from 0 to " + std::to_string(static_cast<int>(kMaxCoefficient));
}

cNode* cTowersHierarchy::getRootNode(int type) const
{
    // Bounds-checked against the roots actually held, so a refused hierarchy returns null for
    // every type.
    return type >= 0 && static_cast<size_t>(type) < m_roots.size()
               ? m_roots[static_cast<size_t>(type)].get()
               : nullptr;
}

void cTowersHierarchy::loadShopLevels()
{
    if (g_gameState == nullptr)
        return;
    // The nodes of each field type in pre-order: root 0, then branch 0's
    // subtree, then branch 1's.
    for (int type = 0; type < 4; ++type) {
        cNode* root = getRootNode(type);
        if (root == nullptr)
            continue;
        int number = 0;
        // Nodes are numbered in pre-order by a shared counter. For a root whose branch 0 has one
        // child and which has a branch 1, the keys run: root 0, branch 0 1, its child 2, branch 1
        // 3. The numbering therefore depends on the tree's shape.
        const std::function<void(cNode*)> visit = [&](cNode* node) {
            const std::string key = formatStateKeyIntInt(1, type, number++);
            node->setOpenSubLevel(
                std::clamp(g_gameState->getInt(key.c_str(), -1), -1, node->getLastSubLevel()));
            for (int c = 0; c < cNode::kMaxChildren; ++c)
                if (cNode* child = node->getChild(c))
                    visit(child);
        };
        visit(root);
        // Roots are always usable on the field, so at least sub-level 0 counts as open.
        if (root->getOpenSubLevel() < 0)
            root->setOpenSubLevel(0);
    }
}
