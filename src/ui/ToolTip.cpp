// The hint bubble's queue and timing (see ToolTip.h).
#include "ui/ToolTip.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "Trace.h"
#include "common/GlobalAccessors.h"
#include "common/gfxRenderer.h"
#include "help/GameGuide.h"
#include "interfaces/IInput.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/ToolTipBack.h"
#include "ui/guiInput.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

// The id handed to getStateKey when shownKey looks for a registered pattern; with none registered,
// or an empty one, the built-in "is_tip_%d_shown" is used.
constexpr int kShownKeyId = 5;
constexpr const char* kTooltipFile = "common/tooltip.xml";

// Points at the most recently constructed tool tip; a destructor clears it only while it still
// points at that same instance.
cToolTip* g_instance = nullptr;
// Empty until setTipStore installs callbacks; get, set and save each fall back to the player state
// on their own, so a store may replace only some of them.
cToolTip::sTipStore g_store;

// With neither a store getter nor a player state the default comes back, so every hint then reads
// as unseen.
int storedInt(const std::string& key, int defaultValue)
{
    if (g_store.get)
        return g_store.get(key, defaultValue);
    return g_gameState != nullptr ? g_gameState->getInt(key.c_str(), defaultValue) : defaultValue;
}

void storeInt(const std::string& key, int value)
{
    if (g_store.set)
        g_store.set(key, value);
    else if (g_gameState != nullptr)
        g_gameState->setInt(key.c_str(), value);
}

void saveStore()
{
    if (g_store.save)
        g_store.save();
    else if (g_gameState != nullptr)
        g_gameState->SaveGame();
}

} // namespace

cToolTip* getToolTip()
{
    return g_instance;
}

void cToolTip::setTipStore(sTipStore store)
{
    g_store = std::move(store);
}

// Only the first "%d" is replaced, so hint 3 gives "is_tip_3_shown"; a pattern without "%d" gives
// one key shared by every hint.
std::string cToolTip::shownKey(int hint)
{
    const char* registered = getStateKey(kShownKeyId);
    std::string key = registered != nullptr && *registered != '\0' ? registered : "is_tip_%d_shown";
    const std::size_t at = key.find("%d");
    if (at != std::string::npos)
        key.replace(at, 2, std::to_string(hint));
    return key;
}

cToolTip::cToolTip() : m_widgets(new guiManager)
{
    g_instance = this;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    const Engine::cXML* file = resources != nullptr ? resources->getXML(kTooltipFile) : nullptr;
    // A file with neither children nor attributes counts as missing; the tool tip then has no
    // bubble and no tips, and showTip refuses every hint.
    if (file == nullptr || (file->getChildCount() == 0 && file->getAttributes().empty())) {
        Engine::debugPrint("(WW) %s is missing: no hints.", kTooltipFile);
        return;
    }
    fromWString(m_timeoutPeriod, file->getAttribute("required_timeout"));
    const Engine::cXML* background = nullptr;
    // Without a "background" child no bubble exists, so showTip and update do nothing.
    if (file->getChild("background", background)) {
        m_bubble = new cToolTipBack(1, background);
        m_widgets->add(m_bubble);
    }
    Engine::cXML* tips = nullptr;
    if (file->getChild("tips", tips)) {
        const unsigned count = tips->getChildCount();
        for (unsigned i = 0; i < count; ++i) {
            Engine::cXML* node = nullptr;
            // An unreadable child gets no slot, so the tips after it take numbers one lower than
            // their child position.
            if (!tips->getChildAt(i, node) || node == nullptr)
                continue;
            sTip tip;
            tip.text = node->getAttribute("text");
            fromWString(tip.width, node->getAttribute("width"));
            fromWString(tip.showArrow, node->getAttribute("show_arrow"));
            // The key uses the tip's number in m_tips rather than i, so it matches the number that
            // showTip, close and loadShownTips use.
            tip.shown = storedInt(shownKey(int(m_tips.size())), 0) != 0;
            m_tips.push_back(std::move(tip));
        }
    }
}

cToolTip::~cToolTip()
{
    if (g_instance == this)
        g_instance = nullptr;
    guiManager::destroy(m_widgets);
}

void cToolTip::onEvent(const cShowDialogEvent&)
{
    // The hint is cancelled rather than closed, so it is not recorded as seen and may show again
    // later.
    cancel();
}

// Nothing is stored here, unlike close, so the dropped hint stays unseen.
void cToolTip::cancel()
{
    m_active = false;
    m_queue.clear();
}

void cToolTip::clearQueue()
{
    m_queue.clear();
}

bool cToolTip::isTipShown(int hint) const
{
    return hint >= 0 && std::size_t(hint) < m_tips.size() && m_tips[std::size_t(hint)].shown;
}

