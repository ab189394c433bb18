// The commanders' skill table and names (see CommanderSkills.h).
#include "game/commanders/CommanderSkills.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <array>
#include <cmath>
#include <optional>

namespace Commanders
{

namespace
{

// The names in index order of the skill numbers: name lookups and the table's element names both
// come from this array.
constexpr std::array<const char*, kSkillCount> kSkillNames = {
    "damage", "exp",      "repair",      "radius",       "attack_speed", "health", "slowing",
    "stun",   "weakness", "spec_damage", "spec_damage2", "instant_kill", "crit",   "bleeding"};
constexpr std::array<const char*, kSpecializationCount> kSpecializationNames = {"mage", "archer",
                                                                                "flame", "balista"};

// Empty until loadSkillTable fills it; getSkillTable loads it on first use.
std::optional<tSkillTable>& table()
{
    static std::optional<tSkillTable> skills;
    return skills;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Runs of blanks of any of the four kinds produce no empty words, and leading or trailing blanks
// are skipped.
std::vector<std::u16string> words(const std::u16string& text)
{
    std::vector<std::u16string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

// The floats of a blank-separated list; a word that is not a number reads 0.
std::vector<float> floatList(const Engine::cXML* element, const char* name)
{
    // An infinite or NaN number reads 0 as well. The element must not be null.
    std::vector<float> out;
    for (const std::u16string& word : words(element->getAttribute(name))) {
        float value = 0.0f;
        fromWString(value, word);
        out.push_back(std::isfinite(value) ? value : 0.0f);
    }
    return out;
}

sSkillDescription readSkill(int skill, const Engine::cXML* element)
{
    sSkillDescription description;
    // Level 0 is always a zero record of the skill, so the levels read from the file start at
    // index 1. Example: value="0.1 0.2 0.3" gives four records and a level count of 3. A missing
    // element leaves only the zero record.
    description.levels.emplace_back(skill);
    if (element == nullptr)
        return description;
    parseIntList(description.askPrices, element->getAttribute("ask_price"));
    parseIntList(description.skillPointPrices, element->getAttribute("skill_point_price"));
    const std::string previous = wideToUtf8(element->getAttribute("prev_skill"));
    const int previousSkill = skillTypeFromString(previous);
    // An empty prev_skill means none. A name that matches no skill is logged and ignored, leaving
    // the default prerequisite in place.
    if (previousSkill >= 0 && previousSkill < kSkillCount)
        description.previousSkill = previousSkill;
    else if (!previous.empty())
        Engine::debugPrintString("(WW) " + std::string(kSkillTablePath) + ": prev_skill '" +
                                 previous + "' names no skill");
    if (isListSkill(skill)) {
        // List skills take one level per child element, in order. Each child's "value" fills the
        // list up to its fixed size: extra numbers are dropped and missing ones stay 0.
        for (const auto& [name, level] : element->children()) {
            sSkillLevel record(skill);
            const std::vector<float> values = floatList(level.get(), "value");
            for (size_t i = 0; i < values.size() && i < record.list.size(); ++i)
                record.list[i] = values[i];
            description.levels.push_back(record);
        }
    } else if (isPairSkill(skill)) {
        const std::vector<float> first = floatList(element, "value1");
        const std::vector<float> second = floatList(element, "value2");
        // The count of value1 numbers sets the number of levels. A missing value2 reads 0, and
        // extra value2 numbers are ignored.
        for (size_t i = 0; i < first.size(); ++i) {
            sSkillLevel record(skill);
            record.value1 = first[i];
            record.value2 = i < second.size() ? second[i] : 0.0f;
            description.levels.push_back(record);
        }
    } else {
        for (const float value : floatList(element, "value")) {
            sSkillLevel record(skill);
            record.value1 = value;
            description.levels.push_back(record);
        }
    }
    return description;
}

// A prerequisite chain that comes back to a skill of itself would never end:
// the loop is cut at the first of its skills found, which loses its prerequisite.
void refuseCycles(std::map<int, sSkillDescription>& skills, int specialization)
{
    for (int start = 0; start < kSkillCount; ++start) {
        // Each walk takes at most kSkillCount + 1 steps, so a chain that runs into a loop not
        // containing start still ends. Example: with a needing b and b needing a, the walk from a
        // cuts a's prerequisite, and the walk from b then stops at a.
        int at = skills[start].previousSkill;
        for (int steps = 0; at >= 0 && steps <= kSkillCount; ++steps) {
            if (at == start) {
                Engine::debugPrintString("(WW) " + std::string(kSkillTablePath) +
                                         ": prev_skill of '" + skillTypeToString(start) + "' for " +
                                         specializationToString(specialization) +
                                         " goes round in a loop; refused");
                skills[start].previousSkill = -1;
                break;
            }
            at = skills[at].previousSkill;
        }
    }
}

const sSkillDescription& emptyDescription(int skill)
{
    // One empty description per skill, plus a spare for out-of-range types. Each holds only the
    // level-0 record, so its level count is 0. Being static, references to them stay valid.
    static std::array<sSkillDescription, kSkillCount + 1> empties = [] {
        std::array<sSkillDescription, kSkillCount + 1> out;
        for (int type = 0; type <= kSkillCount; ++type)
            out[size_t(type)].levels.emplace_back(type);
        return out;
    }();
    return empties[size_t(skill >= 0 && skill < kSkillCount ? skill : kSkillCount)];
}

} // namespace

sSkillLevel::sSkillLevel(int skillType) : type(skillType)
{
    // Only list skills carry a list, of kListValueCount zeros; other types leave it empty.
    if (isListSkill(skillType))
        list.assign(kListValueCount, 0.0f);
}

std::string skillTypeToString(int type)
{
    if (type < 0 || type >= kSkillCount) {
        Engine::debugPrint("wrong type");
        return std::string();
    }
    return kSkillNames[size_t(type)];
}

int skillTypeFromString(const std::string& name)
{
    // An empty name gives -1 and an unknown one kNoSkill; readSkill treats both as no skill, but
    // logs only the unknown one.
    if (name.empty())
        return -1;
    for (int type = 0; type < kSkillCount; ++type) {
        if (name == kSkillNames[size_t(type)])
            return type;
    }
    return kNoSkill;
}

bool isSingleValueSkill(int type)
{
    // Together with the two functions below, this sorts the types into three families: readSkill
    // and the sSkillLevel constructor choose the layout of a level by them.
    return type >= kSkillDamage && type <= kSkillHealth;
}

bool isPairSkill(int type)
{
    return (type >= kSkillSlowing && type <= kSkillWeakness) || type == kSkillCrit ||
           type == kSkillBleeding;
}

bool isListSkill(int type)
{
    return type >= kSkillSpecDamage && type <= kSkillInstantKill;
}

std::string specializationToString(int specialization)
{
    if (specialization < 0 || specialization >= kSpecializationCount) {
        Engine::debugPrint("wrong type");
        return std::string();
    }
    return kSpecializationNames[size_t(specialization)];
}

int specializationFromString(const std::string& name)
{
    for (int specialization = 0; specialization < kSpecializationCount; ++specialization) {
        if (name == kSpecializationNames[size_t(specialization)])
            return specialization;
    }
    Engine::debugPrint("wrong specialization string");
    return kNoSpecialization;
}

int towerTypeToSpecialization(int towerType)
{
    // Only tower types 0 to 3 have a specialisation; any other is logged and gives none.
    switch (towerType) {
    case 0:
        return kArcher;
    case 1:
        return kFlame;
    case 2:
        return kBalista;
    case 3:
        return kMage;
    default:
        Engine::debugPrint("wrong tower gor specialization");
        return kNoSpecialization;
    }
}

void loadSkillTable(const Engine::cXML* root)
{
    // Every specialisation and every skill gets an entry, even with a null root or missing
    // elements. A lookup with a valid pair therefore always finds one, at worst with only its zero
    // level.
    tSkillTable skills;
    for (int specialization = 0; specialization < kSpecializationCount; ++specialization) {
        const Engine::cXML* element = nullptr;
        if (root != nullptr)
            root->getChild(kSpecializationNames[size_t(specialization)], element);
        std::map<int, sSkillDescription>& bySkill = skills[specialization];
        for (int skill = 0; skill < kSkillCount; ++skill) {
            const Engine::cXML* skillElement = nullptr;
            if (element != nullptr)
                element->getChild(kSkillNames[size_t(skill)], skillElement);
            bySkill[skill] = readSkill(skill, skillElement);
        }
        refuseCycles(bySkill, specialization);
    }
    // Replaces any earlier table whole, so a reload never mixes the old table with the new.
    table() = std::move(skills);
}

const tSkillTable& getSkillTable()
{
    // A missing file still leaves a table of empty descriptions, so the file is not tried again on
    // later calls.
    if (!table()) {
        Engine::iResourceManager* resources = Engine::iResourceManager::instance();
        Engine::cXML* document =
            resources != nullptr ? resources->getXML(kSkillTablePath) : nullptr;
        loadSkillTable(document);
        if (document != nullptr)
            Engine::releaseXml(document);
    }
    return *table();
}

const sSkillDescription& getSkillDescription(int specialization, int skill)
{
    const tSkillTable& skills = getSkillTable();
    const auto bySkill = skills.find(specialization);
    // A specialisation the table does not hold, such as kNoSpecialization, gives the empty
    // description of the skill.
    if (bySkill == skills.end())
        return emptyDescription(skill);
    const auto found = bySkill->second.find(skill);
    return found != bySkill->second.end() ? found->second : emptyDescription(skill);
}

int getSkillLevelCount(int specialization, int skill)
{
    // Minus the level-0 record: a skill with three values in the file counts 3 levels, and an
    // empty description counts 0.
    return static_cast<int>(getSkillDescription(specialization, skill).levels.size()) - 1;
}

int getPrevSkill(int specialization, int skill)
{
    return getSkillDescription(specialization, skill).previousSkill;
}

sSkillLevel getSkillLevel(int skill, int specialization, int level)
{
    const sSkillDescription& description = getSkillDescription(specialization, skill);
    // A level outside the table gives a zero record of the skill rather than failing.
    if (level < 0 || level >= static_cast<int>(description.levels.size()))
        return sSkillLevel(skill);
    return description.levels[size_t(level)];
}

std::pair<int, int> getSkillPrice(int specialization, int skill, int level)
{
    const sSkillDescription& description = getSkillDescription(specialization, skill);
    const int points = static_cast<int>(description.skillPointPrices.size());
    if (level < 0)
        return {-1, 0};
    // Skill-point prices come first, then ask prices continue the ladder. Example: with points {1,
    // 2} and asks {5}, level 0 gives (1, 0), level 1 gives (2, 0), level 2 gives (5, 1) and level
    // 3 gives (-1, 1).
    if (level < points)
        return {description.skillPointPrices[size_t(level)], 0};
    const int ask = level - points;
    if (ask < static_cast<int>(description.askPrices.size()))
        return {description.askPrices[size_t(ask)], 1};
    return {-1, 1};
}

void parseIntList(std::vector<int>& out, const std::u16string& text)
{
    // Appends to out. Reading stops at the first word that is not a plain integer, which is still
    // pushed as 0: "1 2 x 4" gives {1, 2, 0}.
    for (const std::u16string& word : words(text)) {
        int value = 0;
        bool number = !word.empty();
        for (size_t i = 0; i < word.size() && number; ++i)
            number = (word[i] >= u'0' && word[i] <= u'9') ||
                     (i == 0 && word[i] == u'-' && word.size() > 1);
        if (number)
            fromWString(value, word);
        out.push_back(value);
        if (!number)
            return;
    }
}

} // namespace Commanders
