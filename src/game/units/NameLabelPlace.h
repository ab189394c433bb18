// Where the two lines of a named enemy's label stand, in field units: the
// title over the name, above the unit's head as the layout places them, or
// under its feet when above would reach into the counters along the top of
// the screen (a boss walking in along the top edge); and, while the unit is
// on the screen, moved sideways so that both lines stay inside it. Pure
// arithmetic, so that the rule is tested without a battle; the enemies
// manager measures and draws.
#pragma once

#include "math/Vector2.h"

namespace Engine
{
class cXML;
}

// The label's places from the unit's feet ("position" of the fonts; "below"
// of each font: the places under the feet) and the screen line, in screen
// pixels, the title must stay below ("screen_top" of the title font).
struct sNameLabelLayout {
    Engine::cVector2 nameAbove;
    Engine::cVector2 titleAbove;
    Engine::cVector2 nameBelow;
    Engine::cVector2 titleBelow;
    // Without "below" places the label always stands above.
    bool canGoBelow = false;
    float screenTop = 0.0f;

    // The fonts' elements of game/game.xml; the "position"s are the fonts'.
    void load(const Engine::cXML& nameFont, const Engine::cXML& titleFont);
};

// The part of the field the screen shows, and the field line of the layout's
// screen top.
struct sLabelView {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// The texts as drawn: both centred on their place, standing on it.
struct sLabelTexts {
    float nameWidth = 0.0f;
    float titleWidth = 0.0f;
    float titleHeight = 0.0f;
};

struct sNameLabelPlace {
    Engine::cVector2 name;
    Engine::cVector2 title;
};

sNameLabelPlace placeNameLabel(const sNameLabelLayout& layout, const Engine::cVector2& feet,
                               const sLabelTexts& texts, const sLabelView& view);
