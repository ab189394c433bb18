// The step counter every tutorial shares.
#include "help/Tutorial.h"

#include "ReportSystem.h"
#include "common/GlobalAccessors.h"
#include "help/TutorialManager.h"

#include <utility>

// Keeps the manager's id, the complete and final steps and the step names; the current step starts
// at 0.
cTutorial::cTutorial(int id, int completeStep, int finalStep, std::string name,
                     std::vector<std::string> steps)
    : m_id(id), m_finalStep(finalStep), m_completeStep(completeStep), m_steps(std::move(steps)),
      m_name(std::move(name))
{
}

std::string cTutorial::getStepName(int step) const
{
    // The negative test comes first so the cast to size_t cannot wrap; step -1 or step 3 of a
    // three-name list both give an empty name.
    if (step < 0 || static_cast<size_t>(step) >= m_steps.size())
        return {};
    return m_steps[static_cast<size_t>(step)];
}

void cTutorial::setStep(int step)
{
    // Setting the current step again returns here, so no repeated event and no repeated completion
    // call.
    if (step == m_step)
        return;
    if (Engine::g_reportSystem != nullptr) {
        // The name lives in a local so its c_str() stays valid for the whole logging call.
        const std::string stepName = getStepName(step);
        Engine::g_reportSystem->logEventWithParams("tutorial_step", "name", m_name.c_str(),
                                                   "step_name", stepName.c_str(), nullptr);
    }
    m_step = step;
    // Every change to a step at or past the complete step calls the manager again; with complete
    // step 1, moving to 1 and then 2 calls it twice.
    if (step >= m_completeStep) {
        if (cTutorialManager* manager = getTutorialManager())
            manager->completeTutorial(m_id, false);
    }
}
