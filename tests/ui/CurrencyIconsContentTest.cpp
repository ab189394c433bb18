// Every amount of a currency on the shipped screens stands beside the icon of
// that currency, and nothing of the layout is drawn over that icon: the
// player tells stars from coins at a glance. Read from the layout files: an
// icon is an image named "ui/icon_*", the icon beside an amount is the one
// nearest to the amount's text point (within a few pixels), and the shown
// images of one container draw by their "deep", then in document order.
#include "support/ContentFolders.h"

#include "Conversions.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

struct sLaidImage {
    std::string tag;
    std::string texture;
    float left = 0, top = 0, right = 0, bottom = 0;
    // Draw order inside its container: deep, then position in the document.
    float deep = 0;
    size_t order = 0;
    const Engine::cXML* parent = nullptr;
};

struct sLayoutPlaces {
    std::vector<sLaidImage> images;
    std::vector<std::pair<std::string, Engine::cVector2>> texts;
};

Engine::cVector2 vectorAttribute(const Engine::cXML& node, const char* name)
{
    Engine::cVector2 value;
    fromWString(value, node.getAttribute(name));
    return value;
}

void collectPlaces(const Engine::cXML& node, sLayoutPlaces& out)
{
    size_t order = 0;
    for (const auto& [element, child] : node.children()) {
        const std::string tag = wideToUtf8(child->getAttribute("tag"));
        // A picture the layout keeps hidden covers nothing.
        if (element == "image" && child->getAttribute("visible") != u"0") {
            sLaidImage image;
            image.tag = tag;
            image.texture = wideToUtf8(child->getAttribute("texture"));
            const Engine::cVector2 at = vectorAttribute(*child, "position");
            Engine::cVector2 size = vectorAttribute(*child, "sprite_size");
            if (size.x == 0.0f) {
                float rect[4] = {};
                const std::string text = wideToUtf8(child->getAttribute("rect"));
                std::sscanf(text.c_str(), "%f %f %f %f", &rect[0], &rect[1], &rect[2], &rect[3]);
                size = Engine::cVector2(rect[2], rect[3]);
            }
            image.left = at.x;
            image.top = at.y;
            image.right = at.x + size.x;
            image.bottom = at.y + size.y;
            fromWString(image.deep, child->getAttribute("deep"));
            image.order = order++;
            image.parent = &node;
            out.images.push_back(image);
        } else if (element == "text" || element == "text_animated") {
            out.texts.emplace_back(tag, vectorAttribute(*child, "position"));
        }
        collectPlaces(*child, out);
    }
}

float distanceTo(const sLaidImage& image, Engine::cVector2 point)
{
    const float dx = std::max({image.left - point.x, 0.0f, point.x - image.right});
    const float dy = std::max({image.top - point.y, 0.0f, point.y - image.bottom});
    return std::hypot(dx, dy);
}

bool overlaps(const sLaidImage& a, const sLaidImage& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool drawnAfter(const sLaidImage& a, const sLaidImage& b)
{
    return a.deep != b.deep ? a.deep > b.deep : a.order > b.order;
}

// Why the amount does not stand beside its icon; empty when it does.
std::string checkAmount(const sLayoutPlaces& places, const std::string& amount,
                        const std::string& icon)
{
    const auto text = std::find_if(places.texts.begin(), places.texts.end(),
                                   [&amount](const auto& t) { return t.first == amount; });
    if (text == places.texts.end())
        return "no text \"" + amount + "\"";
    const sLaidImage* nearest = nullptr;
    for (const sLaidImage& image : places.images)
        if (image.texture.rfind("ui/icon_", 0) == 0 &&
            (nearest == nullptr ||
             distanceTo(image, text->second) < distanceTo(*nearest, text->second)))
            nearest = &image;
    if (nearest == nullptr || distanceTo(*nearest, text->second) > 16.0f)
        return "no icon beside \"" + amount + "\"";
    if (nearest->texture != icon)
        return "\"" + amount + "\" stands beside " + nearest->texture;
    for (const sLaidImage& image : places.images)
        if (&image != nearest && image.parent == nearest->parent && overlaps(image, *nearest) &&
            drawnAfter(image, *nearest))
            return "\"" + image.tag + "\" is drawn over the icon of \"" + amount + "\"";
    return {};
}

} // namespace

TEST(CurrencyIconsContent, EachAmountStandsBesideTheIconOfItsCurrency)
{
    const std::string star = "ui/icon_star.png";
    const std::string coin = "ui/icon_coin.png";
    struct sCase {
        const char* layout;
        const char* amount;
        std::string icon;
    };
    const sCase cases[] = {
        // The stars a won mission pays into the star balance.
        {"game/mission_over.xml", "stars_text", star},
        // The rewards waiting after a battle, each currency on its own.
        {"mainmenu/uncollectedachievements.xml", "total_text", star},
        {"mainmenu/uncollectedachievements.xml", "coins_total_text", coin},
        // The balances of the world map and the shop.
        {"game/info_panel.xml", "stars", star},
        {"game/info_panel.xml", "coins", coin},
    };
    for (const sCase& c : cases) {
        const std::string text = contentTest::readText(contentTest::shipped / c.layout);
        ASSERT_FALSE(text.empty()) << c.layout;
        const auto document = std::make_unique<Engine::cXML>(text.c_str(), text.size());
        sLayoutPlaces places;
        collectPlaces(*document, places);
        EXPECT_EQ(checkAmount(places, c.amount, c.icon), "") << c.layout;
    }
}
