// The row of page indicators under a paged slider: one marker per page, the
// current page's marker in frame 0, the others in frame 1. Layout child
// "page_marker" with "position_y", "delta" (distance between marker centres)
// and the frame animation "marker".
#pragma once

#include "Math.h"

#include <memory>

namespace Engine
{
class cXML;
}

class gfxAnimation2;

struct sPageMarkers {
    explicit sPageMarkers(const Engine::cXML* node);
    ~sPageMarkers();
    sPageMarkers(const sPageMarkers&) = delete;
    sPageMarkers& operator=(const sPageMarkers&) = delete;

    void draw();

    int count = 0;
    int current = 0;
    float positionY = 0.0f;
    float delta = 0.0f;
    std::unique_ptr<gfxAnimation2> marker;
    // The centre of the row.
    Engine::cVector2 basePoint;
};
