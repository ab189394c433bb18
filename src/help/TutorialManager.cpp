// The completed-tutorials set and its profile text.
#include "help/TutorialManager.h"

#include "system/GameState.h"
#include "system/GameStateKeys.h"

#include <string>

void cTutorialManager::load()
{
    m_completed.reset();
    if (g_gameState == nullptr)
        return;
    const std::string text = g_gameState->getString(getStateKey(kTutorialCompleted), "");
    for (size_t id = 0; id < text.size() && id < m_completed.size(); ++id)
        m_completed[id] = text[id] == '1';
}

void cTutorialManager::save() const
{
    if (g_gameState == nullptr)
        return;
    std::string text(m_completed.size(), '0');
    for (size_t id = 0; id < m_completed.size(); ++id) {
        if (m_completed[id])
            text[id] = '1';
    }
    g_gameState->setString(getStateKey(kTutorialCompleted), text);
}

void cTutorialManager::completeTutorial(int id, bool save)
{
    if (id < 0 || id >= tutorialCount || m_completed[static_cast<size_t>(id)])
        return;
    m_completed[static_cast<size_t>(id)] = true;
    if (save && g_gameState != nullptr)
        g_gameState->SaveGame();
}

bool cTutorialManager::isTutorialComplete(int id) const
{
    return id >= 0 && id < tutorialCount && m_completed[static_cast<size_t>(id)];
}
