// A tutorial: a named list of steps that leads the player through one feature,
// mostly with the game guide's arrow and hints. The tutorial manager builds
// each one with its id, its complete step (from which it counts as complete)
// and its final step (at which the manager drops it); the parts of the game
// that own the feature move it on with setStep. The kinds that need more than
// a step counter (deploying a first tower, a new enemy, a spell, calling the
// next wave early, the shop's upgrade page) are in TutorialKinds.h.
#pragma once

#include "math/Vector2.h"

#include <string>
#include <vector>

// Anything the game guide's arrow can follow.
class iArrowPosition
{
  public:
    virtual ~iArrowPosition() = default;
    // The screen point the arrow points at.
    virtual Engine::cVector2 getArrowPosition() = 0;
};

class cTutorial
{
  public:
    cTutorial(int id, int completeStep, int finalStep, std::string name,
              std::vector<std::string> steps);
    cTutorial(const cTutorial&) = delete;
    cTutorial& operator=(const cTutorial&) = delete;
    virtual ~cTutorial() = default;

    virtual void draw() {}
    virtual void update(float /*dt*/) {}
    // Whether the tutorial may show itself now; callers drop one that cannot.
    virtual bool canStart() { return true; }
    // Moves to the step: one "tutorial_step" analytics event per change, and
    // the completion (saved once) when the step reaches the complete step.
    virtual void setStep(int step);

    int getId() const { return m_id; }
    int getStep() const { return m_step; }
    int getFinalStep() const { return m_finalStep; }
    int getCompleteStep() const { return m_completeStep; }
    const std::string& getName() const { return m_name; }
    const std::vector<std::string>& getSteps() const { return m_steps; }
    // The step's name; empty outside the list.
    std::string getStepName(int step) const;

  private:
    int m_id;
    int m_step = 0;
    int m_finalStep;
    int m_completeStep;
    std::vector<std::string> m_steps;
    std::string m_name;
};
