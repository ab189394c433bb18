// The placement of a named enemy's label; see NameLabelPlace.h.
#include "game/units/NameLabelPlace.h"

#include "Conversions.h"
#include "xml/XML.h"

#include <algorithm>
#include <string>

namespace
{

// An attribute of two numbers ("0 -27"); false without one.
bool readPlace(const Engine::cXML& element, const char* name, Engine::cVector2& out)
{
    const std::u16string text = element.getAttribute(name);
    if (text.empty())
        return false;
    fromWString(out, text);
    return true;
}

} // namespace

void sNameLabelLayout::load(const Engine::cXML& nameFont, const Engine::cXML& titleFont)
{
    readPlace(nameFont, "position", nameAbove);
    readPlace(titleFont, "position", titleAbove);
    const bool nameBelowGiven = readPlace(nameFont, "below", nameBelow);
    canGoBelow = readPlace(titleFont, "below", titleBelow) && nameBelowGiven;
    const std::u16string top = titleFont.getAttribute("screen_top");
    if (!top.empty())
        fromWString(screenTop, top);
}

sNameLabelPlace placeNameLabel(const sNameLabelLayout& layout, const Engine::cVector2& feet,
                               const sLabelTexts& texts, const sLabelView& view)
{
    sNameLabelPlace place{feet + layout.nameAbove, feet + layout.titleAbove};
    // The title stands on its place: its top is its height above it.
    if (layout.canGoBelow && place.title.y - texts.titleHeight < view.top)
        place = {feet + layout.nameBelow, feet + layout.titleBelow};
    // A unit off the screen's sides takes its label with it: only a unit on
    // the screen pulls its label inwards.
    if (feet.x < view.left || feet.x > view.right)
        return place;
    // Both lines move by the same step, so that they stay centred on each
    // other. A label wider than the screen keeps to its left edge.
    const float left =
        std::min(place.name.x - texts.nameWidth / 2, place.title.x - texts.titleWidth / 2);
    const float right =
        std::max(place.name.x + texts.nameWidth / 2, place.title.x + texts.titleWidth / 2);
    float shift = 0.0f;
    if (right > view.right)
        shift = view.right - right;
    if (left + shift < view.left)
        shift = view.left - left;
    place.name.x += shift;
    place.title.x += shift;
    return place;
}
