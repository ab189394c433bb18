// The stand-alone dialog (see Dialog.h).
#include "ui/Dialog.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxRenderer.h"
#include "interfaces/IResourceManager.h"
#include "ui/guiButtonEx.h"
#include "ui/guiImage.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "ui/guiTiledImage.h"
#include "xml/XML.h"

namespace
{

constexpr int kLeftButtonId = 1;
constexpr int kRightButtonId = 2;
constexpr int kFirstStaticId = 3;
constexpr int kStarsTextId = 100;
constexpr int kBuyStarsId = 101;

const Engine::cXML* layoutOf(const char* path)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (resources == nullptr || path == nullptr || *path == '\0')
        return nullptr;
    const Engine::cXML* layout = resources->getXML(path);
    // A missing file comes back as an empty document.
    if (layout == nullptr || (layout->getChildCount() == 0 && layout->getAttributes().empty())) {
        Engine::debugPrint("(EE) Dialog layout %s is missing.", path);
        return nullptr;
    }
    return layout;
}

guiObject* createStaticWidget(int id, const Engine::cXML* child)
{
    if (!child->getAttribute("string").empty())
        return new guiText(id, child);
    if (!child->getAttribute("tile_size").empty())
        return new guiTiledImage(id, child);
    return new guiImage(id, child);
}

// Replaces the first "%d" after from by the number; returns where the search goes on.
std::size_t replaceNumber(std::u16string& text, std::size_t from, int number)
{
    const std::size_t at = text.find(u"%d", from);
    if (at == std::u16string::npos)
        return std::u16string::npos;
    const std::u16string digits = toWString(number);
    text.replace(at, 2, digits);
    return at + digits.size();
}

} // namespace

cDialog::cDialog() = default;

cDialog::cDialog(const Engine::cXML* element)
{
    load(element);
}

cDialog::cDialog(const char* layoutPath)
{
    if (const Engine::cXML* layout = layoutOf(layoutPath))
        load(layout);
}

cDialog::~cDialog()
{
    if (m_widgets != nullptr) {
        if (m_shown)
            m_widgets->hideAll();
        guiManager::destroy(m_widgets);
    }
}

void cDialog::load(const Engine::cXML* element)
{
    if (element == nullptr)
        return;
    if (m_widgets != nullptr)
        guiManager::destroy(m_widgets);
    m_widgets = new guiManager;
    m_leftButton = nullptr;
    m_rightButton = nullptr;
    m_appearEffect.load(element, nullptr);
    m_offset = Engine::cVector2();
    fromWString(m_offset, element->getAttribute("offset"));
    m_autocenter = false;
    fromWString(m_autocenter, element->getAttribute("autocenter"));
    fromWString(m_boundingBox, element->getAttribute("bounding_box"));

    const Engine::cXML* statics = nullptr;
    if (element->getChild("static", statics)) {
        const int count = int(statics->getChildCount());
        for (int n = 0; n < count; ++n) {
            Engine::cXML* child = nullptr;
            if (statics->getChildAt(unsigned(n), child, nullptr) && child != nullptr)
                m_widgets->add(createStaticWidget(kFirstStaticId + n, child));
        }
    }
    const Engine::cXML* button = nullptr;
    if (element->getChild("btnleft", button)) {
        m_leftButton = new guiButtonEx(kLeftButtonId, button);
        m_widgets->add(m_leftButton);
    }
    if (element->getChild("btnright", button)) {
        m_rightButton = new guiButtonEx(kRightButtonId, button);
        m_widgets->add(m_rightButton);
    }
    if (m_autocenter)
        centre();
    m_loaded = true;
}

void cDialog::centre()
{
    if (m_widgets == nullptr)
        return;
    const int width = g_screenWidth, height = g_screenHeight;
    m_position.x = float((width - m_boundingBox.x) / 2) + m_offset.x;
    m_position.y = float((height - m_boundingBox.y) / 2) + m_offset.y;
    m_widgets->setOffsetAll(m_position);
}

