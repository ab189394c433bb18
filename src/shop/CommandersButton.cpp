// A commander's button in a list; see CommandersButton.h.
#include "shop/CommandersButton.h"

#include "Platform.h"
#include "TextConversions.h"
#include "friends/Avatars.h"
#include "ui/guiImage.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

namespace Commanders
{

void setAvatarPicture(guiObject* avatar, const sSocialUser& user)
{
    // A missing or non-image avatar child casts to null, and the layout's picture is left as it
    // is.
    auto* image = dynamic_cast<guiImage*>(avatar);
    if (image == nullptr)
        return;
    // The layout's sprite is passed in; a null result keeps that picture.
    if (gfxSprite* picture = createAvatarSprite(user, image->getSprite(), false))
        image->setSprite(picture);
}

cCommanderButton::cCommanderButton(int id, const Engine::cXML* xml, const char* elementName,
                                   const tCommanderPtr& commander)
    : guiButtonEx(id, xml, elementName), m_commander(commander),
      m_data(std::make_unique<guiUnion>(0))
{
    const Engine::cXML* element = nullptr;
    const Engine::cXML* data = nullptr;
    // Both lookups must succeed; otherwise the data union stays empty and a warning is logged.
    if (xml != nullptr && xml->getChild(elementName, element) && element->getChild("union", data))
        m_data->load(data);
    else
        Engine::debugPrint("(WW) Commander button: no \"union\" under %s", elementName);
    // The union starts at the button's position; the setPosition and setOffset overrides keep the
    // two aligned afterwards.
    m_data->setPosition(getPosition());
    if (m_commander) {
        setAvatarPicture(m_data->getChild("avatar"), m_commander->getUser());
        // Marks the commander as taken while the button exists; the destructor clears the mark.
        m_commander->setPlaced(true);
    }
    refresh();
}

cCommanderButton::~cCommanderButton()
{
    if (m_commander)
        m_commander->setPlaced(false);
}

void cCommanderButton::draw()
{
    guiButtonEx::draw();
    // The data union is drawn after the button, so it appears on top, and only while the button is
    // visible.
    if (m_visible)
        m_data->draw();
}

void cCommanderButton::setOffset(const Engine::cVector2& offset)
{
    guiButtonEx::setOffset(offset);
    m_data->setOffset(offset);
}

void cCommanderButton::setPosition(const Engine::cVector2& position)
{
    guiButtonEx::setPosition(position);
    m_data->setPosition(position);
}

void cCommanderButton::refresh()
{
    if (!m_commander)
        return;
    // A commander without a specialisation shows "?" whatever its level.
    const bool specialised = m_commander->getSpecialization() != kNoSpecialization;
    if (auto* level = dynamic_cast<guiText*>(m_data->getChild("level")))
        level->setText(specialised ? intToWide(m_commander->getLevel()) : u"?");
    // With 0 skill points the count, its image and the level-up sign are hidden; with 3 they are
    // shown and the count reads "3".
    const bool points = m_commander->getSkillPoints() > 0;
    if (auto* skillPoints = dynamic_cast<guiText*>(m_data->getChild("skill_points"))) {
        skillPoints->setText(intToWide(m_commander->getSkillPoints()));
        showWidget(skillPoints, points);
    }
    showWidget(m_data->getChild("skill_points_image"), points);
    showWidget(m_data->getChild("can_levelup"), points);
    showWidget(m_data->getChild("new"), m_commander->isNew());
    showWidget(m_data->getChild("new_text"), m_commander->isNew());
}

} // namespace Commanders
