// Toasts and achievement pop-ups over every screen but the splash, owned by
// the player state. This is the shape the frame and the player state use;
// the pop-up queue and its slide come with the notifications themselves.
#pragma once

class cNotification
{
  public:
    cNotification() = default;
    virtual ~cNotification() = default;
    cNotification(const cNotification&) = delete;
    cNotification& operator=(const cNotification&) = delete;

    // No pop-up exists yet, so nothing moves and nothing is drawn.
    virtual void update(float) {}
    virtual void draw() {}
};
