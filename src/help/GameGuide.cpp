// The guide's arrow, its assistant figure and the hints they show.
#include "help/GameGuide.h"

#include "Trace.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/gfxRenderer.h"
#include "game/Game.h"
#include "help/Tutorial.h"
#include "help/XmlAttribute.h"
#include "interfaces/IResourceManager.h"
#include "math/Scalar.h"
#include "ui/DialogsManager.h"
#include "ui/ToolTip.h"
#include "ui/guiImage.h"
#include "ui/guiMultiText.h"
#include "xml/XML.h"

#include <algorithm>
#include <array>

namespace
{

// The arrows' element that names an arrow and an offset per hint.
constexpr const char* kLocationsElement = "text_to_location";
// The four corner arrows. load() reads one location group per name, and showAtPosition() picks the
// bob direction by these names.
constexpr std::array<const char*, 4> kArrowNames = {"left_top_arrow", "right_top_arrow",
                                                    "left_bottom_arrow", "right_bottom_arrow"};

// What the player sees of the assistant, for scripted runs.
void traceAssistant(const char* what, const std::string& hint = std::string())
{
    // With a hint, the hint follows the event after a space: "bubble" and "build" give "bubble
    // build".
    if (Engine::traceEnabled())
        Engine::traceEvent("guide", hint.empty() ? std::string(what) : what + (" " + hint));
}

// A null widget is ignored, so callers may pass children that getChild did not find. Visibility
// and the enabled state always change together.
void setShown(guiObject* widget, bool shown)
{
    if (widget == nullptr)
        return;
    widget->setVisible(shown);
    widget->setEnable(shown);
}

} // namespace

// ---- Arrow ----

cGuidArrow::cGuidArrow(int id) : guiUnion(id) {}

void cGuidArrow::load(const Engine::cXML* node)
{
    guiUnion::load(node);
    // The base union is loaded even for a null node; only the arrow's own attributes need the
    // node.
    if (node == nullptr)
        return;
    readXmlAttribute(node, "move_amplitude", m_amplitude);
    readXmlAttribute(node, "move_speed", m_moveSpeed);
    Engine::cXML* locations = nullptr;
    if (!node->getChild(kLocationsElement, locations))
        return;
    for (const char* name : kArrowNames) {
        Engine::cXML* group = nullptr;
        if (locations->getChild(name, group))
            readLocations(group, name);
    }
}

bool cGuidArrow::readsOwnElement(const std::string& elementName) const
{
    return elementName == kLocationsElement;
}

// Each entry maps its "name" hint to this arrow and its offset (0,0 when none is given). emplace
// keeps the first entry of a hint, so a hint listed under two arrows keeps the one read earlier in
// kArrowNames order.
void cGuidArrow::readLocations(const Engine::cXML* group, const std::string& arrowName)
{
    Engine::cXML* entry = nullptr;
    for (unsigned i = 0; group->getChildAt(i, entry); ++i) {
        std::string hint;
        readXmlAttribute(entry, "name", hint);
        sArrowLocation location{arrowName, {0.0f, 0.0f}};
        readXmlAttribute(entry, "offset", location.m_offset);
        m_locations.emplace(hint, location);
    }
}

sArrowLocation cGuidArrow::chooseArrow(const Engine::cVector2& point, const std::string& hint) const
{
    sArrowLocation location;
    if (!hint.empty()) {
        const auto found = m_locations.find(hint);
        if (found != m_locations.end())
            location = found->second;
    }
    // Without an entry for the hint, the quadrant picks the arrow and the offset stays zero. Both
    // coordinates are compared with half of g_screenWidth: at width 1024, the point (300, 600)
    // gets left_bottom_arrow.
    if (location.m_arrowName.empty()) {
        const int half = g_screenWidth / 2;
        const int x = static_cast<int>(point.x);
        const int y = static_cast<int>(point.y);
        if (x < half)
            location.m_arrowName = y < half ? "left_top_arrow" : "left_bottom_arrow";
        else
            location.m_arrowName = y < half ? "right_top_arrow" : "right_bottom_arrow";
    }
    return location;
}

