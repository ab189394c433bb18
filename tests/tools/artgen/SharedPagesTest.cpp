// What the field draws many of in its drawing order shares pages. The
// enemies' sheets: game/units.xml cuts every unit's frames from one page,
// each unit inside a place of its own (five frames wide, a row per animation
// and facing), the places apart and inside the page, and the texture list
// names each unit's first frame after the unit (the briefing's icons), at
// the same place. The map objects: every decoration and building the maps
// place is listed on one page at its own size, an animated one with room
// for all its frames to the right.
#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(ZD_HAVE_TOOLS)

namespace
{

struct sUnitPlace {
    std::string unit;
    int x = 0, y = 0, frame = 0;
};

std::vector<int> unitPageNumbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int> numbers;
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// The texture list's entries by name, and a page's picture.
struct sSharedPage {
    explicit sSharedPage(const std::filesystem::path& picture)
        : list(contenttest::parseXml(contenttest::readBytes(
              std::filesystem::path(zdtest::builtDataDir()) / "textures.xml"))),
          page(contenttest::decodePng(contenttest::readBytes(picture)))
    {
        for (const auto& entry : list->children)
            entries[entry->attributes.at("name")] = entry.get();
    }
    std::unique_ptr<contenttest::XmlNode> list;
    std::map<std::string, const contenttest::XmlNode*> entries;
    contenttest::Image page;
};

} // namespace

TEST(SharedPages, EveryUnitIsCutFromItsOwnPlaceOnTheSharedUnitPage)
{
    const std::filesystem::path data = zdtest::builtDataDir();
    const sSharedPage shared(data / "units" / "units_0.png");
    const auto& entries = shared.entries;
    const contenttest::Image& page = shared.page;

    const auto units = contenttest::parseXml(contenttest::readBytes(data / "game" / "units.xml"));
    ASSERT_EQ(units->children.size(), 9u);
    std::vector<sUnitPlace> places;
    for (const auto& unit : units->children) {
        SCOPED_TRACE(unit->name);
        const auto icon = entries.find("units/" + unit->name + ".png");
        ASSERT_NE(icon, entries.end());
        EXPECT_EQ(icon->second->attributes.at("texture1"), "units/units_0.png");
        const std::vector<int> first = unitPageNumbers(icon->second->attributes.at("rect1"));
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(first[2], first[3]) << "square frames";
        const sUnitPlace place{unit->name, first[0], first[1], first[2]};
        EXPECT_LE(place.x + 5 * place.frame, int(page.width));
        EXPECT_LE(place.y + 15 * place.frame, int(page.height));
        places.push_back(place);

        // Row state x 5 + facing of the unit's place, from its left edge.
        const char* const states[] = {"idle", "attack", "death"};
        for (int state = 0; state < 3; ++state) {
            const contenttest::XmlNode* animation = unit->child("base")->child(states[state]);
            ASSERT_NE(animation, nullptr) << states[state];
            ASSERT_EQ(animation->children.size(), 5u) << states[state];
            for (int facing = 0; facing < 5; ++facing) {
                const contenttest::XmlNode& cut = *animation->children[size_t(facing)];
                SCOPED_TRACE(std::string(states[state]) + " " + cut.name);
                EXPECT_EQ(cut.attributes.at("texture"), "units/units_0.png");
                const std::vector<int> rect = unitPageNumbers(cut.attributes.at("rect"));
                EXPECT_EQ(rect,
                          (std::vector<int>{place.x, place.y + (state * 5 + facing) * place.frame,
                                            place.frame, place.frame}));
                EXPECT_LE(std::stoi(cut.attributes.at("frames")), 5);
            }
        }
        // The first frame is drawn there.
        int opaque = 0;
        for (int y = place.y; y < place.y + place.frame; ++y)
            for (int x = place.x; x < place.x + place.frame; ++x)
                opaque += page.at(uint32_t(x), uint32_t(y))[3] >= 128 ? 1 : 0;
        EXPECT_GT(opaque, place.frame * place.frame / 10);
    }
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            const sUnitPlace &a = places[i], &b = places[j];
            const bool apart = a.x + 5 * a.frame <= b.x || b.x + 5 * b.frame <= a.x ||
                               a.y + 15 * a.frame <= b.y || b.y + 15 * b.frame <= a.y;
            EXPECT_TRUE(apart) << a.unit << " and " << b.unit;
        }
}

TEST(SharedPages, EveryMapObjectLiesOnTheObjectsPageAtItsOwnSize)
{
    const std::filesystem::path data = zdtest::builtDataDir();
    const sSharedPage shared(data / "maps" / "objects_0.png");
    const auto& entries = shared.entries;
    const contenttest::Image& page = shared.page;
    const auto objects = contenttest::parseXml(
        contenttest::readBytes(data / "game" / "worlds" / "objects" / "objects.xml"));
    int listed = 0;
    for (const char* group : {"decorations", "buildings"}) {
        const contenttest::XmlNode* children = objects->child(group);
        ASSERT_NE(children, nullptr) << group;
        for (const auto& object : children->children) {
            SCOPED_TRACE(object->name);
            const auto entry = entries.find(object->attributes.at("texture"));
            ASSERT_NE(entry, entries.end());
            EXPECT_EQ(entry->second->attributes.at("texture1"), "maps/objects_0.png");
            const std::vector<int> place = unitPageNumbers(entry->second->attributes.at("rect1"));
            const std::vector<int> own = unitPageNumbers(object->attributes.at("rect"));
            ASSERT_EQ(place.size(), 4u);
            ASSERT_EQ(own.size(), 4u);
            EXPECT_EQ(place[2], own[2]);
            EXPECT_EQ(place[3], own[3]);
            const auto frames = object->attributes.find("frames");
            const int count = frames == object->attributes.end() ? 1 : std::stoi(frames->second);
            EXPECT_LE(place[0] + count * place[2], int(page.width));
            EXPECT_LE(place[1] + place[3], int(page.height));
            ++listed;
        }
    }
    EXPECT_EQ(listed, 8);
}

#endif
