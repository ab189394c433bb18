// A mission on the world map: a button whose look (one frame of a five-frame
// strip and a particle effect of the same name) follows the mission's state,
// an effect that marks the selected mission and, while the star gates are
// active, the gate in front of the first mission of a pack. The gate shows
// the stars earned against the stars needed and plays its opening effect
// once per profile, when it opens while every dialog is closed.
#pragma once

#include "help/Tutorial.h"
#include "ui/guiButton.h"
#include "ui/guiUnion.h"

#include <memory>
#include <string>

class cParticleEffect;
class gfxAnimation2;

class cMissionsGate : public guiUnion
{
  public:
    cMissionsGate(int id, const std::string& mission);

    int update(float dt) override;
    // "count_stars" becomes "earned/needed".
    void setStars(int earned, int needed);
    void startOpening() { m_opening = true; }
    bool isOpeningPending() const { return m_opening; }
    const std::string& getMission() const { return m_mission; }

  private:
    bool m_opening = false;
    std::string m_mission;
};

class cMissionButton : public guiButton, public iArrowPosition
{
  public:
    static constexpr int kFrames = 5;
    static constexpr const char* kTutorialArrowHint = "select_mission_btn";

    // section names the button's element in the layout; a missing one leaves
    // the button without its parts.
    cMissionButton(int id, const Engine::cXML* layout, const char* section,
                   const std::string& mission);
    ~cMissionButton() override;

    void draw() override;
    int update(float dt) override;
    bool hitTest(const Engine::cVector2& point) override;

    void setMissionState(int state);
    void setSelected(bool selected);
    // The guide's arrow follows this button under the hint
    // "select_mission_btn"; the button takes it away when it goes.
    void showTutorialArrow();
    bool hasTutorialArrow() const { return m_arrow; }
    Engine::cVector2 getArrowPosition() override { return getScreenPosition(); }
    bool isSelected() const { return m_selected; }
    // The frame and effect name a state shows; frame 0 and an empty name for
    // an unknown state.
    static int frameOfState(int state);
    static const char* effectOfState(int state);

    const std::string& getMission() const { return m_mission; }
    cMissionsGate* getGate() const { return m_gate.get(); }
    gfxAnimation2* getStateAnimation() const { return m_stateAnimation.get(); }
    cParticleEffect* getStateEffect() const { return m_stateEffect.get(); }

  private:
    void refreshGate();

    std::unique_ptr<gfxAnimation2> m_stateAnimation;
    std::unique_ptr<cParticleEffect> m_stateEffect;
    std::unique_ptr<cParticleEffect> m_selectionEffect;
    std::unique_ptr<cMissionsGate> m_gate;
    std::string m_mission;
    bool m_selected = false;
    bool m_arrow = false;
};
