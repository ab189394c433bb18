// The castle of terrains whose world type has "castle_is_torch": a torch
// whose three flames go out one by one as the castle loses health (one flame
// up to 32 %, two up to 65 %, three above), offset from the castle tower by
// castle/torch.xml's "offset".
#pragma once

#include "game/castle/Castle.h"

#include <array>
#include <memory>

class cTorch : public cCastle
{
  public:
    static constexpr const char* kTorchPath = "castle/torch.xml";

    cTorch();
    ~cTorch() override;

    void load(float x, float y) override;
    void draw() override;

    // The flames drawn at this health: 0 to 3.
    int getFlameCount() const;

  private:
    std::array<std::unique_ptr<cEmitter>, 3> m_flames;
    Engine::cVector2 m_flamePosition;
};
