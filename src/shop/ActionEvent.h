// The event of a promotion starting (state 0) or stopping (state 1); it does
// not say which. The buy buttons listen to it and refresh their amounts.
#pragma once

#include "common/SocialListener.h"

class cActionEvent : public Social::cEventTemplate<cActionEvent>
{
  public:
    static constexpr int kStarted = 0;
    static constexpr int kStopped = 1;

    explicit cActionEvent(int state) : m_state(state) {}
    int getState() const { return m_state; }

  private:
    int m_state;
};
