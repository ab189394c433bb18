// The skills of one specialisation; see CommandersSkillIcons.h.
#include "shop/CommandersSkillIcons.h"

#include "TextConversions.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace Commanders
{

// Each child whose "tag" names a skill supplies that skill's three texts, and children with any
// other tag are skipped. The selection frame stays hidden until a skill is clicked.
cSkillIconsUnion::cSkillIconsUnion(int id, const Engine::cXML* element, cCommandersShop* owner)
    : guiUnion(id), m_owner(owner)
{
    if (element == nullptr)
        return;
    load(element);
    for (const auto& [name, child] : element->children()) {
        const int skill = skillTypeFromString(wideToUtf8(child->getAttribute("tag")));
        if (skill < 0 || skill >= kSkillCount)
            continue;
        m_texts[skill] = {child->getAttribute("name"), child->getAttribute("description"),
                          child->getAttribute("newx_level_decr")};
    }
    showWidget(getChild("selection"), false);
}

cSkillIconsUnion::~cSkillIconsUnion() = default;

int cSkillIconsUnion::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    // Clicks on children that are not skills still return the union's id, but they select nothing
    // and leave the shop's texts as they were.
    if (clicked == 0)
        return 0;
    const int skill = skillTypeFromString(getChildName(clicked));
    if (skill < 0 || skill >= kSkillCount)
        return getId();
    selectSkill(skill);
    if (m_owner != nullptr)
        m_owner->showSkill(skill, getTexts(skill));
    return getId();
}

void cSkillIconsUnion::selectSkill(int skill)
{
    guiObject* icon =
        skill >= 0 && skill < kSkillCount ? getChild(skillTypeToString(skill)) : nullptr;
    // A skill without an icon is ignored, so the previous selection and the frame's position stay.
    if (icon == nullptr)
        return;
    m_selectedSkill = skill;
    if (guiObject* selection = getChild("selection")) {
        selection->setPosition(icon->getPosition());
        showWidget(selection, true);
    }
}

sSkillTexts cSkillIconsUnion::getTexts(int skill) const
{
    const auto found = m_texts.find(skill);
    return found != m_texts.end() ? found->second : sSkillTexts();
}

bool cSkillIconsUnion::isAvailable(const cCommander& commander, int skill)
{
    if (skill < 0 || skill >= kSkillCount)
        return false;
    const int specialization = commander.getSpecialization();
    const int previous = getPrevSkill(specialization, skill);
    // A result of -1 from getPrevSkill means the skill needs no other skill, so it counts as
    // available even at its last level. Any other value outside the skill range makes the skill
    // unavailable.
    if (previous == -1)
        return true;
    const std::vector<int>& levels = commander.getSkillLevels();
    return previous >= 0 && previous < kSkillCount && levels[size_t(previous)] > 0 &&
           levels[size_t(skill)] < getSkillLevelCount(specialization, skill);
}

void cSkillIconsUnion::refresh(const cCommander& commander)
{
    const std::vector<int>& levels = commander.getSkillLevels();
    for (int skill = 0; skill < kSkillCount; ++skill) {
        const std::string name = skillTypeToString(skill);
        const int level = levels[size_t(skill)];
        if (auto* icon = dynamic_cast<guiButton*>(getChild(name))) {
            icon->setCaption(intToWide(level), 0);
            // A button in state 0 is available and one in state 1 is not. The level caption hides
            // once the skill reaches its last level.
            icon->setState(isAvailable(commander, skill) ? 0 : 1);
            const bool atMaximum =
                level >= getSkillLevelCount(commander.getSpecialization(), skill);
            if (icon->getCaptionCount() > 0)
                icon->getCaption(0)->setVisible(!atMaximum);
            // One tick for the union: the last skill with an icon decides.
            showWidget(getChild("max_level_tick"), atMaximum);
        }
        // The arrows are updated for every skill, including skills without an icon. Only level 0
        // counts as not learned.
        showWidget(getChild(name + "_disabled_arrows"), level == 0);
        showWidget(getChild(name + "_enabled_arrows"), level > 0);
    }
}

} // namespace Commanders
