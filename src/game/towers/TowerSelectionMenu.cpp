/*
 * The menu that buys a tower on an empty place: readTowerOffers takes each of four kinds' first
 * price and attack radius from the hierarchy's root nodes, and the menu builds one buy button per
 * kind plus a hidden check button. show opens it at a place with the place's bonus caption and an
 * appear animation; update ignores presses while it appears, a first press on a kind swaps that
 * button for the check button and shows range and description, and a press on check returns the
 * kind. Some kinds stay locked until a mission unlocks them. The tutorial manager is told when the
 * menu opens, a kind is chosen and a tower is bought.
 */
#include "game/towers/TowerSelectionMenu.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "common/PointerInput.h"
#include "common/gfxSprite.h"
#include "effects/FloatingTexts.h"
#include "game/Game.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/towers/BuyTowerButton.h"
#include "game/towers/PopupAnchor.h"
#include "game/towers/TowerDescriptionView.h"
#include "game/towers/TowersHierarchy.h"
#include "help/TutorialKinds.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "interfaces/IStringManager.h"
#include "system/GameState.h"
#include "ui/guiManager.h"
#include "ui/guiObject.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace
{

// Button layout children in id order: index 0 is id 1.
constexpr const char* kButtonChildren[] = {"tower_archer", "tower_flame", "tower_balista",
                                           "tower_mage"};

std::u16string translatedString(const Engine::cXML* layout, const char* key)
{
    // An empty id is returned as it is, untranslated.
    const std::u16string& id = layout->getAttribute(key);
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr && !id.empty() ? strings->translate(id) : id;
}

std::vector<float> readFloatList(const std::u16string& text)
{
    std::string narrow;
    fromWString(narrow, text);
    // Commas become spaces, so "1,0.5,0" and "1 0.5 0" both read as three values.
    for (char& c : narrow)
        if (c == ',')
            c = ' ';
    std::vector<float> values;
    std::istringstream words(narrow);
    for (std::string word; words >> word;) {
        float value = 0.0f;
        fromString(value, word);
        values.push_back(value);
    }
    return values;
}

// The percentage of a place bonus factor: 1.2 gives 20. The factor is a
// float, so the product is held a hair below the next integer before the
// ceiling (1.2f - 1 is 0.20000005, which would give 21).
int bonusPercent(float factor)
{
    const double percent = (static_cast<double>(factor) - 1.0) * 100.0;
    return static_cast<int>(std::ceil(percent - 1e-3));
}

} // namespace

tTowerOffers readTowerOffers()
{
    tTowerOffers offers;
    cTowersHierarchy* hierarchy = getTowersHierarchy();
    // A kind without a root node keeps its default-built offer.
    for (int kind = 0; kind < 4 && hierarchy != nullptr; ++kind)
        if (const cNode* root = hierarchy->getRootNode(kind))
            offers[static_cast<size_t>(kind)] = {root->m_price[0], root->m_attackRadius[0]};
    return offers;
}

cTowerSelectionMenu::cTowerSelectionMenu(const tTowerOffers& offers)
    : m_buttons(new guiManager(), &guiManager::destroy), m_offers(offers)
{
    m_appear.m_time = kAppearTime;
    // Elapsed starts at the full time, so the menu is not appearing until show starts the
    // animation.
    m_appear.m_elapsed = kAppearTime;
    m_description = std::make_unique<cTowerDescriptionView>();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(kPath) : nullptr;
    if (layout == nullptr)
        Engine::debugPrintString("(WW:cTowerSelectionMenu) no " + std::string(kPath));
    load(layout);
    if (layout != nullptr)
        Engine::releaseXml(layout);
}

cTowerSelectionMenu::cTowerSelectionMenu(const tTowerOffers& offers, const Engine::cXML* layout,
                                         const Engine::cXML* descriptions)
    : m_buttons(new guiManager(), &guiManager::destroy), m_offers(offers)
{
    m_appear.m_time = kAppearTime;
    m_appear.m_elapsed = kAppearTime;
    m_description = std::make_unique<cTowerDescriptionView>(descriptions);
    load(layout);
}

cTowerSelectionMenu::~cTowerSelectionMenu() = default;

