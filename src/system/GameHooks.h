// The game's start and shutdown hooks, handed to the engine in its start
// parameters. The start hook registers the game's callbacks on the services.
#pragma once

bool onEngineStart(void* argument);
bool onEngineShutdown(void* argument);