void cGuidArrow::showAtPosition(const Engine::cVector2& point, const std::string& hint)
{
    // The previous arrow is hidden and any followed object dropped, so a plain point never keeps
    // tracking an old target.
    setShown(m_shownArrow, false);
    m_target = nullptr;
    const sArrowLocation location = chooseArrow(point, hint);
    // The sign is +1 for left_top and right_bottom and -1 otherwise. update() adds it times the
    // swing to y, so each arrow bobs along its own diagonal.
    m_bobSign =
        location.m_arrowName == "left_top_arrow" || location.m_arrowName == "right_bottom_arrow"
            ? 1.0f
            : -1.0f;
    m_shownArrow = getChild(location.m_arrowName);
    // An arrow child the layout lacks shows nothing, and update() then does nothing.
    if (m_shownArrow == nullptr)
        return;
    m_offset = location.m_offset;
    setShown(m_shownArrow, true);
    m_shownArrow->setPosition(point);
    // The base is read back from the widget because update() swings around it.
    m_base = m_shownArrow->getPosition();
}

void cGuidArrow::showAtObject(iArrowPosition* target, const std::string& hint)
{
    // The old base is kept, because while a target is set update() anchors on the target's arrow
    // position each frame instead.
    const Engine::cVector2 base = m_base;
    showAtPosition(target->getArrowPosition(), hint);
    m_base = base;
    m_target = target;
}

void cGuidArrow::hide()
{
    setShown(m_shownArrow, false);
    m_shownArrow = nullptr;
    m_target = nullptr;
}

int cGuidArrow::update(float dt)
{
    const int result = guiUnion::update(dt);
    if (m_shownArrow == nullptr)
        return result;
    m_time += dt;
    // The swing is sin(speed·time)·amplitude. With amplitude 10, speed 2 and time 0.785, sin is
    // about 1, so the swing is 10 and a left_top arrow sits 10 right and 10 down of its anchor,
    // plus the offset. m_time is never reset between shows.
    const float swing = Engine::mathSin(m_moveSpeed * m_time) * m_amplitude;
    const Engine::cVector2 anchor = m_target != nullptr ? m_target->getArrowPosition() : m_base;
    m_shownArrow->setPosition(
        {anchor.x + swing + m_offset.x, anchor.y + m_offset.y + m_bobSign * swing});
    return result;
}

// ---- Assistant ----

cGuideAssistant::cGuideAssistant() : m_union(std::make_unique<guiUnion>(1)) {}

cGuideAssistant::~cGuideAssistant() = default;

void cGuideAssistant::load(const Engine::cXML* node)
{
    m_union->load(node);
    readXmlAttribute(node, "move_time", m_moveTime);
    // These home positions are where each figure starts sliding in.
    if (guiObject* left = m_union->getChild("personage_left"))
        m_leftHome = left->getPosition();
    if (guiObject* right = m_union->getChild("personage_right"))
        m_rightHome = right->getPosition();
}

void cGuideAssistant::hideTexts()
{
    setShown(m_tooltip, false);
    setShown(m_texts, false);
    m_tooltip = nullptr;
    m_texts = nullptr;
}

