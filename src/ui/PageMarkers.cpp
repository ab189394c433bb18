// Page markers (see PageMarkers.h).
#include "ui/PageMarkers.h"

#include "Conversions.h"
#include "common/gfxAnimation2.h"
#include "ui/guiAnchoring.h"
#include "xml/XML.h"

sPageMarkers::sPageMarkers(const Engine::cXML* node)
{
    const Engine::cXML* section = nullptr;
    // Without "page_marker", count stays 0 and there is no marker, so draw shows nothing.
    if (node == nullptr || !node->getChild("page_marker", section))
        return;
    fromWString(positionY, section->getAttribute("position_y"));
    fromWString(delta, section->getAttribute("delta"));
    const Engine::cXML* picture = nullptr;
    if (!section->getChild("marker", picture))
        return;
    marker = std::make_unique<gfxAnimation2>(picture);
    // Centring happens only for a positive position_y when the picture's own y is 0. x becomes
    // half the screen width.
    if (positionY > 0.0f && marker->getPosition()->y == 0.0f)
        // The middle of the screen: draw spreads the row evenly around it
        // whatever the page count.
        marker->setPosition(Engine::cVector2(float(getScreenSize().x) * 0.5f, positionY));
    basePoint = *marker->getPosition();
}

sPageMarkers::~sPageMarkers() = default;

void sPageMarkers::draw()
{
    // A single page shows no markers.
    if (count <= 1 || marker == nullptr)
        return;
    // The row is centred on basePoint. With count 3, delta 40 and a base x of 200, the first
    // marker is at 200 - 2*40*0.5 = 160, then 200 and 240.
    float x = basePoint.x - float(count - 1) * delta * 0.5f;
    for (int i = 0; i < count; ++i) {
        marker->setFrame(i == current ? 0 : 1);
        marker->drawAt(x, basePoint.y);
        x += delta;
    }
}
