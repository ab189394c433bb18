// The stand-alone dialog (see Dialog.h).
#include "ui/Dialog.h"

#include "common/PointerInput.h"
#include "common/ResourceLoader.h"
#include "ui/guiUnion.h"

// The layout is loaded once here and kept for the dialog's life.
cDialog::cDialog(const std::string& layoutPath) : m_layout(loadUnionFromFile(layoutPath)) {}

cDialog::~cDialog() = default;

void cDialog::show(bool shown)
{
    m_shown = shown;
}

// Once finished, the dialog answers true on every call without updating its layout again. While
// hidden and unfinished it answers false.
bool cDialog::update(float dt)
{
    if (m_finished || !m_shown)
        return m_finished;
    const int clicked = m_layout->update(dt);
    // A click id of 0 means nothing was clicked, so the name is empty and only a back request can
    // finish the dialog.
    const std::string& name = clicked != 0 ? m_layout->getChildName(clicked) : std::string();
    // A result of 1 confirms and 0 declines; any other child name leaves the dialog running.
    if (name == "yes" || name == "ok") {
        m_result = 1;
        m_finished = true;
    } else if (name == "no" || name == "cancel" || name == "close" || isBackRequested()) {
        m_result = 0;
        m_finished = true;
    }
    return m_finished;
}

bool cDialog::canConfirm() const
{
    return m_layout->hasChild("yes") || m_layout->hasChild("ok");
}

void cDialog::draw()
{
    if (m_shown)
        m_layout->draw();
}
