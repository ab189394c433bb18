// Connects the engine's resource kinds to the resource manager and the file
// manager once both exist: who makes textures and sounds, where their bytes
// come from, and which display scale the texture list chooses by.
#pragma once

namespace Engine
{

void connectEngineResources();
// Undoes the connections before the services they point at are deleted.
void disconnectEngineResources();

} // namespace Engine
