// A commander: a friend from the social network, or a hired bot, who can sit
// in a tower during a battle and strengthen it with skills. A commander has a
// specialisation (the tower family it serves), a level that grows with
// experience, skill points earned with levels and a level in each of the 14
// skills. Its one-line text form is what the profile keeps of it.
//
// The text form: the numbers (user kind, level, skill points, experience, new
// flag, specialisation, the 14 skill levels), each followed by a blank; then
// the user's id, e-mail, picture address and name, each section closed by
// ";;;". The texts are the players' own, so a ';' or '%' in them is written
// as "%3B" or "%25": a crafted name can never shift the sections after it
// (older records without such escapes read as before). Names are written as
// real UTF-8, characters beyond the 16-bit range included. A record whose
// numbers do not read, or that misses a section, is refused; skill levels and
// the specialisation are held to the skill table.
#pragma once

#include "friends/SocialUser.h"
#include "game/commanders/CommanderSkills.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Commanders
{

class cCommander
{
  public:
    // A new commander of the user: level 1, no experience or points, no
    // specialisation yet, marked new.
    explicit cCommander(const sSocialUser& user);

    // The record of a text form; nothing for one that does not read.
    static std::optional<cCommander> fromText(const std::string& text);
    std::string toText() const;

    // Takes the specialisation: every skill without a prerequisite that the
    // specialisation has at least one level of starts at level 1.
    void setSpecialization(int specialization);
    // The skill and the prerequisites it still lacks, nearest first.
    std::vector<int> getMissingPrerequisites(int skill) const;
    // (amount, currency 0 skill points or 1 asks); amount -1 when the next
    // level is not for sale.
    std::pair<int, int> getSkillCost(int skill) const;
    // Pays (skill points here, asks from the player) and raises the skill and
    // its missing prerequisites by one level. False, with nothing changed,
    // when the level is not for sale or cannot be paid.
    bool buySkillLevel(int skill);
    // Experience from the tower the commander sits in, scaled by its "exp"
    // skill; levels follow the experience table.
    void addExperience(float experience, const std::vector<int>& experienceTable);
    void addLevels(int count, const std::vector<int>& experienceTable);

    const std::vector<sSkillLevel>& getSkills() const { return m_skills; }
    const std::vector<int>& getSkillLevels() const { return m_skillLevels; }
    int getSpecialization() const { return m_specialization; }
    float getExperience() const { return m_experience; }
    int getLevel() const { return m_level; }
    int getSkillPoints() const { return m_skillPoints; }
    const sSocialUser& getUser() const { return m_user; }
    bool isNew() const { return m_new; }
    void setNew(bool isNew) { m_new = isNew; }
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed) { m_placed = placed; }

    bool operator==(const cCommander&) const = default;

  private:
    cCommander() = default;
    void setSkillLevel(int skill, int level);

    std::vector<sSkillLevel> m_skills;
    int m_specialization = kNoSpecialization;
    float m_experience = 0.0f;
    int m_level = 1;
    sSocialUser m_user;
    int m_skillPoints = 0;
    bool m_new = true;
    bool m_placed = false;
    std::vector<int> m_skillLevels;
};

using tCommanderPtr = std::shared_ptr<cCommander>;

// A shared commander from its text form; empty for one that does not read.
tCommanderPtr makeCommanderFromText(const std::string& text);

// The escapes of the text form's texts.
std::string escapeSection(const std::string& text);
std::string unescapeSection(const std::string& text);

} // namespace Commanders