void cDialog::show(bool shown)
{
    m_appearEffect.start(shown);
    m_shown = shown;
    if (m_widgets == nullptr)
        return;
    if (shown)
        m_widgets->showAll();
    else
        m_widgets->hideAll();
}

bool cDialog::isShown()
{
    return m_shown;
}

bool cDialog::update(float dt)
{
    if (!m_loaded || !m_shown || m_widgets == nullptr) {
        m_result = 0;
        return false;
    }
    m_appearEffect.m_elapsed += dt;
    m_result = m_widgets->update(dt, nullptr);
    if (m_result == 0 && isBackRequested()) {
        setBackRequested(false);
        m_result = m_rightButton != nullptr ? kRightButtonId : kLeftButtonId;
    }
    if (m_result == 0)
        return false;
    consumeInput(0);
    if (m_result == kLeftButtonId && m_leftCallback != nullptr)
        m_leftCallback(m_leftArgument);
    else if (m_result == kRightButtonId && m_rightCallback != nullptr)
        m_rightCallback(m_rightArgument);
    return true;
}

void cDialog::draw()
{
    if (g_screenSizeChanged && m_autocenter)
        centre();
    if (!m_loaded || !m_shown || m_widgets == nullptr)
        return;
    if (!m_appearEffect.isActive()) {
        m_widgets->draw();
        return;
    }
    m_appearEffect.apply(true);
    m_widgets->draw();
    m_appearEffect.apply(false);
}

void cDialog::addObject(guiObject* widget)
{
    if (widget == nullptr)
        return;
    if (m_widgets == nullptr)
        m_widgets = new guiManager;
    m_widgets->add(widget);
    m_widgets->setOffsetAll(m_position);
}

guiObject* cDialog::findObject(int id)
{
    return m_widgets != nullptr ? m_widgets->find(id) : nullptr;
}

void cDialog::setLeftButtonCallback(tDialogCallback callback, int argument)
{
    m_leftCallback = callback;
    m_leftArgument = argument;
}

void cDialog::setRightButtonCallback(tDialogCallback callback, int argument)
{
    m_rightCallback = callback;
    m_rightArgument = argument;
}

cStarsDialog::cStarsDialog(const char* layoutPath, int requiredStars, int playerStars)
    : m_requiredStars(requiredStars), m_playerStars(playerStars)
{
    if (const Engine::cXML* layout = layoutOf(layoutPath))
        loadStars(layout);
}

void cStarsDialog::loadStars(const Engine::cXML* element)
{
    const Engine::cXML* textNode = nullptr;
    if (!element->getChild("text", textNode)) {
        Engine::debugPrint("(EE) Stars dialog layout has no 'text' element.");
        return;
    }
    load(element);
    auto* text = new guiText(kStarsTextId, textNode);
    // Plain replacement: the layout's text is never used as a format.
    std::u16string shown = text->getText();
    const std::size_t next = replaceNumber(shown, 0, m_playerStars);
    if (next != std::u16string::npos)
        replaceNumber(shown, next, m_requiredStars);
    text->setText(shown);
    addObject(text);

    const Engine::cXML* buy = nullptr;
    if (element->getChild("btnbuystars", buy)) {
        const bool enough = m_playerStars >= m_requiredStars;
        auto* buyButton = new guiButtonEx(kBuyStarsId, buy);
        addObject(buyButton);
        if (m_leftButton != nullptr)
            m_leftButton->setVisible(enough);
        buyButton->setVisible(!enough);
        buyButton->setVisible(false);
        const Engine::cXML* centred = nullptr;
        if (!enough && element->getChild("btnrightcenter", centred)) {
            m_widgets->remove(kRightButtonId);
            m_rightButton = new guiButtonEx(kRightButtonId, centred);
            m_widgets->add(m_rightButton);
        }
    }
    m_widgets->setOffsetAll(m_position);
}

bool cStarsDialog::update(float dt)
{
    const bool activated = cDialog::update(dt);
    if (activated && m_result == kBuyStarsId && m_leftCallback != nullptr)
        m_leftCallback(m_leftArgument);
    return activated;
}
