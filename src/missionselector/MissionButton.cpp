// The mission buttons and their gates; see MissionButton.h.
#include "missionselector/MissionButton.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/GlobalAccessors.h"
#include "common/gfxAnimation2.h"
#include "effects/Emitter.h"
#include "help/GameGuide.h"
#include "missionselector/MissionSelector.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/ParticleEffect.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <string>

using Engine::cVector2;

namespace
{

// Each row is one mission state from 0 to 6. It gives the frame of the five-frame state strip and
// the name of the state effect.
struct sLook {
    int frame;
    const char* effect;
};

// The table is indexed by state: state 5 gives frame 3 and "silver_mission_btn". States 0 and 1
// share the locked look and states 2 and 3 the opened one, so frames stay within 0 to 4.
constexpr sLook kLooks[] = {
    {0, "locked_mission_btn"}, {0, "locked_mission_btn"}, {1, "opened_mission_btn"},
    {1, "opened_mission_btn"}, {2, "bronse_mission_btn"}, {3, "silver_mission_btn"},
    {4, "gold_mission_btn"},
};

} // namespace

cMissionsGate::cMissionsGate(int id, const std::string& mission) : guiUnion(id), m_mission(mission)
{
}

int cMissionsGate::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    cDialogsManager* dialogs = getDialogsManager();
    // The opening waits until no dialog is visible and then runs once, because m_opening is
    // cleared below.
    if (m_opening && dialogs != nullptr && !dialogs->hasVisibleDialog()) {
        // The gate union itself is shown while its "gate" and "count_stars" children are hidden,
        // so of these only the opening effect appears.
        showWidget(this, true);
        showWidget(getChild("gate"), false);
        showWidget(getChild("count_stars"), false);
        if (auto* effect = dynamic_cast<cParticleEffect*>(getChild("opening_gate"))) {
            showWidget(effect, true);
            // Restarting the emitter plays the effect from its beginning each time a gate opens.
            if (effect->getEmitter() != nullptr)
                effect->getEmitter()->restart();
        }
        m_opening = false;
    }
    return clicked;
}

void cMissionsGate::setStars(int earned, int needed)
{
    if (auto* text = dynamic_cast<guiText*>(getChild("count_stars")))
        text->setText(utf8ToWide(std::to_string(earned) + "/" + std::to_string(needed)));
}

cMissionButton::cMissionButton(int id, const Engine::cXML* layout, const char* section,
                               const std::string& mission)
    : guiButton(id, layout, section), m_mission(mission)
{
    Engine::cXML* element = nullptr;
    // Every part below is optional. A missing section leaves a bare button, and setMissionState
    // and draw skip the parts it lacks.
    if (layout == nullptr || !layout->getChild(section, element)) {
        Engine::debugPrintString("can't find mission button");
        return;
    }
    Engine::cXML* button = nullptr;
    Engine::cXML* out = nullptr;
    if (element->getChild("button", button) && button->getChild("out", out)) {
        m_stateAnimation = std::make_unique<gfxAnimation2>(out);
        // The state strip is kept paused because setMissionState picks its frame directly.
        m_stateAnimation->setPlaying(false);
    }
    Engine::cXML* part = nullptr;
    if (element->getChild("state_effect", part))
        m_stateEffect = std::make_unique<cParticleEffect>(0, part, 0.0f, 0.0f, false);
    if (element->getChild("selection_effect", part)) {
        m_selectionEffect = std::make_unique<cParticleEffect>(0, part, 0.0f, 0.0f, false);
        // The selection effect starts hidden until setSelected(true) is called.
        showWidget(m_selectionEffect.get(), false);
    }
    Engine::cXML* gates = nullptr;
    Engine::cXML* gate = nullptr;
    // A gate exists only while star gates are active and the layout's "gates_missions" has a child
    // named after this mission.
    if (areStarGatesActive() && element->getChild("gates_missions", gates) &&
        gates->getChild(mission, gate)) {
        m_gate = std::make_unique<cMissionsGate>(1, mission);
        m_gate->load(gate);
    }
}

cMissionButton::~cMissionButton()
{
    // The arrow follows the button: it must not outlive it.
    cGameGuide* guide = getGameGuide();
    // The arrow is hidden only if this button asked for it and the guide still shows this hint, so
    // an arrow now pointing elsewhere under another hint is left alone.
    if (m_arrow && guide != nullptr && guide->getHint() == kTutorialArrowHint)
        guide->hideArrow();
}

