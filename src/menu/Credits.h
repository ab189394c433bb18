// The credits (layout mainmenu/credits.xml): the "authors" block scrolls up at
// its "speed" (pixels per second, 15 by default) inside a "scissors" clip and
// the dialog closes itself once the whole block has passed, or by "close".
// On hiding it reports the share of the credits seen for the achievement
// "ThatsUs".
#pragma once

#include "ui/TemplateDialog.h"

class cCredits : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/credits.xml";

    cCredits();
    ~cCredits() override;

    // The clicked child's id, 0 for none.
    int update(float dt) override;
    void hide() override;
    void reload() override;

    guiUnion* getAuthors() const { return m_authors; }
    float getScrolled() const { return m_scrolled; }
    int getHeight() const { return m_height; }
    float getSpeed() const { return m_speed; }
    // The percentage of the block seen when the dialog was last hidden; -1 before.
    int getReportedProgress() const { return m_reportedProgress; }

    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

  private:
    guiUnion* m_authors = nullptr;
    float m_scrolled = 0.0f;
    int m_height = 0;
    float m_speed = 15.0f;
    Engine::cVector2 m_start;
    int m_closeId = 0;
    int m_reportedProgress = -1;
};

// Opens credits that delete themselves when closed.
void openCreditsDialog();