// Side 1 is left and any other value is right. Switching sides removes the old figure at once,
// while the same side only hides the bubble.
void cGuideAssistant::show(const std::string& text, int side)
{
    const bool left = side == 1;
    if (m_side != 0 && m_side != side)
        closeAll();
    else
        hideTexts();
    m_side = side;
    guiObject* figure = m_union->getChild(left ? "personage_left" : "personage_right");
    if (figure == nullptr)
        return;
    m_tooltip = m_union->getChild(left ? "tooltip_left" : "tooltip_right");
    m_texts = m_union->getChild(left ? "left_texts" : "right_texts");
    const auto* image = dynamic_cast<guiImage*>(figure);
    const float width = image != nullptr ? static_cast<float>(image->getScaledWidth()) : 0.0f;
    // The slide covers the figure's scaled width in move_time: width 200 and move_time 0.5 give
    // 400 per second. A move_time of 0 gives speed 0, and the bubble appears on the next update.
    m_slideSpeed = m_moveTime > 0.0f ? width / m_moveTime : 0.0f;
    m_slideStart = left ? m_leftHome : m_rightHome;
    if (figure == m_leaving) {
        // Still sliding out: it turns and slides in again from where it is,
        // and its bubble waits until it has arrived.
        m_leaving = nullptr;
        m_personage = figure;
        // The elapsed time is recovered from the distance to home. A figure 100 from home at speed
        // 400 resumes at 0.25 seconds, clamped to 0 to move_time.
        const float travelled =
            m_slideSpeed != 0.0f ? (figure->getPosition().x - m_slideStart.x) / m_slideSpeed : 0.0f;
        m_elapsed = std::clamp(travelled, 0.0f, m_moveTime);
    } else if (figure == m_personage) {
        // A figure already standing in place shows its bubble at once.
        setShown(m_tooltip, true);
        setShown(m_texts, true);
        traceAssistant("bubble", text);
    } else {
        m_personage = figure;
        m_elapsed = 0.0f;
    }
    setShown(figure, true);
    // The text is set even while the bubble waits, and is kept for the arrival trace.
    m_bubbleHint = text;
    if (auto* texts = dynamic_cast<guiMultiText*>(m_texts))
        texts->setCurrentText(text);
}

void cGuideAssistant::showLeft(const std::string& hint, const std::string& text)
{
    // An empty text falls back to the hint as the words shown.
    show(text.empty() ? hint : text, 1);
}

void cGuideAssistant::showRight(const std::string& hint, const std::string& text)
{
    show(text.empty() ? hint : text, 2);
}

void cGuideAssistant::hideBubble()
{
    hideTexts();
    if (m_personage != nullptr) {
        // The figure slides out from where it stands now and stays m_personage until it is gone.
        m_leaving = m_personage;
        m_elapsed = 0.0f;
        m_leaveStart = m_leaving->getPosition();
    }
}

void cGuideAssistant::closeAll()
{
    // Unlike hideBubble(), the figure vanishes here without sliding.
    hideBubble();
    if (m_leaving != nullptr)
        traceAssistant("figure gone");
    setShown(m_leaving, false);
    m_leaving = nullptr;
    m_personage = nullptr;
    m_side = 0;
}

void cGuideAssistant::update(float dt)
{
    m_union->update(dt);
    // A leaving figure takes the whole update; an arriving one moves only when nothing is leaving.
    if (m_leaving != nullptr) {
        if (m_elapsed <= m_moveTime) {
            m_elapsed += dt;
            m_leaving->setPosition({m_leaveStart.x - m_elapsed * m_slideSpeed, m_leaveStart.y});
            if (m_elapsed > m_moveTime) {
                traceAssistant("figure gone");
                setShown(m_leaving, false);
                m_leaving = nullptr;
                m_personage = nullptr;
                // Clearing the side lets the next show() start fresh, with no close.
                m_side = 0;
            }
        }
        return;
    }
    if (m_personage != nullptr && m_elapsed <= m_moveTime) {
        m_elapsed += dt;
        m_personage->setPosition({m_slideStart.x + m_slideSpeed * m_elapsed, m_slideStart.y});
        if (m_elapsed > m_moveTime) {
            // The trace fires only when the bubble was not already visible.
            const bool shownBefore = m_tooltip != nullptr && m_tooltip->isVisible();
            setShown(m_texts, true);
            setShown(m_tooltip, true);
            if (!shownBefore && m_tooltip != nullptr)
                traceAssistant("bubble", m_bubbleHint);
        }
    }
}

void cGuideAssistant::draw()
{
    m_union->draw();
}

// ---- Guide ----

cGameGuide::cGameGuide() : cGameGuide(nullptr)
{
    Engine::cXML* document = nullptr;
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        document = resources->getXML(kLayoutPath);
    // Without a resource manager or document, the arrow and assistant stay empty. The document is
    // released right after loading.
    if (document != nullptr) {
        load(document);
        Engine::releaseXml(document);
    }
}

