// The dialog stack (see DialogsManager.h).
#include "ui/DialogsManager.h"

#include "Platform.h"
#include "Trace.h"
#include "system/GameSoundManager.h"
#include "ui/TemplateDialog.h"
#include "ui/guiInput.h"

#include <algorithm>

namespace
{

cDialogsManager* g_instance = nullptr;

// The named sounds of a dialog entering and leaving the stack.
constexpr const char* kOpenSound = "dialog_open";
constexpr const char* kCloseSound = "dialog_close";

// When no sound manager exists, the sound is skipped without a message.
void playSound(const char* name)
{
    if (cGameSoundManager* sounds = cGameSoundManager::instance())
        sounds->play(name, false);
}

void traceDialog(const char* what, cTemplateDialog* dialog)
{
    if (Engine::traceEnabled())
        Engine::traceEvent("dialog", std::string(what) + " " + dialog->getTraceName());
}

} // namespace

cDialogsManager* getDialogsManager()
{
    return g_instance;
}

// Takes the appear timing from the app settings.
cDialogsManager::cDialogsManager() : cDialogsManager(sDialogAppearTiming::fromAppSettings()) {}

cDialogsManager::cDialogsManager(const sDialogAppearTiming& timing)
    : m_effect(std::make_unique<sDialogAppearEffect>(timing))
{
    // The newest manager always takes the global slot. An older manager's destructor leaves the
    // slot alone because the slot no longer points to it.
    if (g_instance != nullptr)
        Engine::debugPrint("(WW) A second dialogs manager replaces the first.");
    g_instance = this;
}

cDialogsManager::~cDialogsManager()
{
    // Dialogs deleted from here find no manager and so touch nothing of it.
    if (g_instance == this)
        g_instance = nullptr;
    // Push removes a dialog from the queue, so no dialog is both queued and stacked, and none is
    // deleted twice. Open dialogs without delete-on-close are not deleted here. The stack is
    // emptied before any deletion runs.
    std::vector<cTemplateDialog*> doomed;
    doomed.swap(m_deletionQueue);
    for (cTemplateDialog* dialog : m_stack)
        if (dialog->isDeleteOnClose())
            doomed.push_back(dialog);
    m_stack.clear();
    for (cTemplateDialog* dialog : doomed)
        delete dialog;
}

void cDialogsManager::push(cTemplateDialog* dialog)
{
    if (dialog == nullptr)
        return;
    // Pushing an open dialog only moves it to the top: it plays no sound, writes no trace and
    // sends no event.
    if (contains(dialog)) {
        bringToTop(dialog);
        return;
    }
    // Shown again before its deletion ran: it stays alive while open.
    std::erase(m_deletionQueue, dialog);
    m_stack.push_back(dialog);
    dialog->setActive(true);
    traceDialog("shown", dialog);
    playSound(kOpenSound);
    cShowDialogEvent(true, dialog).send();
}

void cDialogsManager::remove(cTemplateDialog* dialog)
{
    takeOut(dialog, true);
}

// Remove passes mayQueue true. Forget passes false, for a dialog that is being destroyed.
void cDialogsManager::takeOut(cTemplateDialog* dialog, bool mayQueue)
{
    const auto found = std::find(m_stack.begin(), m_stack.end(), dialog);
    if (found == m_stack.end()) {
        // A dialog that is not on the stack is only logged; nothing else changes.
        Engine::debugPrint("Assert Message('%s') at %s:%d", "can't find dialog in manager",
                           "src\\system\\dialogs_manager", __LINE__);
        return;
    }
    m_stack.erase(found);
    // Without this, update could later hide a dialog that is already off the stack.
    if (m_disappearing == dialog)
        m_disappearing = nullptr;
    dialog->setActive(false);
    traceDialog("hidden", dialog);
    // A dialog destroyed while open leaves silently.
    if (mayQueue)
        playSound(kCloseSound);
    // The deletion runs at the start of the next update, not here. A dialog closing from inside
    // its own update therefore stays alive until that call returns.
    if (mayQueue && dialog->isDeleteOnClose() &&
        std::find(m_deletionQueue.begin(), m_deletionQueue.end(), dialog) == m_deletionQueue.end())
        m_deletionQueue.push_back(dialog);
    cShowDialogEvent(false, dialog).send();
}

