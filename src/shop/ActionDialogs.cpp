// The promotions' dialogs (see ActionDialogs.h).
#include "shop/ActionDialogs.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "interfaces/IResourceManager.h"
#include "shop/ActionsManager.h"
#include "shop/BonusActions.h"
#include "shop/BuyWithRealMoney.h"
#include "shop/HappyHoursAction.h"
#include "shop/PurchaseCatalog.h"
#include "shop/UpgradeIcons.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/PageSlider.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

constexpr const char* buyRowElement = "btn_buy";
constexpr const char* sliderElement = "action_slider";
// Indexes for getStateKey and formatStateKeyString: they name the flags that keep the after-battle
// dialogs to a single showing.
constexpr int kActionDialogShownKey = 49;
constexpr int kHappyHoursDialogShownKey = 50;

std::string resolvedKey(const Engine::cXML* node)
{
    std::string key;
    // The layout's purchase_key is resolved for the current payments group; without a catalogue
    // the raw key is used as it is.
    fromWString(key, node->getAttribute("purchase_key"));
    return g_purchaseCatalog != nullptr ? g_purchaseCatalog->resolveKey(key, getPaymentsGroup())
                                        : key;
}

// A buy row needs a product of the catalogue: one without would offer an
// amount of 1 at an empty price. Its purchase key as the layout names it.
bool isOfferedProduct(const std::string& key, const Engine::cXML* node, const char* layout)
{
    // Without a catalogue every row is kept. With one, a key it lacks drops the row, and the log
    // quotes the key as the layout wrote it, not the resolved key, for example "(WW) <layout>:
    // btn_buy 'pack' names no product of <catalogue file>; the row is left out".
    if (g_purchaseCatalog == nullptr || g_purchaseCatalog->hasProduct(key))
        return true;
    std::string named;
    fromWString(named, node->getAttribute("purchase_key"));
    Engine::debugPrintString(
        std::string("(WW) ") + layout + ": " + buyRowElement +
        (named.empty() ? std::string(" without purchase_key")
                       : " '" + named + "' names no product of " + cPurchaseCatalog::kFileName) +
        "; the row is left out");
    return false;
}

guiText* textChild(const guiUnion& dialog, const char* name)
{
    return dynamic_cast<guiText*>(dialog.getChild(name));
}

cHappyHoursAction* happyHours()
{
    return g_actionsManager != nullptr ? g_actionsManager->getHappyHoursAction() : nullptr;
}

template <typename tDialog> tDialog* showFromLayout(const char* path)
{
    // The dialog is made and shown even without resources or a layout; it then has no children.
    auto* dialog = new tDialog();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(path) : nullptr;
    if (layout != nullptr) {
        dialog->load(layout);
        Engine::releaseXml(layout);
    }
    // Set before show, so the dialog is deleted on close even when the layout failed to load.
    dialog->setDeleteOnClose(true);
    dialog->show();
    return dialog;
}

} // namespace

// ---- the actions dialog ----

cActionsDialog::cActionsDialog()
{
    m_traceName = "actions_dialog";
}

cActionsDialog::~cActionsDialog() = default;

void cActionsDialog::draw()
{
    cTemplateDialog::draw();
    // Page markers appear only when the rows fill more than one page.
    if (m_slider && m_slider->getPageCount() > 1)
        m_slider->drawMarkers();
}

int cActionsDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // The slider moves after the base update, whatever was clicked.
    if (m_slider)
        m_slider->update(dt);
    if (clicked != 0 && getChildName(clicked) == "close")
        close(false);
    return clicked;
}

void cActionsDialog::load(const Engine::cXML* node)
{
    Engine::cXML* element = nullptr;
    // The slider is made before the base load, so that the buy rows built during that load can be
    // added to it. Without the element m_slider stays null and the rows are only children of the
    // dialog.
    if (node != nullptr && node->getChild(sliderElement, element))
        m_slider = std::make_unique<cSlider>(element, nullptr);
    cTemplateDialog::load(node);
    if (g_actionsManager == nullptr)
        return;
    const cBonusActionBase* mine = g_actionsManager->getAction(kGoldMineAction);
    if (guiText* bonus = textChild(*this, "bonus_text"); mine != nullptr && bonus != nullptr) {
        const float percent = mine->getPercent();
        // NaN, infinity and values too large for int give 0, so the cast stays in range. The cast
        // truncates, so 12.9 shows as 12.
        const int whole =
            std::isfinite(percent) && std::fabs(percent) < 2.0e9f ? static_cast<int>(percent) : 0;
        // Only the first "%percent_" is replaced; without a gold mine action or "bonus_text" the
        // text keeps its placeholder.
        bonus->setText(replaceFirst(bonus->getText(), u"%percent_", intToWide(whole)));
    }
}

