// The catalogue of perks that towers can roll. Until perks exist it lists none.
#pragma once

class cPerks
{
  public:
    cPerks() = default;
    cPerks(const cPerks&) = delete;
    cPerks& operator=(const cPerks&) = delete;
    virtual ~cPerks() = default;
};
