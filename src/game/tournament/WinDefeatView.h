// The victory or defeat banner the mission-over screen shows for a few
// seconds before its result: a layout that deactivates itself once its
// display time ("time" of its "show_timer" child, 3 s without it) has run out.
#pragma once

#include "system/CountDown.h"
#include "ui/guiUnion.h"

#include <memory>

class cWinDefeatView : public guiUnion
{
  public:
    static constexpr const char* kVictoryFile = "game/victory_view.xml";
    static constexpr const char* kDefeatFile = "game/defeat_view.xml";
    static constexpr float kDefaultTime = 3.0f;

    // Loads the victory or the defeat layout through the resource manager.
    explicit cWinDefeatView(bool victory);
    // Loads the given layout (null: an empty banner of the default time).
    cWinDefeatView(bool victory, const Engine::cXML* layout);
    ~cWinDefeatView() override;

    void load(const Engine::cXML* node) override;
    // The display time is the banner's own setting, not a widget.
    bool readsOwnElement(const std::string& elementName) const override;
    int update(float dt) override;
    void draw() override;

    bool isVictory() const { return m_victory; }
    float getDisplayTime() const { return m_timer->m_period; }

  private:
    bool m_victory;
    std::unique_ptr<sCountDown> m_timer;
};
