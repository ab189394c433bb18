// How far the battle camera may zoom in past the fitted view.
#pragma once

#include "xml/XML.h"

// The "zoom_in_factor" attribute of the "zoom" element of the battle's
// description (game/game.xml); 1 (no zooming in) when it is absent or no
// factor between 1 and 8.
float readZoomInFactor(const Engine::cXML& description);