// Drops every reference the manager holds to the dialog, so it is never hidden, drawn or deleted
// again.
void cDialogsManager::forget(cTemplateDialog* dialog)
{
    if (contains(dialog))
        takeOut(dialog, false);
    std::erase(m_deletionQueue, dialog);
    if (m_disappearing == dialog)
        m_disappearing = nullptr;
}

// Removes dialogs from the bottom up; each delete-on-close dialog is queued.
void cDialogsManager::removeAll()
{
    while (!m_stack.empty())
        remove(m_stack.front());
}

bool cDialogsManager::contains(cTemplateDialog* dialog) const
{
    return std::find(m_stack.begin(), m_stack.end(), dialog) != m_stack.end();
}

bool cDialogsManager::hasVisibleDialog() const
{
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [](cTemplateDialog* dialog) { return dialog->isVisible(); });
}

bool cDialogsManager::bringToTop(cTemplateDialog* dialog)
{
    const auto found = std::find(m_stack.begin(), m_stack.end(), dialog);
    if (found == m_stack.end())
        return false;
    // Moves the dialog to the top and keeps the others in order. For example, [A,B,C] with A
    // brought up becomes [B,C,A].
    std::rotate(found, found + 1, m_stack.end());
    return true;
}

// An appear cancels any pending hide. A disappear with no chosen dialog aims at the current top.
void cDialogsManager::startAppearEffect(bool appear)
{
    if (appear)
        m_disappearing = nullptr;
    else if (m_disappearing == nullptr && !m_stack.empty())
        m_disappearing = m_stack.back();
    m_effect->start(appear);
}

void cDialogsManager::startDisappearEffect(cTemplateDialog* dialog)
{
    m_disappearing = dialog;
    m_effect->start(false);
}

// The queue is swapped out before deleting because a deleted dialog may call forget, which edits
// m_deletionQueue.
bool cDialogsManager::update(float dt)
{
    std::vector<cTemplateDialog*> doomed;
    doomed.swap(m_deletionQueue);
    for (cTemplateDialog* dialog : doomed)
        delete dialog;
    if (m_stack.empty())
        return false;

    // While the effect runs, no dialog gets an update or the back key.
    if (m_effect->isActive()) {
        m_effect->update(dt);
        if (m_effect->isActive())
            return true;
    }
    if (!m_effect->m_appearing && m_disappearing != nullptr) {
        cTemplateDialog* closing = m_disappearing;
        m_disappearing = nullptr;
        // The appeared state is restored only when another dialog remains below the one being
        // closed.
        if (m_stack.size() >= 2)
            m_effect->setAppeared();
        if (contains(closing))
            closing->hide();
        return true;
    }

    cTemplateDialog* top = m_stack.back();
    // Only the top dialog can consume a back request, and only if it allows it. The request is
    // then cleared so the screen below does not see it as well.
    if (isBackRequested() && top->isClosableByBack()) {
        top->close(false);
        setBackRequested(false);
        return true;
    }
    top->update(dt);
    return true;
}

void cDialogsManager::draw()
{
    if (m_stack.empty())
        return;
    cTemplateDialog* top = m_stack.back();
    // A lone dialog draws the shadow with false. With more dialogs, those below are drawn bottom
    // to top unless the top hides them, then the shadow with true, then the top.
    if (m_stack.size() == 1) {
        m_effect->drawShadow(false);
        m_effect->draw(top);
        return;
    }
    if (!top->canHideBottomDialogs())
        for (std::size_t i = 0; i + 1 < m_stack.size(); ++i)
            m_stack[i]->draw();
    m_effect->drawShadow(true);
    m_effect->draw(top);
}
