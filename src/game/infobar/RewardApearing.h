// The stars of a finished mission on the mission-over dialog: the stars the
// player already had show at once, then each newly earned star appears in
// turn with an effect while the counter beside them counts up the coins the
// stars pay ("money_finish": the first, second and third star's amount). The
// union only shows these amounts; it does not pay them. A player who does not
// want to wait has it all shown at once (finishNow).
#pragma once

#include "system/CountDown.h"
#include "ui/guiUnion.h"

#include <memory>
#include <string>
#include <vector>

class cAnimatedText;
class cEmitter;
class guiProgressBar;

class cRewardApearing : public guiUnion
{
  public:
    enum eState { kWaiting = 0, kShowingStar = 1, kDone = 2 };

    // previousState and resultLevel: 2 no star, 4, 5, 6 one to three stars.
    cRewardApearing(int id, const Engine::cXML* node, int previousState, int resultLevel);
    ~cRewardApearing() override;

    int update(float dt) override;
    void draw() override;

    int getState() const { return m_state; }
    // Stars still to come or the counter still counting.
    bool isRunning() const;
    // Every star still to come shows, the counter stands at its final total
    // and the bar full, without effects: the result at once.
    void finishNow();

  private:
    void showStar(const std::string& name);
    void raiseScore();
    void resetTextScale();

    sCountDown m_countDown;
    // The stars still to appear, the last one first to come.
    std::vector<std::string> m_stars;
    // The running coin totals the counter reaches, the last one first.
    std::vector<int> m_amounts;
    std::unique_ptr<cEmitter> m_emitter;
    float m_starAppearTime = 1.0f;
    int m_pulseCount = 3;
    float m_pulseTime = 0.5f;
    float m_scaleDelta = 2.0f;
    float m_baseTextScale = 1.0f;
    int m_state = kShowingStar;
    cAnimatedText* m_starsText = nullptr;
    guiProgressBar* m_missionScore = nullptr;
};
