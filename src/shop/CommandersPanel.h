// The commander list of the battle's tower pop-up: the free commanders of the
// tower's specialisation, highest level first, each on a commander button. A
// click on one hands that commander to the tower; a press anywhere else
// closes the list. While the list is open the battle camera does not zoom or
// scroll by pointer.
//
// The pop-up makes the list only while a commanders storage exists; the
// game's accessor yields none, so battles never show it.
#pragma once

#include "game/commanders/Commander.h"
#include "ui/guiList.h"

#include <functional>

namespace Commanders
{

class cCommandersStorage;

class cPanel : public guiList
{
  public:
    static constexpr const char* kLayoutPath = "shop/commanders_shop.xml";

    using tAssign = std::function<void(const tCommanderPtr& commander)>;

    // A hidden, disabled list of the element; assign receives the commander
    // clicked (the tower pop-up puts it into its tower). The storage is not
    // owned and may be null (the list stays empty).
    cPanel(int id, const Engine::cXML* element, cCommandersStorage* storage, tAssign assign);
    ~cPanel() override;

    // Shows the free commanders of the specialisation (4: any).
    void fill(int specialization);
    void hide();
    // A clicked commander goes to the tower; a new press elsewhere closes.
    int update(float dt) override;
    // The panel stays where its layout put it.
    void setOffset(const Engine::cVector2& offset) override;

    int getSpecialization() const { return m_specialization; }

  private:
    cCommandersStorage* m_storage;
    tAssign m_assign;
    int m_specialization = kNoSpecialization;
    bool m_wasDown = false;
};

} // namespace Commanders
