/*
 * Reads how far the battle camera may zoom in from the "zoom" element of the battle description,
 * logging a warning when the text is present but not a factor between 1 and 8.
 */
#include "game/ZoomInFactor.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/DataAttribute.h"
#include "common/DataNumbers.h"
#include "game/Game.h"

#include <string>
#include <string_view>

float readZoomInFactor(const Engine::cXML& description)
{
    const Engine::cXML* zoom = nullptr;
    // A missing zoom element gives 1, and so does an empty attribute; neither is logged.
    if (!description.getChild("zoom", zoom))
        return 1.0f;
    const char* const file = cGame::kDescriptionPath;
    const std::u16string& text = dataAttribute(*zoom, "zoom_in_factor", file);
    float factor = 1.0f;
    if (!text.empty() && !datanum::read(std::u16string_view(text), factor, 1.0f, 8.0f))
        Engine::debugPrintString(std::string("(WW) ") + file + ": zoom_in_factor \"" +
                                 wideToUtf8(text) + "\" is no factor between 1 and 8; 1 is used.");
    return factor;
}
