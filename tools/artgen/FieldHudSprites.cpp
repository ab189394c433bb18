// The battle counters' pictures (see FieldHudSprites.h).
#include "FieldHudSprites.h"

#include "Palette.h"

#include <numbers>

namespace zdtools::art
{
namespace
{

using namespace palette;

constexpr float pi = std::numbers::pi_v<float>;

// Star i of the row of three, each in its own third of the width.
Shape rowStar(int i, float grownBy)
{
    // With a width of 102 each third is 34 px, which puts star centres at x 17, 51 and 85, one
    // pixel below the vertical middle.
    const float third = float(resultStarsWidth) / 3.0f;
    const Vec2 centre{third * (float(i) + 0.5f), float(resultStarsHeight) / 2.0f + 1.0f};
    // grownBy moves the star's edge out or in around the same centre. This lets the ink rim, the
    // body and the inner outline stay concentric.
    return grow(star(centre, 15.0f, 7.0f, 5, -pi / 2.0f), grownBy);
}

void drawEmptyStars(Canvas& c)
{
    for (int i = 0; i < 3; ++i) {
        c.fill(rowStar(i, 1.2f), ink);
        c.fill(rowStar(i, 0.0f), withAlpha(shade(night, -0.1f), 0.85f));
        // The star shrunk by 1.5 px gives a faint inner edge inside each empty slot.
        c.fill(outline(rowStar(i, -1.5f), 1.2f), withAlpha(mist, 0.6f));
    }
}

void drawFullStars(Canvas& c)
{
    for (int i = 0; i < 3; ++i) {
        c.fill(rowStar(i, 1.2f), ink);
        c.fill(rowStar(i, 0.0f),
               vertical(2, float(resultStarsHeight) - 2, shade(gold, 0.35f), goldDark));
    }
}

// Two crossed swords: the enemy's waves.
void drawWaveIcon(Canvas& c)
{
    // s mirrors each sword about x = 16. For s = -1 the tip is at (5, 4) and the hilt at (24, 23);
    // for s = 1 the tip is at (27, 4) and the hilt at (8, 23).
    for (const float s : {-1.0f, 1.0f}) {
        const Vec2 tip{16.0f + s * 11.0f, 4.0f};
        const Vec2 hilt{16.0f - s * 8.0f, 23.0f};
        const Shape blade = capsule(tip, hilt, 2.4f);
        const Vec2 across{s * 4.5f, 4.5f};
        const Vec2 guardAt{16.0f - s * 5.5f, 20.0f};
        const Shape guard = capsule({guardAt.x - across.x, guardAt.y - across.y},
                                    {guardAt.x + across.x, guardAt.y + across.y}, 1.8f);
        const Shape grip = capsule(hilt, {16.0f - s * 11.0f, 27.0f}, 2.0f);
        // Each sword's ink outline is painted just before its own colours. Where the swords cross,
        // the second sword's outline and fill cover the first.
        c.fill(grow(unite(unite(blade, guard), grip), 1.4f), ink);
        c.fill(blade, vertical(4, 24, snow, mist));
        c.fill(guard, gold);
        c.fill(grip, woodDark);
    }
}

} // namespace

std::vector<SpriteDef> fieldHudSprites()
{
    return {
        {"game/hud/result_stars_empty.png", resultStarsWidth, resultStarsHeight, drawEmptyStars},
        {"game/hud/result_stars_full.png", resultStarsWidth, resultStarsHeight, drawFullStars},
        {"game/hud/wave_icon.png", 32, 32, drawWaveIcon},
    };
}

} // namespace zdtools::art