guiObject* cActionsDialog::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // The slider's element makes no widget of its own.
    if (elementName == sliderElement)
        return nullptr;
    if (elementName != buyRowElement || node == nullptr)
        return cTemplateDialog::createObject(node, elementName);
    const std::string key = resolvedKey(node);
    // A row with no product is left out entirely, and so is never added to the slider.
    if (!isOfferedProduct(key, node, actionsDialogPath))
        return nullptr;
    auto* row = new cConfigurableGuiUnion(getFreeId(), nullptr);
    row->load(node);
    row->setCommandHandler(new cBuyWithRealMoney(key, 0));
    if (m_slider) {
        m_slider->addItem(row);
        // The layout is redone after each row, so the pages match the rows made so far.
        m_slider->layout();
    }
    return row;
}

void cActionsDialog::show()
{
    cTemplateDialog::show();
    if (m_slider) {
        // Each showing starts at the first page with no leftover offset.
        m_slider->setCurrentPage(0);
        m_slider->setAppliedOffset(0.0f, 0.0f);
    }
}

// ---- the happy-hours dialog ----

cHappyHoursActionDialog::cHappyHoursActionDialog()
{
    m_traceName = "happy_hours_dialog";
}

cHappyHoursActionDialog::~cHappyHoursActionDialog()
{
    // Removed here as well as in setActive, so a dialog deleted while still active is no longer
    // observed.
    removeTransactionObserver(this);
}

int cHappyHoursActionDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && getChildName(clicked) == "close")
        close(false);
    if (const cHappyHoursAction* action = happyHours(); action != nullptr && m_timerText != nullptr)
        m_timerText->setText(action->getTimerText(u"%s"));
    return clicked;
}

void cHappyHoursActionDialog::load(const Engine::cXML* node)
{
    cTemplateDialog::load(node);
    // fillReward adds the reward icon after the base load, because createObject skipped the
    // "castle" and "magic" elements.
    fillReward(node);
    m_timerText = textChild(*this, "action_timer");
    // m_priceText was set by createObject while the base load built the buy row, so this
    // replacement has to follow it; with several buy rows the last one's price stands.
    if (guiText* price = textChild(*this, "price_text"))
        price->setText(replaceFirst(price->getText(), u"%d", m_priceText));
}

void cHappyHoursActionDialog::fillReward(const Engine::cXML* node)
{
    cHappyHoursAction* action = happyHours();
    if (action == nullptr)
        return;
    if (guiText* bonus = textChild(*this, "bonus_text"))
        bonus->setText(intToWide(action->getPercentValue()));
    if (guiText* economy = textChild(*this, "economy_text"))
        economy->setText(action->getEconomyText());
    const auto [type, subtype] = action->getBonus();
    // The no-ads reward shows "no_ads" in place of "substrate" and adds no icon.
    if (type == cHappyHoursAction::kNoAdsBonus) {
        if (guiObject* noAds = getChild("no_ads")) {
            noAds->setVisible(true);
            noAds->setEnable(true);
        }
        if (guiObject* substrate = getChild("substrate")) {
            substrate->setVisible(false);
            substrate->setEnable(false);
        }
        return;
    }
    // Bonus types other than castle, spell and no-ads leave the dialog without a reward icon.
    if (type != cHappyHoursAction::kCastleBonus && type != cHappyHoursAction::kSpellBonus)
        return;
    const bool castle = type == cHappyHoursAction::kCastleBonus;
    // A null name from castleUpgradeTypeToString becomes empty, which the check below turns into
    // an early return.
    const std::string typeName = castle ? std::string(castleUpgradeTypeToString(subtype) != nullptr
                                                          ? castleUpgradeTypeToString(subtype)
                                                          : "")
                                        : magicTypeToString(subtype);
    Engine::cXML* group = nullptr;
    Engine::cXML* element = nullptr;
    // The layout must hold a "castle" or "magic" group with a child named after the upgrade type;
    // otherwise no icon is made.
    if (node == nullptr || typeName.empty() ||
        !node->getChild(castle ? "castle" : "magic", group) || !group->getChild(typeName, element))
        return;
    cUpgradeIcon* icon =
        castle ? static_cast<cUpgradeIcon*>(new cCastleUpgradeIcon(getFreeId(), element))
               : new cMagicIcon(getFreeId(), element);
    // The icon is added as "icon", and its description fills "upgrade_description".
    addObject(icon, "icon");
    if (guiText* description = textChild(*this, "upgrade_description"))
        description->setText(icon->getDescription());
}

