// The stars of the mission-over dialog; see RewardApearing.h.
#include "game/infobar/RewardApearing.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "common/gfxFont.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "ui/AnimatedText.h"
#include "ui/guiProgressBar.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Each star shown adds 33 to the mission score bar, so three stars give 99.
constexpr int kScorePerStar = 33;

} // namespace

cRewardApearing::cRewardApearing(int id, const Engine::cXML* node, int previousState,
                                 int resultLevel)
    : guiUnion(id)
{
    // With a null node the timings keep their header defaults.
    m_countDown.init(0.0f);
    if (node != nullptr) {
        load(node);
        fromWString(m_starAppearTime, node->getAttribute("star_apear_time"));
        fromWString(m_pulseCount, node->getAttribute("pulse_count"));
        fromWString(m_pulseTime, node->getAttribute("pulse_time"));
        fromWString(m_scaleDelta, node->getAttribute("scale_delta"));
    }
    if (guiObject* coins = getChild("coins_text"))
        coins->setVisible(false);
    m_starsText = dynamic_cast<cAnimatedText*>(getChild("stars_text"));
    // The font's scale is captured so that pulsing always returns to it.
    if (m_starsText != nullptr && m_starsText->getFont() != nullptr)
        m_baseTextScale = m_starsText->getFont()->getMultiplier();
    m_missionScore = dynamic_cast<guiProgressBar*>(getChild("mission_score"));
    if (m_missionScore != nullptr)
        m_missionScore->setProgress(0);

    // A setting with fewer than three amounts pays nothing for the stars it
    // does not name, rather than reading past its end.
    std::vector<int> money = getAppSettingIntList("money_finish");
    if (money.size() < 3) {
        Engine::debugPrint("(WW) money_finish holds %zu of the three star amounts; the others "
                           "count 0",
                           money.size());
        money.resize(3, 0);
    }
    // Stars are pushed highest first, so back() is the next to appear. For example, a best of 5
    // gives stars {star2, star1} and amounts {money[1], money[0]}.
    const int best = std::max(previousState, resultLevel);
    if (best == 6) {
        m_stars.emplace_back("star3");
        m_amounts.push_back(money[2]);
    }
    if (best == 5 || best == 6) {
        m_stars.emplace_back("star2");
        m_amounts.push_back(money[1]);
    }
    if (best >= 4 && best <= 6) {
        m_stars.emplace_back("star1");
        m_amounts.push_back(money[0]);
    }
    // Every star widget starts hidden; only those revealed below show.
    for (const char* star : {"star1", "star2", "star3"})
        if (guiObject* widget = getChild(star)) {
            widget->setVisible(false);
            widget->setEnable(false);
        }
    // The stars the player already had show at once and pay nothing again.
    for (int level = 4; level <= previousState && !m_stars.empty(); ++level) {
        showStar(m_stars.back());
        m_stars.pop_back();
        m_amounts.pop_back();
        raiseScore();
    }
    // Each star's counter target is its own amount plus those shown before it.
    for (size_t i = m_amounts.size(); i-- > 1;)
        m_amounts[i - 1] += m_amounts[i];
}

cRewardApearing::~cRewardApearing() = default;

void cRewardApearing::showStar(const std::string& name)
{
    // A star missing from the layout is skipped.
    if (guiObject* star = getChild(name)) {
        star->setVisible(true);
        star->setEnable(true);
    }
}

void cRewardApearing::raiseScore()
{
    if (m_missionScore != nullptr)
        m_missionScore->setProgress(m_missionScore->getProgress() + kScorePerStar);
}

void cRewardApearing::resetTextScale()
{
    if (m_starsText != nullptr && m_starsText->getFont() != nullptr)
        m_starsText->getFont()->setMultiplier(m_baseTextScale);
}

bool cRewardApearing::isRunning() const
{
    // Also running while the counter has not yet reached its target after the last state change.
    return m_state != kDone ||
           (m_starsText != nullptr && m_starsText->getCurrent() != m_starsText->getTargetValue());
}

void cRewardApearing::finishNow()
{
    // The first amount left is the running total of every star.
    if (m_starsText != nullptr) {
        // With no amounts left, the counter's current target is kept.
        const int total = m_amounts.empty() ? m_starsText->getTargetValue() : m_amounts.front();
        m_starsText->setValue(total, true);
    }
    m_amounts.clear();
    while (!m_stars.empty()) {
        showStar(m_stars.back());
        m_stars.pop_back();
        raiseScore();
    }
    resetTextScale();
    m_state = kDone;
}

int cRewardApearing::update(float dt)
{
    // Children's clicks pass through whatever the state.
    const int clicked = guiUnion::update(dt);
    if (m_countDown.update(dt)) {
        switch (m_state) {
        // On expiry the counter heads for the next running total, and the text pulses for
        // star_apear_time.
        case kWaiting:
            m_countDown.init(m_starAppearTime);
            m_countDown.restart();
            m_state = kShowingStar;
            if (!m_amounts.empty()) {
                if (m_starsText != nullptr)
                    m_starsText->setValue(m_amounts.back(), false);
                m_amounts.pop_back();
            }
            resetTextScale();
            break;
        case kShowingStar:
            if (m_stars.empty()) {
                m_state = kDone;
            } else {
                // The next star appears with its effect, then waits pulse_count × pulse_time. For
                // example, 3 pulses of 0.5 seconds wait 1.5 seconds.
                m_countDown.init(float(m_pulseCount) * m_pulseTime);
                m_countDown.restart();
                m_state = kWaiting;
                guiObject* star = getChild(m_stars.back());
                const Engine::cVector2 at =
                    star != nullptr ? star->getScreenPosition() : Engine::cVector2();
                // The previous star's emitter is replaced. Without an exploding manager there is
                // no effect.
                m_emitter.reset(g_explodingManager != nullptr
                                    ? g_explodingManager->createEmitter("appearance_star", &at)
                                    : nullptr);
                showStar(m_stars.back());
                m_stars.pop_back();
                raiseScore();
            }
            resetTextScale();
            break;
        case kDone:
            break;
        default:
            Engine::debugPrint("wrong state");
            break;
        }
    } else if (m_state == kShowingStar && m_pulseTime > 0.0f && m_starsText != nullptr &&
               m_starsText->getFont() != nullptr) {
        // r runs through each pulse period, and sin(r/T·π) rises from 0 to 1 and back. For
        // example, T = 0.5 and 1.25 seconds remaining give r = 0.25 and the full base + delta. The
        // m_pulseTime > 0 check avoids fmod by zero.
        const float r = std::fmod(m_countDown.m_remaining, m_pulseTime);
        m_starsText->getFont()->setMultiplier(
            std::sin(r / m_pulseTime * std::numbers::pi_v<float>) * m_scaleDelta + m_baseTextScale);
    }
    return clicked;
}

void cRewardApearing::draw()
{
    guiUnion::draw();
    // The emitter is drawn after the union, so it appears above the stars.
    if (m_emitter != nullptr)
        m_emitter->draw(-1);
}
