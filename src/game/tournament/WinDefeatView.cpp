// The victory or defeat banner; see WinDefeatView.h.
#include "game/tournament/WinDefeatView.h"

#include "Conversions.h"
#include "Platform.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

namespace
{
// The display time: read by the banner itself.
constexpr const char* kTimerElement = "show_timer";
} // namespace

// The victory flag picks the layout. Without a resource manager the layout counts as missing, and
// the banner is built empty.
cWinDefeatView::cWinDefeatView(bool victory)
    : guiUnion(1), m_victory(victory), m_timer(std::make_unique<sCountDown>())
{
    const char* file = victory ? kVictoryFile : kDefeatFile;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* layout = resources != nullptr ? resources->getXML(file) : nullptr;
    if (layout == nullptr)
        Engine::debugPrint("(WW) %s not found: the banner is empty", file);
    // load runs even on a null layout, so the timer still gets the default time; the layout is
    // released only after load has read it, and only when one was obtained.
    load(layout);
    if (layout != nullptr)
        Engine::releaseXmlByName(file);
}

cWinDefeatView::cWinDefeatView(bool victory, const Engine::cXML* layout)
    : guiUnion(1), m_victory(victory), m_timer(std::make_unique<sCountDown>())
{
    load(layout);
}

cWinDefeatView::~cWinDefeatView() = default;

void cWinDefeatView::load(const Engine::cXML* node)
{
    float time = kDefaultTime;
    if (node != nullptr) {
        guiUnion::load(node);
        const Engine::cXML* timer = nullptr;
        if (node->getChild(kTimerElement, timer) && timer != nullptr)
            fromWString(time, timer->getAttribute("time"));
    }
    // Without a show_timer child the time stays kDefaultTime. Every load sets the period again and
    // restarts the count, so loading a layout starts the display time over.
    m_timer->init(time);
    m_timer->restart();
}

bool cWinDefeatView::readsOwnElement(const std::string& elementName) const
{
    return elementName == kTimerElement;
}

int cWinDefeatView::update(float dt)
{
    // Once the count reports it has run out, the banner deactivates itself; guiUnion::update still
    // runs in that same frame.
    if (m_timer->update(dt) && isVisible())
        setActive(false);
    return guiUnion::update(dt);
}

void cWinDefeatView::draw()
{
    guiUnion::draw();
}
