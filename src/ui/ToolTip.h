// The game's one hint bubble. Screens ask it to show hint n (a text of
// "common/tooltip.xml") pointing at a screen position; requests wait in a
// queue and show one at a time. A hint is shown once per player profile
// unless forced ("is_tip_%d_shown" in the player state). It stays until the
// player clicks, taps, presses a key or presses back after "required_timeout"
// seconds; a modal hint holds all other input until then. Any dialog entering
// or leaving the dialog stack cancels the hint and the queue.
#pragma once

#include "common/SocialListener.h"
#include "ui/DialogsManager.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cToolTipBack;
class guiManager;

class cToolTip : public Social::iSocialListener<cShowDialogEvent>
{
  public:
    // Where the shown flags are kept: the player state unless a test installs
    // its own. get answers the default for a missing key.
    struct sTipStore {
        std::function<int(const std::string& key, int defaultValue)> get;
        std::function<void(const std::string& key, int value)> set;
        std::function<void()> save;
    };
    static void setTipStore(sTipStore store);
    // The key of hint n: "is_tip_%d_shown" with n in place of %d.
    static std::string shownKey(int hint);

    // Registers itself as the one instance (getToolTip).
    cToolTip();
    ~cToolTip() override;

    void onEvent(const cShowDialogEvent& event) override;

    // Queues hint n at point unless it is unknown, already queued, already
    // seen (unless forced), or the game guide's arrow is pointing.
    void showTip(int hint, const Engine::cVector2& point, bool modal, bool force);
    void loadShownTips();
    // True while a modal hint is shown.
    bool update(float dt);
    void draw();
    // Drops every waiting request; the hint on screen stays.
    void clearQueue();

    // Takes the hint on screen away without recording it as seen.
    void hide() { m_active = false; }
    // The step hint asks for is done: its bubble closes (and counts as seen)
    // and a waiting request for it is dropped.
    void closeTip(int hint);
    bool isVisible() const { return m_active; }
    std::size_t queuedCount() const { return m_queue.size(); }
    std::size_t tipCount() const { return m_tips.size(); }
    // The string key of hint n's text (empty for a number without a hint).
    const std::u16string& tipText(std::size_t hint) const { return m_tips.at(hint).text; }
    bool isTipShown(int hint) const;
    cToolTipBack* getBubble() const { return m_bubble; }

  private:
    struct sTip {
        bool shown = false;
        std::u16string text;
        float width = 0.0f;
        bool showArrow = true;
    };
    struct sRequest {
        int hint = 0;
        Engine::cVector2 point;
        bool modal = true;
    };
    void cancel();
    void close();

    bool m_active = false;
    bool m_modal = true;
    bool m_pointerWasDown = false;
    bool m_typedOrBack = false;
    guiManager* m_widgets;
    cToolTipBack* m_bubble = nullptr;
    std::vector<sTip> m_tips;
    std::deque<sRequest> m_queue;
    float m_timeoutPeriod = 0.0f;
    float m_timeoutLeft = 0.0f;
};

// The one tool tip, or null before the game created it and after shutdown.
cToolTip* getToolTip();