void cTowerSelectionMenu::load(const Engine::cXML* layout)
{
    if (layout == nullptr)
        return;
    m_textSpeed = translatedString(layout, "text_speed");
    m_textRange = translatedString(layout, "text_range");
    m_textDamage = translatedString(layout, "text_damage");
    m_bonusLabel = std::make_unique<guiText>(0, layout, "bonus_text");
    // The label's layout position is kept as an offset from the menu's anchor.
    m_bonusOffset = m_bonusLabel->getPosition();
    m_bonusLabel->setVisible(false);
    m_bonusLabel->setEnable(false);
    arrayFromString(m_border, layout->getAttribute("border_delta"));
    m_rangeSprite = std::make_unique<gfxSprite>(layout, "range");
    const Engine::cXML* slots = nullptr;
    if (layout->getChild("slots", slots) && slots != nullptr)
        createButtons(slots);
}

void cTowerSelectionMenu::createButtons(const Engine::cXML* slots)
{
    const std::vector<float> glow = readFloatList(slots->getAttribute("tower_glow_color"));
    // With no colour listed, the buttons keep the glow colour their layout gives them.
    if (glow.empty())
        Engine::debugPrintString(
            "(WW:cTowerSelectionMenu) empty tower_glow_color: buttons keep their glow");
    const auto addButton = [&](int id, const char* child, int price) {
        auto* button = new cBuyTowerButton(id, slots, child);
        button->setPrice(price);
        if (!glow.empty())
            button->setGlowColor(glow[0], glow[1 % glow.size()], glow[2 % glow.size()]);
        m_buttons->add(button);
        return button;
    };
    // Button ids are the kind plus one, ids 1 to 4.
    for (int kind = 0; kind < 4; ++kind)
        addButton(kind + 1, kButtonChildren[kind], m_offers[static_cast<size_t>(kind)].price);
    // Ids 4, 2 and 3 are gated; id 1, the first kind, is always available.
    applyMissionGate(4, "mission_to_open_mages", "mission_name_to_open_mages");
    applyMissionGate(2, "mission_to_open_flames", "mission_name_to_open_flames");
    applyMissionGate(3, "mission_to_open_balistas", "mission_name_to_open_balistas");
    // The check button starts at price 0; select gives it the chosen kind's price and position.
    cBuyTowerButton* check = addButton(kCheckButton, "check", 0);
    check->setVisible(false);
    check->setEnable(false);
}

void cTowerSelectionMenu::applyMissionGate(int id, const char* unlockKey,
                                           const char* openingMissionKey)
{
    cBuyTowerButton* button = getButton(id);
    if (button == nullptr)
        return;
    // A kind is available once unlocked, or in the battle whose mission name the setting names as
    // the one that opens it.
    bool available = g_gameState != nullptr && g_gameState->isUnlocked(unlockKey);
    if (!available) {
        // An unset key must not match a battle without a mission name.
        const std::string opening = getAppSettingString(openingMissionKey);
        available = !opening.empty() && opening == getCurrentMissionName();
    }
    button->setVisible(available);
    button->setEnable(available);
    button->setLocked(!available);
    // A locked button's captions are hidden with it.
    for (size_t i = 0; i < button->getCaptionCount(); ++i)
        button->getCaption(i)->setVisible(available);
}

cBuyTowerButton* cTowerSelectionMenu::getButton(int id) const
{
    return dynamic_cast<cBuyTowerButton*>(m_buttons->find(id));
}

Engine::cVector2 cTowerSelectionMenu::getScreenAnchor() const
{
    return clampToScreen(fieldToScreen(m_placePosition), m_border);
}

void cTowerSelectionMenu::setFloatingTexts(cFloatingTexts* texts, const Engine::cVector2& offset)
{
    m_floatingTexts = texts;
    m_floatingOffset = offset;
}

void cTowerSelectionMenu::fillBonusText()
{
    // Kind 0 means no bonus; 1, 2 and 3 pick the damage, range and speed captions; an unknown kind
    // keeps the previous text.
    switch (m_place->getBonusKind()) {
    case 0:
        m_bonusText.clear();
        break;
    case 1:
        m_bonusText = m_textDamage;
        break;
    case 2:
        m_bonusText = m_textRange;
        break;
    case 3:
        m_bonusText = m_textSpeed;
        break;
    default:
        Engine::debugPrintString("(WW:cTowerSelectionMenu) wrong bonus");
        return;
    }
    // For kind 0 the text stays empty, since an empty caption holds no "%d".
    m_bonusText = formatBonus(m_bonusText, m_place->getBonusValue());
}

