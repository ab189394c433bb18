// The tap targets of the frame (see guiTapTargets.h).
#include "ui/guiTapTargets.h"

#include "ui/guiObject.h"

#include <array>

namespace
{

bool g_recorded = false;
std::vector<Engine::cVector2> g_targets;

// Widgets do not tell their size, only whether a point hits them, and their
// position may be a corner or the centre of what is drawn. So a grid of
// points around the position is tried; most buttons are 40 to 200 pixels wide.
constexpr std::array<float, 9> kProbeX = {-96.0f, -48.0f, -20.0f, -6.0f, 0.0f,
                                          6.0f,   20.0f,  48.0f,  96.0f};
constexpr std::array<float, 7> kProbeY = {-48.0f, -20.0f, -6.0f, 0.0f, 6.0f, 20.0f, 48.0f};

} // namespace

void setTapTargetsRecorded(bool recorded)
{
    g_recorded = recorded;
    if (!recorded)
        g_targets.clear();
}

bool tapTargetsRecorded()
{
    return g_recorded;
}

void recordTapTarget(guiObject& widget, const Engine::cRect* clip)
{
    if (!g_recorded || !widget.isVisible() || !widget.isEnabled() ||
        g_targets.size() >= kMaxTapTargets)
        return;
    const Engine::cVector2 origin = widget.getScreenPosition();
    Engine::cVector2 sum;
    Engine::cVector2 first;
    int hits = 0;
    for (float dy : kProbeY) {
        for (float dx : kProbeX) {
            const Engine::cVector2 probe(origin.x + dx, origin.y + dy);
            if ((clip != nullptr && !clip->contains(probe)) || !widget.hitTest(probe))
                continue;
            if (hits == 0)
                first = probe;
            sum = sum + probe;
            ++hits;
        }
    }
    if (hits == 0)
        return;
    // The middle of the points that hit lies well inside the widget, away from
    // edges that a neighbour may overlap; a shape that does not hold its middle
    // gets its first hit instead.
    const Engine::cVector2 middle(sum.x / float(hits), sum.y / float(hits));
    const bool middleHits = (clip == nullptr || clip->contains(middle)) && widget.hitTest(middle);
    g_targets.push_back(middleHits ? middle : first);
}

void takeTapTargets(std::vector<Engine::cVector2>& out)
{
    out.clear();
    out.swap(g_targets);
}