void cMissionButton::showTutorialArrow()
{
    m_arrow = true;
    if (cGameGuide* guide = getGameGuide())
        guide->pointArrowAtObject(this, kTutorialArrowHint, false);
}

int cMissionButton::frameOfState(int state)
{
    // An out-of-range state falls back to frame 0, so the seven-row table is never read outside
    // its bounds.
    return state >= 0 && state <= 6 ? kLooks[state].frame : 0;
}

const char* cMissionButton::effectOfState(int state)
{
    return state >= 0 && state <= 6 ? kLooks[state].effect : "";
}

void cMissionButton::setMissionState(int state)
{
    if (!m_stateAnimation)
        return;
    // An animation that does not have exactly five frames is refused, so every frame the table
    // names exists.
    if (m_stateAnimation->getFrameCount() != kFrames) {
        Engine::debugPrintString("not all mission states exist in animation");
        return;
    }
    // An unknown state is logged but still applied as frame 0. Its effect is left as it was,
    // because the empty name is skipped below.
    if (state < 0 || state > 6)
        Engine::debugPrintString("wrong_mission_state");
    m_stateAnimation->setFrame(frameOfState(state));
    const std::string effect = effectOfState(state);
    if (m_stateEffect && !effect.empty())
        m_stateEffect->setEffect(effect);
    // The gate is refreshed on every state change, because this mission's state is part of what
    // opens its gate.
    refreshGate();
}

void cMissionButton::setSelected(bool selected)
{
    m_selected = selected;
    showWidget(m_selectionEffect.get(), selected);
}

void cMissionButton::refreshGate()
{
    cMissionSelector* selector = getMissionSelector();
    if (!m_gate || selector == nullptr || g_gameState == nullptr)
        return;
    const int previousPack = selector->findPreviousPack(m_mission);
    if (previousPack < 0)
        return;
    // This flag is set on the very first refresh for each mission in a profile, so it tells that
    // refresh apart from all later ones.
    const std::string firstKey = "is_first_update_gate_for_" + m_mission;
    const bool firstUpdate = g_gameState->getInt(firstKey.c_str(), 0) == 0;
    g_gameState->setInt(firstKey.c_str(), 1);
    const std::string openKey = "is_open_gate_in_prev_time_for_" + m_mission;
    const bool wasOpen = g_gameState->getInt(openKey.c_str(), 0) != 0;
    m_gate->setStars(selector->getStarsEarnedBefore(m_mission),
                     selector->getStarsNeededBefore(m_mission));
    // For example, a finished previous pack with this mission still at state 1 keeps the gate
    // shut.
    const bool open =
        selector->isPackComplete(previousPack) && selector->getMission(m_mission).cachedState > 1;
    // When nothing changed since the stored value, the gate is shown while shut and hidden while
    // open.
    if (open == wasOpen) {
        showWidget(m_gate.get(), !open);
        return;
    }
    g_gameState->setInt(openKey.c_str(), 1);
    g_gameState->SaveGame();
    // A change seen on the first refresh hides the gate at once with no effect. A later change
    // starts the opening, which plays only after all dialogs close.
    if (firstUpdate)
        showWidget(m_gate.get(), false);
    else
        m_gate->startOpening();
}

int cMissionButton::update(float dt)
{
    // The button drives its gate's update itself, ahead of its own.
    if (m_gate)
        m_gate->update(dt);
    return guiButton::update(dt);
}

bool cMissionButton::hitTest(const cVector2& point)
{
    return guiButton::hitTest(point);
}

void cMissionButton::draw()
{
    // All parts are drawn at position plus offset, from the bottom up: state effect, state strip,
    // selection effect, captions, and finally the gate on top.
    const cVector2 at = getPosition() + m_offset;
    if (m_stateEffect) {
        m_stateEffect->setOffset(at);
        m_stateEffect->draw();
    }
    if (m_stateAnimation)
        m_stateAnimation->draw(at.x, at.y, getAngle(), 1.0f, 1.0f);
    if (m_selectionEffect && m_selectionEffect->isVisible()) {
        m_selectionEffect->setOffset(at);
        m_selectionEffect->draw();
    }
    drawCaptions(anchoredCurrentPosition());
    if (m_gate && m_gate->isVisible()) {
        m_gate->setOffset(at);
        m_gate->draw();
    }
}