cGameGuide::cGameGuide(const Engine::cXML* layout)
    : m_arrow(std::make_unique<cGuidArrow>(++m_idCounter)),
      m_assistant(std::make_unique<cGuideAssistant>())
{
    if (layout != nullptr)
        load(layout);
}

cGameGuide::~cGameGuide()
{
    m_hint.clear();
}

void cGameGuide::load(const Engine::cXML* layout)
{
    // The layout must not be null. A missing "arrows" or "assistant" element leaves that part
    // unloaded.
    Engine::cXML* arrows = nullptr;
    if (layout->getChild("arrows", arrows))
        m_arrow->load(arrows);
    Engine::cXML* assistant = nullptr;
    if (layout->getChild("assistant", assistant))
        m_assistant->load(assistant);
}

void cGameGuide::bringAssistant(const Engine::cVector2& point, const std::string& hint,
                                const std::string& text)
{
    // A point right of the middle brings the figure in on the left, any other on the right. At
    // width 1024, x 700 gives the left side.
    if (static_cast<int>(point.x) > g_screenWidth / 2)
        m_assistant->showLeft(hint, text);
    else
        m_assistant->showRight(hint, text);
}

void cGameGuide::showAtPosition(const std::string& hint, const Engine::cVector2& point,
                                bool /*overDialogs*/)
{
    // Repeating the current hint does nothing, so calling this every frame does not restart the
    // arrow or the slide. The overDialogs argument is ignored: this arrow never draws over
    // dialogs.
    if (m_hint == hint)
        return;
    if (g_toolTip != nullptr)
        g_toolTip->hide();
    m_hint = hint;
    m_arrow->showAtPosition(point, hint);
    m_drawOverDialogs = false;
    bringAssistant(point, hint);
}

void cGameGuide::showAtObject(const std::string& hint, iArrowPosition* target, bool overDialogs,
                              const std::string& text)
{
    if (m_hint == hint || target == nullptr)
        return;
    if (g_toolTip != nullptr)
        g_toolTip->hide();
    m_hint = hint;
    m_arrow->showAtObject(target, hint);
    m_drawOverDialogs = overDialogs;
    bringAssistant(target->getArrowPosition(), hint, text);
}

void cGameGuide::pointArrowAt(const Engine::cVector2& point, const std::string& hint,
                              bool overDialogs)
{
    // The hint is recorded without bringing the assistant, so a later show with this same hint is
    // skipped.
    m_hint = hint;
    m_arrow->showAtPosition(point, hint);
    m_drawOverDialogs = overDialogs;
}

void cGameGuide::pointArrowAtObject(iArrowPosition* target, const std::string& hint,
                                    bool overDialogs)
{
    if (target == nullptr)
        return;
    m_hint = hint;
    m_arrow->showAtObject(target, hint);
    m_drawOverDialogs = overDialogs;
}

void cGameGuide::hideArrow()
{
    m_arrow->hide();
}

void cGameGuide::hide()
{
    m_arrow->hide();
    // Clearing the hint lets the same hint be shown again. The assistant slides out instead of
    // vanishing as in close().
    m_hint.clear();
    m_assistant->hideBubble();
}

void cGameGuide::close()
{
    m_hint.clear();
    m_arrow->hide();
    m_assistant->closeAll();
}

void cGameGuide::update(float dt)
{
    m_arrow->update(dt);
    m_assistant->update(dt);
}

void cGameGuide::draw()
{
    // Unless overDialogs is set, nothing is drawn while a dialog or a battle confirmation is open.
    // update() still runs meanwhile, so the slides and bobbing go on.
    if (!m_drawOverDialogs) {
        if (g_dialogsManager != nullptr && g_dialogsManager->hasVisibleDialog())
            return;
        const cGame* game = cGame::get();
        if (game != nullptr && g_gameMode == kGameModeBattle && game->getConfirmation() != nullptr)
            return;
    }
    m_arrow->draw();
    m_assistant->draw();
}
