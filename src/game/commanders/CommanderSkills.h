// The commanders' skills: the names of the 14 skills and 4 specialisations,
// and the skill table of game/commanders_skill.xml (for each specialisation
// and skill the values per level, the prices and the skill that must be owned
// first). The table is built on first use and kept for the whole run.
//
// The file is content the game trusts little: lists of different lengths are
// padded with zeros or cut, a list skill holds exactly one value per unit id,
// and a "prev_skill" that would make a skill its own prerequisite (directly
// or through others) is refused where the loop is found, so walking
// prerequisites always ends.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class cXML;
}

namespace Commanders
{

enum eSkill : int {
    kSkillDamage = 0,
    kSkillExp = 1,
    kSkillRepair = 2,
    kSkillRadius = 3,
    kSkillAttackSpeed = 4,
    kSkillHealth = 5,
    kSkillSlowing = 6,
    kSkillStun = 7,
    kSkillWeakness = 8,
    kSkillSpecDamage = 9,
    kSkillSpecDamage2 = 10,
    kSkillInstantKill = 11,
    kSkillCrit = 12,
    kSkillBleeding = 13,
};
constexpr int kSkillCount = 14;
// Skill names past the table read as this; an empty name as -1.
constexpr int kNoSkill = 14;

enum eSpecialization : int {
    kMage = 0,
    kArcher = 1,
    kFlame = 2,
    kBalista = 3,
    kNoSpecialization = 4
};
constexpr int kSpecializationCount = 4;

// A list skill holds one value per unit id.
constexpr int kListValueCount = 9;

constexpr const char* kSkillTablePath = "game/commanders_skill.xml";

// The values one level of a skill gives: value1 (and value2 for the pair
// skills), or a value per unit id for the list skills. Level 0 is all zeros.
struct sSkillLevel {
    int type = 0;
    float value1 = 0.0f;
    float value2 = 0.0f;
    std::vector<float> list;

    explicit sSkillLevel(int skillType = 0);
    bool operator==(const sSkillLevel&) const = default;
};

struct sSkillDescription {
    // Entry 0 is the zero record, entry k the values of level k.
    std::vector<sSkillLevel> levels;
    std::vector<int> skillPointPrices;
    std::vector<int> askPrices;
    int previousSkill = -1;
};

using tSkillTable = std::map<int, std::map<int, sSkillDescription>>;

std::string skillTypeToString(int type);
int skillTypeFromString(const std::string& name);
bool isSingleValueSkill(int type);
bool isPairSkill(int type);
bool isListSkill(int type);
std::string specializationToString(int specialization);
int specializationFromString(const std::string& name);
// Tower types 0 archer, 1 flame, 2 balista, 3 mage; others have none (4).
int towerTypeToSpecialization(int towerType);

// The table, read from game/commanders_skill.xml on first use.
const tSkillTable& getSkillTable();
// Builds the table again from a parsed document (null: every skill without levels).
void loadSkillTable(const Engine::cXML* root);
// The description of a skill; an empty one (no levels beyond 0, no prices,
// no prerequisite) for a specialisation or skill outside the table.
const sSkillDescription& getSkillDescription(int specialization, int skill);
int getSkillLevelCount(int specialization, int skill);
int getPrevSkill(int specialization, int skill);
// The record of that level; the zero record of the skill for a level the
// table does not have.
sSkillLevel getSkillLevel(int skill, int specialization, int level);
// (amount, currency): skill points (0) for the first prices, asks (1) after
// them; amount -1 for a level past both lists (not for sale).
std::pair<int, int> getSkillPrice(int specialization, int skill, int level);

// Appends the integers of a blank-separated text; an empty or blank text
// leaves the list as it is; reading stops at the first word that is not a
// number, which still appends one 0.
void parseIntList(std::vector<int>& out, const std::u16string& text);

} // namespace Commanders