void cToolTip::showTip(int hint, const Engine::cVector2& point, bool modal, bool force)
{
    // A negative number is as unknown as one past the list.
    if (hint < 0 || std::size_t(hint) >= m_tips.size() || m_bubble == nullptr)
        return;
    // The game guide's arrow already points the player somewhere: a bubble
    // pointing elsewhere at the same time would only confuse.
    if (cGameGuide* guide = getGameGuide(); guide->getArrow().getShownArrow() != nullptr)
        return;
    // force skips only the seen check; a forced hint is still refused while the guide arrow shows
    // or while it waits in the queue.
    if (!force && m_tips[std::size_t(hint)].shown)
        return;
    // The first request for a hint stands, even if a later one has another point or modality; the
    // hint on screen has already left the queue, so it can be queued again.
    if (std::any_of(m_queue.begin(), m_queue.end(),
                    [hint](const sRequest& request) { return request.hint == hint; }))
        return;
    m_queue.push_back({hint, point, modal});
}

void cToolTip::loadShownTips()
{
    for (std::size_t i = 0; i < m_tips.size(); ++i)
        m_tips[i].shown = storedInt(shownKey(int(i)), 0) != 0;
}

// Reached only while a hint shows, so m_bubble is set; the flag is written every time but saved
// only when it changes, so a forced hint seen before causes no save.
void cToolTip::close()
{
    const int hint = m_bubble->getTipIndex();
    if (hint >= 0 && std::size_t(hint) < m_tips.size()) {
        m_tips[std::size_t(hint)].shown = true;
        const std::string key = shownKey(hint);
        const int old = storedInt(key, 0);
        storeInt(key, 1);
        if (old != 1)
            saveStore();
    }
    m_active = false;
    if (Engine::traceEnabled())
        Engine::traceEvent("tooltip", "closed " + std::to_string(hint));
}

void cToolTip::closeTip(int hint)
{
    // Every waiting request for the hint is dropped, not only the first.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [hint](const sRequest& request) { return request.hint == hint; }),
                  m_queue.end());
    if (m_active && m_bubble != nullptr && m_bubble->getTipIndex() == hint)
        close();
}

bool cToolTip::update(float dt)
{
    // The hint closes only in a frame where the timeout has run out and an answer arrives; input
    // during the timeout is dropped, not kept for later.
    if (m_active) {
        // A non-zero result from the bubble's widgets counts as an answer.
        int answer = m_widgets->update(dt, nullptr);
        m_timeoutLeft -= dt;
        Engine::iInput* input = Engine::iInput::instance();
        const bool back = isBackRequested();
        const bool typed = (input != nullptr && input->wasKeyPressed()) || back;
        // A change in either direction counts: pressing a key answers, and so does the frame after
        // it, when no key is pressed.
        if (typed != m_typedOrBack) {
            m_typedOrBack = typed;
            answer = 1;
        }
        // The back key is the hint's while it shows: one press must not also
        // reach the screen below (the main menu would ask whether to quit).
        if (back)
            setBackRequested(false);
        // A pointer press counts only when it ends, so the release after a tap answers, not the
        // tap itself.
        const bool down = isInputDownUnconsumed(0, nullptr);
        if (m_pointerWasDown && !down) {
            m_pointerWasDown = false;
            answer = 1;
        }
        if (down)
            m_pointerWasDown = true;
        if (m_timeoutLeft <= 0.0f && answer != 0)
            close();
    } else if (!m_queue.empty() && m_bubble != nullptr) {
        // Copied because pop_front destroys the front element.
        const sRequest request = m_queue.front();
        m_queue.pop_front();
        // showTip checked the number against m_tips, which changes only in the constructor, so the
        // index is in range.
        const sTip& tip = m_tips[std::size_t(request.hint)];
        m_modal = request.modal;
        // showVertical picks the style before setText, because setText writes into the font of the
        // chosen style.
        m_bubble->showVertical(request.point, tip.width);
        m_bubble->setShowArrow(tip.showArrow);
        m_bubble->setText(tip.text);
        m_bubble->setTipIndex(request.hint);
        m_active = true;
        m_pointerWasDown = false;
        // Starting from the current back state keeps a back press already pending when the bubble
        // appears from counting as a change in its first update.
        m_typedOrBack = isBackRequested();
        m_timeoutLeft = m_timeoutPeriod;
        if (Engine::traceEnabled())
            Engine::traceEvent("tooltip", "shown " + std::to_string(request.hint));
    }
    return m_active && m_modal;
}

void cToolTip::draw()
{
    // The bubble's style and position were computed for the old screen size; the hint is
    // cancelled, not closed, so it stays unseen.
    if (g_screenSizeChanged)
        cancel();
    if (m_active)
        m_widgets->draw();
}
