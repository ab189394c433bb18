// The buy-tower menu that opens over an empty tower place: four buy buttons
// (archer, flame, balista, mage) with the price of each kind's first level,
// and a check button. A press on a buy button chooses the kind: its range
// shows as an ellipse on the field, its description beside the menu, and the
// check button takes the pressed button's place and price; a press on the
// check button confirms, and the towers manager buys the kind. Kinds other
// than the archer open with the missions. The menu also shows the bonus of the
// place and floats it up after a purchase.
//
// Layout game/tower_selection_menu.xml: "text_speed", "text_range",
// "text_damage" (string ids, "%d" for the percentage), "border_delta" (left,
// right, top, bottom), children "bonus_text" (text), "range" (sprite) and
// "slots" ("tower_glow_color" and the buttons "tower_archer", "tower_flame",
// "tower_balista", "tower_mage", "check").
#pragma once

#include "common/AppearEffect.h"
#include "game/towers/Array.h"
#include "game/towers/TowersManager.h"
#include "math/Vector2.h"

#include <array>
#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class cBuyTowerButton;
class cFloatingTexts;
class cTowerDescriptionView;
class cTowerPlace;
class gfxSprite;
class guiManager;
class guiText;

// What the menu offers of a tower kind: the price and attack radius of the
// first level of the kind's root in the tower hierarchy.
struct sTowerOffer {
    int price = 0;
    float range = 0.0f;
};
using tTowerOffers = std::array<sTowerOffer, 4>;
// The offers of the loaded tower hierarchy; kinds without a root offer 0.
tTowerOffers readTowerOffers();

class cTowerSelectionMenu : public iBuyMenu
{
  public:
    static constexpr const char* kPath = "game/tower_selection_menu.xml";
    static constexpr float kAppearTime = 0.25f;
    // Button ids: kinds 0 to 3 are buttons 1 to 4.
    static constexpr int kCheckButton = 5;

    // Reads the layout through the resource manager.
    explicit cTowerSelectionMenu(const tTowerOffers& offers);
    // Reads the given layouts (the menu's and the descriptions', either may be null).
    cTowerSelectionMenu(const tTowerOffers& offers, const Engine::cXML* layout,
                        const Engine::cXML* descriptions);
    cTowerSelectionMenu(const cTowerSelectionMenu&) = delete;
    cTowerSelectionMenu& operator=(const cTowerSelectionMenu&) = delete;
    ~cTowerSelectionMenu() override;

    // Opens at a place (true, the place, its field position) or closes
    // (false, null, 0, 0).
    void show(bool show, cTowerPlace* place, float x, float y);
    // The towers manager's way: open at a place, close.
    void show(cTowerPlace* place, const Engine::cVector2& at) override
    {
        show(true, place, at.x, at.y);
    }
    void close() override { show(false, nullptr, 0.0f, 0.0f); }
    bool isOpen() const override { return m_shown; }
    // -1, or the tower kind 0 to 3 that the check button confirmed. consumed
    // tells whether one of the menu's widgets holds the pointer.
    int update(float dt, bool& consumed) override;
    void draw() override;
    // Floats the bonus text up from the menu (after a purchase) and clears it.
    void floatBonusText() override;

    const Engine::cVector2& getPosition() const { return m_placePosition; }
    cTowerPlace* getPlace() const override { return m_place; }
    bool isShown() const { return m_shown; }
    int getSelectedKind() const { return m_selectedKind; }
    float getRange() const { return m_range; }
    const std::u16string& getBonusText() const { return m_bonusText; }
    guiText* getBonusLabel() const { return m_bonusLabel.get(); }
    guiManager* getButtons() const { return m_buttons.get(); }
    cBuyTowerButton* getButton(int id) const;
    cTowerDescriptionView* getDescriptionView() const { return m_description.get(); }
    // The place on screen, held inside the border margins.
    Engine::cVector2 getScreenAnchor() const;

    // A bonus caption with the percentage of a place factor in place of its
    // first "%d" (1.2 gives 20).
    static std::u16string formatBonus(const std::u16string& caption, float factor);

    // Where bonus texts float up ("floating3" of the battle); not owned, may be null.
    void setFloatingTexts(cFloatingTexts* texts, const Engine::cVector2& offset);

  private:
    void load(const Engine::cXML* layout);
    void createButtons(const Engine::cXML* slots);
    // Locks a kind's button unless the missions opened the kind.
    void applyMissionGate(int id, const char* unlockKey, const char* openingMissionKey);
    void fillBonusText();
    void resetButtons();
    // Whether a shown button of the menu lies under a screen point.
    bool hitsButton(const Engine::cVector2& screen) const;
    void select(int id);
    int confirm();

    cTowerPlace* m_place = nullptr;
    std::u16string m_textSpeed;
    std::u16string m_textDamage;
    std::u16string m_textRange;
    std::u16string m_bonusText;
    std::unique_ptr<guiText> m_bonusLabel;
    // The label's layout position: where it stands from the menu's anchor.
    Engine::cVector2 m_bonusOffset;
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_buttons;
    sAppearEffect m_appear;
    // A press landed on a button while the menu appeared and is still held
    // (or released only in this frame).
    bool m_pressWhileAppearing = false;
    bool m_shown = false;
    Engine::cVector2 m_placePosition;
    int m_selectedKind = -1;
    float m_range = 0.0f;
    std::unique_ptr<gfxSprite> m_rangeSprite;
    cArray<float, 4> m_border;
    std::unique_ptr<cTowerDescriptionView> m_description;
    tTowerOffers m_offers;
    cFloatingTexts* m_floatingTexts = nullptr;
    Engine::cVector2 m_floatingOffset;
};
