// One stored event of the event store (an offer, an achievement reward, a
// timed event). The player state only completes events it finds by name; the
// event kinds, their rewards and their file form come with the event store.
#pragma once

class cEventInfo
{
  public:
    virtual ~cEventInfo() = default;
    // Marks the event done, with its pop-up when asked.
    virtual void complete(bool withPopup) = 0;
};
