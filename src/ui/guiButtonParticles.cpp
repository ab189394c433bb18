// The effects manager buttons reach (see guiButtonParticles.h).
#include "ui/guiButtonParticles.h"

namespace
{
cExplodingManager* s_manager = nullptr;
}

cExplodingManager* getExplodingManager()
{
    return s_manager;
}

void setExplodingManager(cExplodingManager* manager)
{
    s_manager = manager;
}