std::u16string cTowerSelectionMenu::formatBonus(const std::u16string& caption, float factor)
{
    // The caption is translated text: it is searched, never used as a format.
    std::u16string text = caption;
    const size_t at = text.find(u"%d");
    // Only the first "%d" is replaced: "+%d damage" with factor 1.2 gives "+20 damage".
    if (at != std::u16string::npos)
        text.replace(at, 2, toWString(bonusPercent(factor)));
    return text;
}

void cTowerSelectionMenu::resetButtons()
{
    // The loop shows the check button too, so it is hidden again right after.
    for (int id = 1; id <= kCheckButton; ++id)
        if (cBuyTowerButton* button = getButton(id)) {
            button->setVisible(true);
            button->setEnable(true);
        }
    if (cBuyTowerButton* check = getButton(kCheckButton)) {
        check->setVisible(false);
        check->setEnable(false);
    }
}

void cTowerSelectionMenu::show(bool show, cTowerPlace* place, float x, float y)
{
    if (m_description)
        m_description->clear();
    // The position is stored even when closing; the closed menu's buttons sit at the raw place
    // position.
    m_placePosition = Engine::cVector2(x, y);
    if (show && place != nullptr) {
        m_place = place;
        fillBonusText();
        const Engine::cVector2 anchor = getScreenAnchor();
        if (m_bonusLabel) {
            const bool visible = place->getBonusKind() != 0 && !m_bonusText.empty();
            m_bonusLabel->setVisible(visible);
            m_bonusLabel->setEnable(visible);
            m_bonusLabel->setText(m_bonusText);
            // The label is placed at the anchor plus its layout offset plus the floating-text
            // offset.
            m_bonusLabel->setPosition(anchor + m_bonusOffset + m_floatingOffset);
        }
        m_buttons->setOffsetAll(anchor);
        // The appear animation starts from the place's screen point.
        m_appear.m_pos = fieldToScreen(m_placePosition);
        m_appear.m_anchor = 0;
        m_appear.start(true);
        m_shown = true;
    } else {
        if (m_bonusLabel) {
            m_bonusLabel->setVisible(false);
            m_bonusLabel->setEnable(false);
        }
        m_buttons->setOffsetAll(m_placePosition);
        m_place = nullptr;
        m_shown = false;
    }
    // Every show, open or closed, clears the chosen kind and its range ellipse.
    m_selectedKind = -1;
    m_range = 0.0f;
    m_pressWhileAppearing = false;
    // The buttons are not updated while the menu is closed or appearing, so a
    // press they last saw (the check button's, which closed the menu) may never
    // see its release; held on, it would swallow the first press on a kind.
    m_buttons->releasePointer();
    resetButtons();
    // A deployment lesson follows the menu; its guide points at the kind's button.
    if (cTutorialManager* tutorials = getTutorialManager()) {
        const auto deploy = tutorials->getActiveDeploymentTutorial();
        // The lesson's button id is the tower type plus one; a closed menu passes no position.
        guiObject* buy = deploy && m_shown ? m_buttons->find(deploy->getTowerType() + 1) : nullptr;
        const Engine::cVector2 at = buy != nullptr ? buy->getScreenPosition() : Engine::cVector2();
        tutorials->onSelectionMenuShown(m_shown, buy != nullptr ? &at : nullptr);
    }
}

