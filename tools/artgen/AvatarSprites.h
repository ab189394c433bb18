// Avatars: the picture of a player without a social picture (and the
// placeholder of every social picture until it arrives), one picture per
// hireable bot, the circle that cuts avatars round and the ring laid over
// round avatars in the friends' rows.
#pragma once

#include "Atlas.h"

#include <vector>

namespace zdtools::art
{

std::vector<SpriteDef> avatarSprites();

} // namespace zdtools::art
