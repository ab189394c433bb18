// The dialogs' sounds: a soft rising swish when a dialog opens and a falling
// one when it closes.
#pragma once

#include "Effects.h"

#include <vector>

namespace zdtools::sound
{

std::vector<Effect> makeDialogSounds();

} // namespace zdtools::sound
