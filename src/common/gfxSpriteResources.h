// Where sprites loaded from layouts find their pictures in a running game: the
// resource manager's texture cache, atlases and texture list. The game's start
// hook connects them; its shutdown hook disconnects them before the resource
// manager goes.
#pragma once

// Sprites then take their textures from the resource manager (sprite names
// lead to their atlas page) and their rectangles from its texture list.
void connectSpriteTextures();
// Sprites loaded afterwards get no texture.
void disconnectSpriteTextures();
