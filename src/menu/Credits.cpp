// The credits dialog (see Credits.h).
#include "menu/Credits.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "common/GlobalAccessors.h"
#include "events/Notification.h"
#include "interfaces/IResourceManager.h"
#include "menu/MenuLayout.h"
#include "system/GameState.h"
#include "ui/guiScissors.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

// "ThatsUs": watching the credits to their end.
constexpr int kThatsUsAchievement = 3;

} // namespace

void openCreditsDialog()
{
    // The dialog is not kept here: setDeleteOnClose hands its lifetime to closing.
    auto* credits = new cCredits();
    credits->setDeleteOnClose(true);
    credits->show();
}

cCredits::cCredits()
{
    setTraceName(kLayoutPath);
    reload();
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_credits");
}

cCredits::~cCredits() = default;

void cCredits::reload()
{
    // Cleared first, so a layout without an "authors" element, or no layout at all, leaves nothing
    // to scroll.
    m_authors = nullptr;
    m_height = 0;
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    if (layout == nullptr)
        return;
    load(layout);
    // The start position is kept so that hide can put the block back.
    if (m_authors != nullptr)
        m_start = m_authors->getPosition();
    else
        Engine::debugPrint("(EE) %s has no authors: nothing scrolls.", kLayoutPath);
    m_closeId = getChildId("close");
    Engine::releaseXml(layout);
}

guiObject* cCredits::createObject(const Engine::cXML* node, const std::string& elementName)
{
    if (elementName == "authors") {
        auto* authors = new guiUnion(getFreeId());
        authors->load(node);
        const std::u16string& speed = node->getAttribute("speed");
        // Without a "speed" attribute, the speed already in effect stays.
        if (!speed.empty())
            Engine::fromWString(m_speed, speed);
        m_authors = authors;
        m_height = authors->getSize().y;
        return authors;
    }
    // The base dialog's elements come first; "scissors" is built here only when the base makes
    // nothing of it.
    if (guiObject* made = cTemplateDialog::createObject(node, elementName))
        return made;
    if (elementName == "scissors")
        return new cGuiScissors(getFreeId(), node);
    return nullptr;
}

int cCredits::update(float dt)
{
    const int id = cTemplateDialog::update(dt);
    // An id of 0 means no click, so it must not match a close id of 0.
    if (id != 0 && id == m_closeId)
        close(false);
    if (isEnabled() && !isGamePaused() && m_authors != nullptr) {
        // At 15 pixels per second and a frame of 0.1 seconds, the block moves up 1.5 pixels; a
        // block 600 high passes in 40 seconds.
        m_scrolled += m_speed * dt;
        m_authors->setPosition({m_start.x, m_start.y - m_scrolled});
        // A block of no height has nothing to show: the credits end at once.
        if (m_scrolled > static_cast<float>(m_height))
            close(false);
    }
    return id;
}

void cCredits::hide()
{
    cTemplateDialog::hide();
    if (m_authors != nullptr)
        m_authors->setPosition(m_start);
    // Without a block of some height there is no share to report.
    if (m_height > 0) {
        // Rounded down: 300 of 600 pixels reports 50, and closing after the end, such as at 601 of
        // 600, reports 100.
        m_reportedProgress =
            static_cast<int>(std::floor(m_scrolled * 100.0f / static_cast<float>(m_height)));
        Engine::debugPrint("Credits seen: %d%%", m_reportedProgress);
        if (g_gameState != nullptr && g_gameState->getNotification() != nullptr)
            g_gameState->getNotification()->setAchievementProgress(
                kThatsUsAchievement, static_cast<float>(m_reportedProgress));
    }
    // Reset so the next showing starts from the top.
    m_scrolled = 0.0f;
}