void cHappyHoursActionDialog::setActive(bool active)
{
    cTemplateDialog::setActive(active);
    // The dialog observes transactions only while it is active.
    if (active)
        addTransactionObserver(this);
    else
        removeTransactionObserver(this);
}

guiObject* cHappyHoursActionDialog::createObject(const Engine::cXML* node,
                                                 const std::string& elementName)
{
    // The reward icons' elements are read by load, and only the reward's.
    if (elementName == "castle" || elementName == "magic")
        return nullptr;
    if (elementName != buyRowElement || node == nullptr)
        return cTemplateDialog::createObject(node, elementName);
    const std::string key = resolvedKey(node);
    if (!isOfferedProduct(key, node, happyHoursDialogPath))
        return nullptr;
    if (g_purchaseCatalog != nullptr)
        m_priceText = g_purchaseCatalog->getProductWithBonus(key).m_displayPrice;
    auto* row = new cConfigurableGuiUnion(getFreeId(), nullptr);
    row->load(node);
    auto* handler = new cBuyWithRealMoneyAndBonus(key, 0);
    row->setCommandHandler(handler);
    // The handler is refreshed once it is attached to the row.
    handler->refresh();
    return row;
}

void cHappyHoursActionDialog::onTransaction(const std::string& purchaseKey)
{
    const cHappyHoursAction* action = happyHours();
    // Only a purchase of the action's own product closes the dialog; other transactions leave it
    // open.
    if (action != nullptr && purchaseKey == action->getProductKey())
        close(false);
}

// ---- showing them ----

cActionsDialog* showActionsDialog()
{
    return showFromLayout<cActionsDialog>(actionsDialogPath);
}

cHappyHoursActionDialog* showHappyHoursDialog()
{
    return showFromLayout<cHappyHoursActionDialog>(happyHoursDialogPath);
}

void showActionsDialogAfterBattle()
{
    // Runs only right after mode 3. The flag is set and saved as soon as the dialog shows, so it
    // is shown at most once for that player state.
    if (g_previousGameMode != 3 || g_gameState == nullptr)
        return;
    const char* shownKey = getStateKey(kActionDialogShownKey);
    if (g_gameState->getInt(shownKey, 0) != 0 || g_actionsManager == nullptr)
        return;
    const cBonusActionBase* mine = g_actionsManager->getAction(kGoldMineAction);
    // Needs a gold mine action that is active; otherwise no dialog is shown and the flag stays
    // unset.
    if (mine == nullptr || !mine->isActive())
        return;
    showActionsDialog();
    g_gameState->setInt(shownKey, 1);
    g_gameState->SaveGame();
}

void showHappyHoursDialogAfterBattle()
{
    if (g_previousGameMode != 3 || g_gameState == nullptr)
        return;
    // The flag's key includes the mission name, so the dialog can appear once for each mission.
    const std::string shownKey =
        formatStateKeyString(kHappyHoursDialogShownKey, g_gameState->getMissionName());
    if (g_gameState->getInt(shownKey.c_str(), 0) != 0)
        return;
    const cHappyHoursAction* action = happyHours();
    // The action must be active and must list the mission just played.
    if (action == nullptr || !action->isActive() ||
        !action->isMissionListed(g_gameState->getMissionName()))
        return;
    showHappyHoursDialog();
    g_gameState->setInt(shownKey.c_str(), 1);
    g_gameState->SaveGame();
}