int cTowerSelectionMenu::update(float dt, bool& consumed)
{
    // Elapsed grows while the menu is closed too, so it stays past the appear time.
    m_appear.m_elapsed += dt;
    if (m_bonusLabel)
        m_bonusLabel->update(dt);
    if (!m_shown)
        return -1;
    // The menu takes no press while it appears, but a press on one of its
    // buttons is still the menu's, to its release: it chooses nothing, and
    // neither the tower nor the place behind the button sees it.
    const bool appearing = m_appear.m_elapsed < kAppearTime;
    Engine::cVector2 at;
    const bool held = isInputPressed(0, &at);
    if (held && hasInputChanged(0))
        m_pressWhileAppearing = appearing && !isInputConsumed(0) && hitsButton(at);
    if (m_pressWhileAppearing) {
        consumeInput(0);
        consumed = true;
        // The release frame is consumed too, then the flag clears.
        if (!held)
            m_pressWhileAppearing = false;
        return -1;
    }
    if (appearing)
        return -1;
    const int id = m_buttons->update(dt, &consumed);
    // An unchanged pointer chooses nothing, so holding a button does not select again each frame.
    if (!hasInputChanged(0))
        return -1;
    if (id >= 1 && id <= 4) {
        // A deployment lesson's guide moves from the kind to the check button
        // that takes its place.
        if (cTutorialManager* tutorials = getTutorialManager())
            if (guiObject* chosen = m_buttons->find(id))
                tutorials->onTowerChosen(chosen->getScreenPosition());
        m_selectedKind = id - 1;
        select(id);
        return -1;
    }
    // The check button returns the chosen kind index, 0 to 3.
    if (id == kCheckButton)
        return confirm();
    return -1;
}

bool cTowerSelectionMenu::hitsButton(const Engine::cVector2& screen) const
{
    // Only visible, enabled widgets count as hit.
    for (guiObject* widget : m_buttons->getObjects())
        if (widget != nullptr && widget->isVisible() && widget->isEnabled() &&
            widget->hitTest(screen))
            return true;
    return false;
}

void cTowerSelectionMenu::select(int id)
{
    cBuyTowerButton* button = getButton(id);
    cBuyTowerButton* check = getButton(kCheckButton);
    // An unaffordable kind changes nothing: the buttons stay as they were.
    if (button == nullptr || check == nullptr || getBattleMoney() < button->getPrice())
        return;
    // All buttons reappear, then the chosen one is hidden and the check button takes its place and
    // price.
    for (int other = 1; other <= kCheckButton; ++other)
        if (cBuyTowerButton* each = getButton(other)) {
            each->setVisible(true);
            each->setEnable(true);
        }
    button->setVisible(false);
    button->setEnable(false);
    check->setPosition(button->getPosition());
    check->setPrice(button->getPrice());
    // A range above zero makes draw show the ellipse.
    m_range = m_offers[static_cast<size_t>(id - 1)].range;
    m_description->show(id - 1, getScreenAnchor());
}

int cTowerSelectionMenu::confirm()
{
    if (cGame* game = cGame::get()) {
        // Buying re-enables the game's controls and every tower place.
        game->setControlsEnabled(true);
        if (cWorld* world = game->getWorld())
            world->allowAllPlaces();
    }
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->onTowerPurchased();
    resetButtons();
    // The check button is hidden again; the menu stays marked as shown.
    return m_selectedKind;
}

void cTowerSelectionMenu::draw()
{
    if (!m_shown)
        return;
    if (m_range > 0.0f && m_rangeSprite) {
        const int width = m_rangeSprite->drawnWidth();
        if (width > 0) {
            // The range is scaled by the battle zoom because it is drawn at screen coordinates:
            // range 60, width 40 and zoom 1.5 give 4.5 across and 3.15 down.
            const float scale = m_range * 2.0f / static_cast<float>(width) * battleZoom();
            const Engine::cVector2 at = fieldToScreen(m_placePosition);
            m_rangeSprite->draw(at.x, at.y, 0.0f, scale, scale * 0.7f);
        } else {
            Engine::debugPrintString("(WW:cTowerSelectionMenu) range sprite of width 0 not drawn");
        }
    }
    // The appear transform covers the buttons and description only; the bonus label is drawn after
    // it ends.
    m_appear.apply(true);
    m_buttons->setOffsetAll(getScreenAnchor());
    m_buttons->draw();
    if (m_description)
        m_description->draw();
    m_appear.apply(false);
    if (m_bonusLabel && m_bonusLabel->isVisible())
        m_bonusLabel->draw();
}

void cTowerSelectionMenu::floatBonusText()
{
    if (m_bonusText.empty())
        return;
    if (m_floatingTexts != nullptr)
        m_floatingTexts->addText(m_bonusText, getScreenAnchor());
    // Cleared after floating, so the bonus text floats once per show.
    m_bonusText.clear();
}
