// The hint bubble over widgets. Until hints exist no tooltip ever shows, so
// nothing is blocked by one.
#pragma once

class cToolTip
{
  public:
    cToolTip() = default;
    cToolTip(const cToolTip&) = delete;
    cToolTip& operator=(const cToolTip&) = delete;
    virtual ~cToolTip() = default;

    // True while a tooltip shows (it then takes the input of the frame).
    virtual bool update(float /*dt*/) { return false; }
    virtual void draw() {}
    // Forgets every queued hint.
    virtual void clearQueue() {}

    bool m_visible = false;
};
