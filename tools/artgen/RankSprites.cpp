// Rank marks: frame n (0-2) holds n + 1 chevrons stacked upwards in a 14 x 14
// cell, gold with a dark rim like the wave digits.
#include "RankSprites.h"

#include "Palette.h"

namespace zdtools::art
{
namespace
{

namespace pal = palette;

Shape chevron(float x, float y)
{
    return polygon({{x + 1.0f, y + 2.5f},
                    {x + 7.0f, y - 1.0f},
                    {x + 13.0f, y + 2.5f},
                    {x + 13.0f, y + 5.0f},
                    {x + 7.0f, y + 1.5f},
                    {x + 1.0f, y + 5.0f}});
}

void drawRanks(Canvas& c)
{
    const float size = float(rankFrameSize);
    for (int frame = 0; frame < rankFrames; ++frame) {
        const float x = float(frame) * size;
        const float bottom = size - 5.5f;
        Shape marks = chevron(x, bottom);
        for (int n = 1; n <= frame; ++n)
            marks = unite(marks, chevron(x, bottom - 3.5f * float(n)));
        c.fill(grow(marks, 0.8f), withAlpha(pal::ink, 0.9f));
        c.fill(marks, vertical(0, size, shade(pal::gold, 0.45f), pal::goldDark));
    }
}

} // namespace

std::vector<SpriteDef> rankSprites()
{
    return {
        {"game/hud/rank.png", rankFrames * rankFrameSize, rankFrameSize, drawRanks, rankFrames}};
}

} // namespace zdtools::art
