// The client of the score server. Until scores are sent it has no request to
// run.
#pragma once

class cServerScore
{
  public:
    cServerScore() = default;
    cServerScore(const cServerScore&) = delete;
    cServerScore& operator=(const cServerScore&) = delete;
    virtual ~cServerScore() = default;

    virtual void update() {}
};
