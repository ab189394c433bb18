// Helpers of the game-frame tests: the trace capture, and a game world (data folder, file and
// resource managers with recording resources) with the frame's globals put back after each test.
#pragma once

#include "support/resource/ResourceTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/AppSettings.h"
#include "events/EventDocuments.h"

#include <string>

namespace zdtest::frame
{

// Every trace line of a test, read back by kind.
using cTraceCapture = widgetTest::cTrace;

// Files written with writeData before start() are what the game finds.
class cGameWorld : public resTest::cResourceWorld
{
  public:
    // The settings and the events' documents another test read from its own
    // files are not this world's.
    cGameWorld()
    {
        appSettingsMap.clear();
        clearEventDocuments();
    }
    ~cGameWorld()
    {
        appSettingsMap.clear();
        clearEventDocuments();
    }
};

} // namespace zdtest::frame
