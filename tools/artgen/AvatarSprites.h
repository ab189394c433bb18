// Avatars: the picture of a player without a social picture (and the
// placeholder of every social picture until it arrives), one picture per
// hireable bot, and the circle that cuts avatars round.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> avatarSprites();

} // namespace zdtools::art
