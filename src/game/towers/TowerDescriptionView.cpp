/*
 * Builds and draws the description of one tower kind from a layout document. The default
 * constructor gets the document from the resource manager and owns it, so the destructor releases
 * it; the other constructor only borrows it. show throws away any earlier description and loads
 * the kind's child into a new container. It then places the container right or left of the anchor.
 * clear and draw act on that container, and draw does nothing while it is empty.
 */
#include "game/towers/TowerDescriptionView.h"

#include "Conversions.h"
#include "common/gfxRenderer.h"
#include "game/towers/PopupAnchor.h"
#include "interfaces/IResourceManager.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

cTowerDescriptionView::cTowerDescriptionView()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    m_document = resources != nullptr ? resources->getXML(kPath) : nullptr;
    m_ownsDocument = m_document != nullptr;
}

cTowerDescriptionView::cTowerDescriptionView(const Engine::cXML* document) : m_document(document) {}

cTowerDescriptionView::~cTowerDescriptionView()
{
    // The container built from the document's layout goes before the document it came from is
    // released.
    m_description.reset();
    if (m_ownsDocument) {
        auto* document = const_cast<Engine::cXML*>(m_document);
        Engine::releaseXml(document);
    }
}

const char* cTowerDescriptionView::kindChild(int kind)
{
    static const char* const children[] = {"archer", "flame", "balista", "mage"};
    return kind >= 0 && kind < 4 ? children[kind] : nullptr;
}

void cTowerDescriptionView::show(int kind, const Engine::cVector2& anchor)
{
    // The new empty container replaces the old one before the checks, so a kind without a layout
    // leaves an empty description rather than the previous one.
    m_description = std::make_unique<guiUnion>(0);
    const char* name = kindChild(kind);
    const Engine::cXML* child = nullptr;
    if (m_document == nullptr || name == nullptr || !m_document->getChild(name, child) ||
        child == nullptr)
        return;
    m_rightBorder = 0;
    fromWString(m_rightBorder, child->getAttribute("right_border"));
    m_description->load(child);
    float toRight = 0.0f;
    float toLeft = 0.0f;
    fromWString(toRight, child->getAttribute("offset_to_right"));
    fromWString(toLeft, child->getAttribute("offset_to_left"));
    // The container's own position plus the anchor is tested on screen: with a screen width of
    // 1024 and a right border of 200, a test x of 900 is not below 824, so it moves left by
    // offset_to_left.
    const Engine::cVector2 test = fieldToScreen(m_description->getPosition() + anchor);
    if (test.x < static_cast<float>(g_screenWidth - m_rightBorder))
        m_description->setOffset(Engine::cVector2(anchor.x + toRight, anchor.y));
    else
        m_description->setOffset(Engine::cVector2(anchor.x - toLeft, anchor.y));
}

void cTowerDescriptionView::clear()
{
    m_description.reset();
}

void cTowerDescriptionView::draw()
{
    if (m_description)
        m_description->draw();
}
