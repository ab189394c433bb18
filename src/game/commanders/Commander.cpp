// A commander and its text form (see Commander.h).
#include "game/commanders/Commander.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "system/GameState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

namespace Commanders
{

namespace
{

// The separator's length below must match this text.
constexpr const char* kSeparator = ";;;";
constexpr size_t kSeparatorLength = 3;
constexpr int kSections = 5;
// The numbers of the first section: six values, then the skill levels.
constexpr size_t kNumbers = 6 + kSkillCount;
// Far beyond any level the experience table reaches.
constexpr int kLevelLimit = 1000000;

// The sections in order: each runs to the next separator, and the last one
// ends the record (more sections could carry a picture address along).
bool splitSections(const std::string& text, std::vector<std::string>& out)
{
    // Appends to out without clearing it. Example: "a;;;b;;;c;;;d;;;e;;;" gives five sections. A
    // text with fewer separators fails at the find, and anything after the fifth separator leaves
    // start short of the end, so the record is refused.
    size_t start = 0;
    for (int section = 0; section < kSections; ++section) {
        const size_t end = text.find(kSeparator, start);
        if (end == std::string::npos)
            return false;
        out.push_back(text.substr(start, end - start));
        start = end + kSeparatorLength;
    }
    return start == text.size();
}

// Splits on single blanks and skips the empty words that double blanks or the trailing blank
// written by toText would give. The count must match exactly, so a missing or extra number refuses
// the record.
bool readNumbers(const std::string& text, std::vector<std::string>& out)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            out.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return out.size() == kNumbers;
}

// Only digits with an optional leading minus pass, so "12a", "+5" and a lone "-" are refused.
bool readInt(const std::string& word, int& out)
{
    if (word.empty())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (!((c >= '0' && c <= '9') || (i == 0 && c == '-' && word.size() > 1)))
            return false;
    }
    // The length limit keeps stoll from leaving the long long range: "-2147483648" has 11
    // characters and still reads, while any 12-character word is refused before conversion.
    if (word.size() > 11)
        return false;
    const long long value = std::stoll(word);
    if (value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool readFloat(const std::string& word, float& out)
{
    // The classic locale keeps '.' as the decimal mark whatever the global locale is. The eof test
    // refuses trailing text such as "1.5x", and NaN or infinity is refused as well.
    std::istringstream stream(word);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> value;
    if (stream.fail() || !stream.eof() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

// '%' is escaped too, so a literal "%3B" in a name is written "%253B" and reads back as "%3B"
// rather than as ';'.
std::string escapeSection(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ';')
            out += "%3B";
        else if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

// Scans left to right and consumes each escape whole: "%253B" becomes "%3B", not ';'. A '%'
// followed by anything else is copied unchanged, which is what lets unescaped older records read
// as they were.
std::string unescapeSection(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && text.compare(i, 3, "%3B") == 0) {
            out += ';';
            i += 2;
        } else if (text[i] == '%' && text.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every skill starts at level 0, with a zero record of its type in m_skills at the same index.
cCommander::cCommander(const sSocialUser& user) : m_user(user), m_skillLevels(kSkillCount, 0)
{
    for (int skill = 0; skill < kSkillCount; ++skill)
        m_skills.emplace_back(skill);
}

std::optional<cCommander> cCommander::fromText(const std::string& text)
{
    std::vector<std::string> sections;
    std::vector<std::string> numbers;
    if (!splitSections(text, sections) || !readNumbers(sections[0], numbers))
        return std::nullopt;
    // values[3] is never filled: the fourth number is the experience, read as a float instead.
    int values[kNumbers] = {};
    float experience = 0.0f;
    for (size_t i = 0; i < kNumbers; ++i) {
        const bool read =
            i == 3 ? readFloat(numbers[i], experience) : readInt(numbers[i], values[i]);
        if (!read)
            return std::nullopt;
    }
    cCommander commander;
    commander.m_user.kind = values[0];
    // A level outside 1 to kLevelLimit is held to that range, negative skill points and experience
    // become 0, and any nonzero flag means new.
    commander.m_level = std::clamp(values[1], 1, kLevelLimit);
    commander.m_skillPoints = std::max(values[2], 0);
    commander.m_experience = std::max(experience, 0.0f);
    commander.m_new = values[4] != 0;
    // The profile is the player's file: a specialisation or skill level the
    // table does not have is held to what it has.
    commander.m_specialization =
        values[5] >= 0 && values[5] < kSpecializationCount ? values[5] : kNoSpecialization;
    commander.m_skillLevels.assign(kSkillCount, 0);
    for (int skill = 0; skill < kSkillCount; ++skill)
        commander.m_skills.emplace_back(skill);
    for (int skill = 0; skill < kSkillCount; ++skill) {
        const int count = getSkillLevelCount(commander.m_specialization, skill);
        // Each level is held to what the specialisation's table has. With no specialisation, the
        // empty description gives a count of 0, so every skill is read at level 0.
        commander.setSkillLevel(skill, std::clamp(values[6 + skill], 0, std::max(count, 0)));
    }
    // The text form holds no placed flag, so a read commander always starts unplaced.
    commander.m_placed = false;
    commander.m_user.uid = unescapeSection(sections[1]);
    commander.m_user.email = unescapeSection(sections[2]);
    commander.m_user.pictureUrl = unescapeSection(sections[3]);
    commander.m_user.name = unescapeSection(sections[4]);
    return commander;
}

std::string cCommander::toText() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The numbers are in the order fromText reads them, each followed by a blank; the experience
    // is written through the same classic locale.
    out << m_user.kind << ' ' << m_level << ' ' << m_skillPoints << ' ' << m_experience << ' '
        << (m_new ? 1 : 0) << ' ' << m_specialization << ' ';
    for (const int level : m_skillLevels)
        out << level << ' ';
    out << kSeparator << escapeSection(m_user.uid) << kSeparator << escapeSection(m_user.email)
        << kSeparator << escapeSection(m_user.pictureUrl) << kSeparator
        << escapeSection(wideToUtf8(utf8ToWide(m_user.name))) << kSeparator;
    return out.str();
}

// No bounds check: skill must be 0 to kSkillCount - 1. m_skills is kept in step with m_skillLevels
// by taking the table's record for the new level, or a zero record when the level is outside the
// table.
void cCommander::setSkillLevel(int skill, int level)
{
    m_skillLevels[size_t(skill)] = level;
    m_skills[size_t(skill)] = getSkillLevel(skill, m_specialization, level);
}

void cCommander::setSpecialization(int specialization)
{
    // A specialisation outside the table becomes kNoSpecialization. Every skill level is then
    // reset, so levels bought under the former specialisation are lost.
    m_specialization = specialization >= 0 && specialization < kSpecializationCount
                           ? specialization
                           : kNoSpecialization;
    for (int skill = 0; skill < kSkillCount; ++skill) {
        const bool starts = getPrevSkill(m_specialization, skill) == -1 &&
                            getSkillLevelCount(m_specialization, skill) >= 1;
        setSkillLevel(skill, starts ? 1 : 0);
    }
}

// The skill itself always comes first, even when it is already bought. Example: if 7 needs 6, 6
// needs 5, and 5 is at level 1, the result is {7, 6}. A skill out of range gives an empty list.
std::vector<int> cCommander::getMissingPrerequisites(int skill) const
{
    std::vector<int> missing;
    if (skill < 0 || skill >= kSkillCount)
        return missing;
    missing.push_back(skill);
    // The table refuses loops; the bound keeps a walk finite all the same.
    while (missing.size() <= size_t(kSkillCount)) {
        const int previous = getPrevSkill(m_specialization, missing.back());
        if (previous < 0 || previous >= kSkillCount || m_skillLevels[size_t(previous)] > 0)
            break;
        missing.push_back(previous);
    }
    return missing;
}

std::pair<int, int> cCommander::getSkillCost(int skill) const
{
    const std::vector<int> missing = getMissingPrerequisites(skill);
    // Empty only for a skill out of range.
    if (missing.empty())
        return {-1, 0};
    // When prerequisites are missing, the cost is the first-level price of every skill in the
    // chain, the skill included, summed and capped at INT_MAX, and reported in currency 0. Any one
    // of them not for sale makes the whole purchase unavailable.
    if (missing.size() >= 2) {
        long long sum = 0;
        for (const int each : missing) {
            const std::pair<int, int> price = getSkillPrice(m_specialization, each, 0);
            if (price.first < 0)
                return {-1, 0};
            sum += price.first;
        }
        return {static_cast<int>(std::min<long long>(sum, INT_MAX)), 0};
    }
    // With nothing missing, the current level indexes the price list, so a skill at level 2 pays
    // the third price.
    return getSkillPrice(m_specialization, skill, m_skillLevels[size_t(skill)]);
}

bool cCommander::buySkillLevel(int skill)
{
    const std::pair<int, int> cost = getSkillCost(skill);
    if (cost.first < 0)
        return false;
    const std::vector<int> missing = getMissingPrerequisites(skill);
    // Every level is checked before any payment, so a skill already at its top refuses the
    // purchase with nothing spent.
    for (const int each : missing) {
        if (m_skillLevels[size_t(each)] + 1 > getSkillLevelCount(m_specialization, each))
            return false;
    }
    if (cost.second == 0) {
        if (m_skillPoints < cost.first)
            return false;
        m_skillPoints -= cost.first;
    } else {
        // Asks live in the global game state; without one, an ask price cannot be paid.
        if (g_gameState == nullptr || g_gameState->getAsks() < cost.first)
            return false;
        g_gameState->setAsks(g_gameState->getAsks() - cost.first);
    }
    for (const int each : missing)
        setSkillLevel(each, m_skillLevels[size_t(each)] + 1);
    return true;
}

void cCommander::addExperience(float experience, const std::vector<int>& experienceTable)
{
    // The gain is scaled by value1 of the commander's current "exp" record. An infinite or NaN
    // gain is dropped whole.
    const float gained = experience * m_skills[kSkillExp].value1;
    if (!std::isfinite(gained))
        return;
    m_experience = std::max(m_experience + gained, 0.0f);
    int level = 0;
    // The level is the number of table entries at or below the experience: with the table {0, 100,
    // 250} and 120 experience, the level is 2.
    for (const int needed : experienceTable) {
        if (static_cast<float>(needed) > m_experience)
            break;
        ++level;
    }
    if (level > m_level)
        addLevels(level - m_level, experienceTable);
    else if (level < m_level)
        Engine::debugPrint("new level < old level");
}

void cCommander::addLevels(int count, const std::vector<int>& experienceTable)
{
    const long long target = static_cast<long long>(m_level) + count;
    float floor = 0.0f;
    // Example: level 2 plus 1 gives target 3 and raises the experience to at least table[2]. A
    // target past the table's end uses its last entry; a target of 0 or below is logged and sets
    // no floor.
    if (target <= 0)
        Engine::debugPrint("wrong level");
    else if (!experienceTable.empty())
        floor = static_cast<float>(
            experienceTable[size_t(std::min<long long>(target, experienceTable.size()) - 1)]);
    m_experience = std::max(m_experience, floor);
    // Skill points grow by count but never go below 0, and the level is held to 1 to kLevelLimit.
    m_skillPoints = std::max(0, addClampedToInt(m_skillPoints, count));
    m_level = static_cast<int>(std::clamp<long long>(target, 1, kLevelLimit));
    // The event is only reported when a report system exists.
    if (Engine::g_reportSystem != nullptr) {
        const std::string level = std::to_string(m_level);
        const std::string levels = std::to_string(count);
        Engine::g_reportSystem->logEventWithParams("commander_level", "new_level", level.c_str(),
                                                   "levels_uped", levels.c_str(), nullptr);
    }
}

tCommanderPtr makeCommanderFromText(const std::string& text)
{
    std::optional<cCommander> commander = cCommander::fromText(text);
    // The parsed record is moved into the new shared commander; a refused text gives null.
    return commander ? std::make_shared<cCommander>(std::move(*commander)) : nullptr;
}

} // namespace Commanders
