// A page of castle upgrade or spell icons; see UpgradesPage.h.
#include "shop/UpgradesPage.h"

#include "Platform.h"
#include "TextConversions.h"
#include "interfaces/IStringManager.h"
#include "shop/UpgradeIcons.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "xml/XML.h"

namespace
{

std::u16string translate(const std::u16string& id)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr ? strings->translate(id) : id;
}

// Both null-tolerant helpers let a layout leave out any of these children.
void setShown(guiObject* widget, bool visible, bool enabled)
{
    if (widget != nullptr) {
        widget->setVisible(visible);
        widget->setEnable(enabled);
    }
}

void setText(guiObject* widget, const std::u16string& text)
{
    if (auto* label = dynamic_cast<guiText*>(widget))
        label->setText(text);
}

} // namespace

// m_icons is sized with empty slots before load, because load calls createObject, which indexes
// it; the buy text is read first so the first showSelected can use it.
template <typename T>
cUpgradesPage<T>::cUpgradesPage(int id, const Engine::cXML* node)
    : guiUnion(id), m_icons(T::kSlotCount, nullptr)
{
    if (node != nullptr)
        m_buyText = translate(node->getAttribute("buy_button_start_text"));
    load(node);
    showSelected();
}

template <typename T> cUpgradesPage<T>::~cUpgradesPage() = default;

template <typename T>
guiObject* cUpgradesPage<T>::createObject(const Engine::cXML* node, const std::string& elementName)
{
    // "icon" is asked first: the standard factory logs every name it does
    // not know.
    if (elementName != "icon" || node == nullptr)
        return guiUnion::createObject(node, elementName);
    const std::string tag = wideToUtf8(node->getAttribute("tag"));
    const unsigned type = T::typeOfTag(node->getAttribute("tag"));
    // Both icon kinds set kOtherType equal to kSlotCount, so an unknown tag fails this test.
    if (type >= T::kSlotCount) {
        Engine::debugPrint("(EE) Shop icon \"%s\" names no upgrade; it is left out.", tag.c_str());
        return nullptr;
    }
    if (m_icons[type] != nullptr) {
        Engine::debugPrint("(EE) Shop icon \"%s\" is listed twice; the first one stays.",
                           tag.c_str());
        return nullptr;
    }
    // m_icons keeps a raw pointer only, and the default destructor deletes nothing through it.
    T* icon = new T(getFreeId(), node);
    // Every icon starts deselected; showSelected then marks just the one it picks.
    icon->setSelected(false);
    m_icons[type] = icon;
    return icon;
}

template <typename T> T* cUpgradesPage<T>::getIcon(unsigned type) const
{
    return type < m_icons.size() ? m_icons[type] : nullptr;
}

template <typename T> T* cUpgradesPage<T>::getSelectedIcon() const
{
    return getIcon(m_selected);
}

template <typename T> void cUpgradesPage<T>::select(unsigned type)
{
    // An empty slot or an out-of-range type leaves the selection as it was.
    if (getIcon(type) == nullptr)
        return;
    m_selected = type;
    for (T* icon : m_icons) {
        if (icon != nullptr)
            icon->setSelected(icon == m_icons[type]);
    }
    showSelected();
}

template <typename T> void cUpgradesPage<T>::showSelected()
{
    // When the selected slot is empty, the first icon present is chosen: with slot 0 empty and
    // slot 1 filled, m_selected becomes 1.
    if (getSelectedIcon() == nullptr) {
        for (unsigned type = 0; type < m_icons.size(); ++type) {
            if (m_icons[type] != nullptr) {
                m_selected = type;
                break;
            }
        }
    }
    guiObject* buyButton = getChild("buy_button");
    guiObject* lockedButton = getChild("buy_button_disable");
    T* icon = getSelectedIcon();
    // A page with no icons shows neither buy button.
    if (icon == nullptr) {
        setShown(buyButton, false, false);
        setShown(lockedButton, false, false);
        return;
    }
    icon->setSelected(true);
    setText(getChild("icon_description"), icon->getDescription());
    setText(getChild("icon_name"), icon->getName());
    setText(getChild("levelup_description"), icon->getLevelUpDescription());
    // The price is kept for update, which enables the buy button by it every frame.
    m_price = icon->getPrice();
    // Three cases: a level for sale shows the enabled button with the price, the last level shows
    // no button, and any other case shows the disabled button with the locked text.
    if (icon->canBuy()) {
        setShown(buyButton, true, true);
        setShown(lockedButton, false, false);
        if (auto* button = dynamic_cast<guiButton*>(buyButton))
            button->setCaption(m_buyText + utf8ToWide(std::to_string(m_price)), 0);
    } else if (icon->isMaxLevel()) {
        setShown(buyButton, false, false);
        setShown(lockedButton, false, false);
    } else {
        setShown(buyButton, false, false);
        setShown(lockedButton, true, false);
        if (auto* button = dynamic_cast<guiButton*>(lockedButton))
            button->setCaption(icon->getLockedDescription(), 0);
    }
}

template <typename T> int cUpgradesPage<T>::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    T* icon = getSelectedIcon();
    guiObject* buyButton = getChild("buy_button");
    // The enable state is checked every frame, so stars gained while the page is open enable the
    // button at once.
    if (g_gameState != nullptr && icon != nullptr && buyButton != nullptr && buyButton->isVisible())
        buyButton->setEnable(g_gameState->getStars() >= m_price);
    if (clicked != 0 && clicked == getChildId("buy_button") && icon != nullptr) {
        // A level bought may open the next upgrade of its chain.
        if (icon->buy()) {
            for (T* other : m_icons) {
                if (other != nullptr)
                    other->showState();
            }
        }
        // The selection is shown again even when the purchase fails, so the button matches the
        // current state.
        showSelected();
    }
    // Only the first clicked icon is handled, and the loop stops there.
    for (unsigned type = 0; type < m_icons.size(); ++type) {
        if (m_icons[type] == nullptr || !m_icons[type]->isClicked())
            continue;
        if (type != m_selected)
            select(type);
        break;
    }
    return clicked;
}

// These two explicit instantiations match the extern declarations in the header, so other files
// use them and do not instantiate the template themselves.
template class cUpgradesPage<cCastleUpgradeIcon>;
template class cUpgradesPage<cMagicIcon>;
