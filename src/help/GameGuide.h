// The game guide shown over the mission selection. Until it has pages it draws
// nothing.
#pragma once

class cGameGuide
{
  public:
    cGameGuide() = default;
    cGameGuide(const cGameGuide&) = delete;
    cGameGuide& operator=(const cGameGuide&) = delete;
    virtual ~cGameGuide() = default;

    virtual void update(float /*dt*/) {}
    virtual void draw() {}
};
