// An engine whose only use is its network answer, which the test sets.
#pragma once

#include "interfaces/IEngine.h"

namespace zdtest::gui
{

class cNetworkEngine : public Engine::iEngine
{
  public:
    void run() override {}
    void* getWindowHandle() override { return nullptr; }
    void* getInstanceHandle() override { return nullptr; }
    bool isNetworkAvailable() override { return online; }
    bool online = true;
};

} // namespace zdtest::gui
