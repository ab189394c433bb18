// One commander in a commander list (the shop's, or the tower pop-up's
// panel): a button with a data union of texts over it: the level ("?" before
// the commander has a specialisation), the unspent skill points with their
// image and level-up sign, the "new" sign and the avatar. While the button
// exists its commander counts as taken, so a list never shows a commander
// twice and a commander in a list is not offered elsewhere.
#pragma once

#include "game/commanders/Commander.h"
#include "ui/guiButtonEx.h"

#include <memory>

class guiUnion;

namespace Commanders
{

class cCommanderButton : public guiButtonEx
{
  public:
    // The element of that name under xml is the button; its child "union"
    // the data union (a missing one is logged).
    cCommanderButton(int id, const Engine::cXML* xml, const char* elementName,
                     const tCommanderPtr& commander);
    ~cCommanderButton() override;

    void draw() override;
    void setOffset(const Engine::cVector2& offset) override;
    void setPosition(const Engine::cVector2& position) override;

    void refresh();
    const tCommanderPtr& getCommander() const { return m_commander; }
    guiUnion* getDataUnion() const { return m_data.get(); }

  private:
    tCommanderPtr m_commander;
    std::unique_ptr<guiUnion> m_data;
};

// Shows the user's avatar (friends/Avatars.h: a bot's own picture, a social
// user's web picture over the player's default one) in the avatar image, at
// the size and place of the layout's picture; a user without an avatar keeps
// the layout's picture.
void setAvatarPicture(guiObject* avatar, const sSocialUser& user);

} // namespace Commanders
