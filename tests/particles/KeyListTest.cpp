// Evaluation of key lists and colour gradients.
#include "particles/EmitterPrototype.h"
#include "particles/KeyLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace BlazeParticles;

namespace
{

// Writes a key list in the layout CBlazeKeyList::Read takes back: a dword count, then seven floats
// a key (its time, its value and five more written as zero), then a dword flag, 1 for smooth. One
// key thus takes 28 bytes after the count.
std::vector<uint8_t> keyListBytes(const std::vector<std::pair<float, float>>& keys, bool smooth)
{
    Kit::CArchiveWriter out;
    out.WriteDword(uint32_t(keys.size()));
    for (const auto& key : keys) {
        out.WriteFloat(key.first);
        out.WriteFloat(key.second);
        for (int i = 0; i < 5; ++i)
            out.WriteFloat(0.0f);
    }
    out.WriteDword(smooth ? 1 : 0);
    return out.GetBytes();
}

// Builds the bytes and reads them back, so any exception Read throws for a refused list reaches
// the caller.
CBlazeKeyList readList(const std::vector<std::pair<float, float>>& keys, bool smooth)
{
    const std::vector<uint8_t> bytes = keyListBytes(keys, smooth);
    // The archive reads from bytes, a local that outlives Read because the list is returned only
    // after it.
    Kit::CArchive archive(bytes.data(), bytes.size());
    CBlazeKeyList list;
    list.Read(archive);
    return list;
}

} // namespace

TEST(KeyList, EvaluatesLinearlyOrSmoothlyAndHoldsItsEnds)
{
    // The same two keys, differing only in the smooth flag.
    const CBlazeKeyList linear = readList({{0, 2}, {10, 4}}, false);
    const CBlazeKeyList smooth = readList({{0, 2}, {10, 4}}, true);
    const struct {
        float x, linear, smooth;
    } cases[] = {{5, 3, 3}, {2.5f, 2.5f, 2.3125f}, {-1, 2, 2}, {0, 2, 2}, {11, 4, 4}, {10, 4, 4}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.x), c.linear) << c.x;
        EXPECT_FLOAT_EQ(smooth.Evaluate(c.x), c.smooth) << c.x;
    }
    // One key gives its value at any x, here far past its time.
    EXPECT_FLOAT_EQ(readList({{3, 7}}, false).Evaluate(100), 7.0f);
}

TEST(KeyList, ListsWithoutKeysOrWithMoreKeysThanBytesAreRefused)
{
    const std::vector<uint8_t> empty = keyListBytes({}, false);
    Kit::CArchive emptyArchive(empty.data(), empty.size());
    CBlazeKeyList list;
    // A count of zero is refused outright.
    EXPECT_THROW(list.Read(emptyArchive), Kit::CException);

    std::vector<uint8_t> huge = keyListBytes({{0, 1}}, false);
    huge[3] = 0x40; // about a billion keys
    // The same list is read again after the failed Read; the bytes hold only one key, far short of
    // the count, so Read must refuse rather than read past the end.
    Kit::CArchive hugeArchive(huge.data(), huge.size());
    EXPECT_THROW(list.Read(hugeArchive), Kit::CException);
}

TEST(ColorKeyList, RepeatCountRunsTheGradientAgain)
{
    Kit::CArchiveWriter out;
    out.WriteDword(2);
    // Two keys as time, r, g, b, a: black opaque at 0, white opaque at 1.
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        out.WriteFloat(v);
    // A repeat count of 2, then the closing dword written as zero as in every gradient here.
    out.WriteDword(2);
    out.WriteDword(0);
    Kit::CArchive archive(out.GetBytes().data(), out.GetBytes().size());
    CBlazeColorKeyList gradient;
    gradient.Read(archive);
    // With the gradient run twice over [0, 1], both 0.25 and 0.75 sit halfway between the keys of
    // one run, so red and blue are 0.5 at each.
    for (float x : {0.25f, 0.75f}) {
        const sColor c = gradient.Evaluate(x);
        EXPECT_FLOAT_EQ(c.r, 0.5f) << x;
        EXPECT_FLOAT_EQ(c.b, 0.5f) << x;
    }
    // At 0 the first run has just begun, so green is the first key's 0.
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.0f).g, 0.0f);
}

// The update keeps the value of a list it finds constant instead of asking
// the list per particle: that value must be what Evaluate gives, to the bit,
// wherever it is asked (ends, between keys, far outside, NaN).
TEST(KeyList, AListFoundConstantGivesItsValueEverywhere)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<std::pair<float, float>> keys;
        bool smooth, constant;
    } cases[] = {
        {"one key", {{0.3f, 5}}, false, true},
        {"one NaN key", {{0, nan}}, false, true},
        {"equal values", {{0, 2}, {0.4f, 2}, {1, 2}}, true, true},
        {"equal values, times out of order", {{0.5f, 2}, {0.1f, 2}, {1, 2}}, false, true},
        {"equal zeros", {{0, 0}, {1, 0}}, false, true},
        // -0 + 0 f is +0 between the keys.
        {"equal negative zeros", {{0, -0.0f}, {1, -0.0f}}, false, false},
        {"values that differ", {{0, 1}, {1, 0}}, false, false},
        // (x - t0) / (t1 - t0) is NaN from an infinite time.
        {"equal values from an infinite time", {{-inf, 3}, {1, 3}}, false, false},
        {"equal values at a huge time", {{-3e38f, 3}, {3e38f, 3}}, false, false},
        {"an infinite value", {{0, 1}, {1, inf}}, false, false},
    };
    // Probes the extremes, both infinities and NaN as well as points at, between and beyond the
    // keys.
    const float xs[] = {-inf, -1e30f, -1, 0, 1e-30f, 0.05f,   0.1f, 0.3f, 0.4f,
                        0.5f, 0.77f,  1,  2, 1e30f,  2.9e38f, inf,  nan};
    for (const auto& c : cases) {
        const CBlazeKeyList list = readList(c.keys, c.smooth);
        // The flag must match the case, so a list that only looks constant (negative zeros, an
        // infinite time or value) is left to Evaluate.
        EXPECT_EQ(list.IsConstant(), c.constant) << c.name;
        const float front = c.keys.front().second;
        for (float x : xs) {
            const float value = list.Evaluate(x);
            // Bytes are compared, not values: NaN must equal its own NaN and -0 must not pass for
            // +0, which == would not tell apart.
            if (list.IsConstant()) {
                EXPECT_EQ(std::memcmp(&value, &front, sizeof value), 0) << c.name << " at " << x;
            }
        }
    }
}

TEST(ColorKeyList, AGradientFoundConstantGivesItsColourEverywhere)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<sColorKey> keys;
        int repeat;
        bool constant;
    } cases[] = {
        {"one key", {{0.2f, 1, 0.5f, 0, 1}}, 1, true},
        {"equal keys", {{0, 1, 0.5f, 0, 1}, {0.5f, 1, 0.5f, 0, 1}, {1, 1, 0.5f, 0, 1}}, 1, true},
        {"equal keys repeated", {{0, 1, 0.5f, 0, 1}, {1, 1, 0.5f, 0, 1}}, 3, true},
        {"keys that differ in alpha", {{0, 1, 0.5f, 0, 1}, {1, 1, 0.5f, 0, 0.9f}}, 1, false},
        {"equal keys with a negative zero", {{0, -0.0f, 1, 1, 1}, {1, -0.0f, 1, 1, 1}}, 1, false},
        {"equal keys from an infinite time", {{-inf, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}, 1, false},
    };
    const float xs[] = {-inf, -1, 0, 0.25f, 0.5f, 0.6f, 1, 3, inf, nan};
    for (const auto& c : cases) {
        Kit::CArchiveWriter out;
        out.WriteDword(uint32_t(c.keys.size()));
        for (const sColorKey& key : c.keys) {
            for (float v : {key.time, key.r, key.g, key.b, key.a})
                out.WriteFloat(v);
        }
        // The repeat count; with equal keys even three runs give one colour.
        out.WriteDword(uint32_t(c.repeat));
        out.WriteDword(0);
        Kit::CArchive archive(out.GetBytes().data(), out.GetBytes().size());
        CBlazeColorKeyList gradient;
        gradient.Read(archive);
        EXPECT_EQ(gradient.IsConstant(), c.constant) << c.name;
        // Gradients not found constant are checked only for the flag.
        if (!gradient.IsConstant())
            continue;
        const sColorKey& first = c.keys.front();
        const float want[4] = {first.r, first.g, first.b, first.a};
        for (float x : xs) {
            const sColor color = gradient.Evaluate(x);
            const float got[4] = {color.r, color.g, color.b, color.a};
            // All four channels are compared as bytes, for the same reason as the single lists
            // above.
            EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << c.name << " at " << x;
        }
    }
}

// The update cuts a particle's life at the key times of all its curves and
// reads each curve's span within the place; a span must give what Evaluate
// gives, to the bit, everywhere strictly between two cuts.
TEST(KeyList, SpansBetweenCutsGiveWhatEvaluateGives)
{
    const struct {
        const char* name;
        std::vector<std::pair<float, float>> keys;
        bool smooth;
    } lists[] = {
        {"two keys", {{0, 1}, {1, 0.2f}}, false},
        {"three keys, smooth", {{0, 0}, {0.3f, 1}, {1, 0}}, true},
        {"inner keys only", {{0.2f, 3}, {0.7f, -2}}, false},
        {"a key time twice", {{0, 1}, {0.5f, 2}, {0.5f, 7}, {1, 4}}, false},
        {"keys beyond the life", {{-0.5f, 2}, {0.1f, 0.3f}, {2, 9}}, true},
    };
    // Cuts of other curves (0.25, 0.6, 0.9) fall inside these lists' segments.
    std::vector<float> cuts = {0.25f, 0.6f, 0.9f};
    // Every list's key times join the other curves' cuts, so each list is cut at its own keys and
    // at the others'.
    for (const auto& list : lists) {
        for (const auto& key : list.keys)
            cuts.push_back(key.first);
    }
    std::sort(cuts.begin(), cuts.end());
    // Sorting then dropping repeats keeps each cut once, such as the 0.5 that one list gives twice
    // and the 0 several share.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& c : lists) {
        const CBlazeKeyList list = readList(c.keys, c.smooth);
        // Each list here has its key times in non-decreasing order; the spans are asked for only
        // of such lists.
        ASSERT_TRUE(list.IsOrdered()) << c.name;
        // Places run from 0 (below the first cut) to cuts.size() (above the last), with ±1e6
        // standing for the open ends.
        for (size_t place = 0; place <= cuts.size(); ++place) {
            const float low = place == 0 ? -1e6f : cuts[place - 1];
            const float high = place == cuts.size() ? 1e6f : cuts[place];
            const sKeySpan span = list.GetSpan(cuts, place);
            // Samples just above low, just below high, at the middle and a tenth in: points
            // between two cuts, not on one.
            const float xs[] = {std::nextafter(low, inf), std::nextafter(high, -inf),
                                low + (high - low) * 0.5f, low + (high - low) * 0.1f};
            for (float x : xs) {
                const float want = list.Evaluate(x), got = span.At(x);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << c.name << " in place " << place << " at " << x << ": " << got << " against "
                    << want;
            }
        }
    }
}

TEST(ColorKeyList, SpansBetweenCutsGiveWhatEvaluateGives)
{
    const std::vector<std::vector<sColorKey>> gradients = {
        {{0, 1, 0.95f, 0.6f, 1}, {0.5f, 1, 0.5f, 0.1f, 1}, {1, 0.6f, 0.1f, 0, 1}},
        {{0.2f, 1, 0, 0, 1}, {0.3f, 0, 1, 0, 1}, {0.3f, 0, 1, 1, 0}, {0.7f, 0, 0, 1, 0.5f}},
    };
    std::vector<float> cuts = {0.1f, 0.45f, 0.9f};
    for (const auto& keys : gradients) {
        for (const sColorKey& key : keys)
            cuts.push_back(key.time);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t g = 0; g < gradients.size(); ++g) {
        Kit::CArchiveWriter out;
        out.WriteDword(uint32_t(gradients[g].size()));
        for (const sColorKey& key : gradients[g]) {
            for (float v : {key.time, key.r, key.g, key.b, key.a})
                out.WriteFloat(v);
        }
        out.WriteDword(1);
        out.WriteDword(0);
        Kit::CArchive archive(out.GetBytes().data(), out.GetBytes().size());
        CBlazeColorKeyList gradient;
        gradient.Read(archive);
        // Both gradients have a repeat of 1, and the spans are asked for only of a gradient found
        // plain.
        ASSERT_TRUE(gradient.IsPlain()) << g;
        for (size_t place = 0; place <= cuts.size(); ++place) {
            const float low = place == 0 ? -1e6f : cuts[place - 1];
            const float high = place == cuts.size() ? 1e6f : cuts[place];
            const sColorSpan span = gradient.GetSpan(cuts, place);
            // As for the single lists, with the third sample three tenths in.
            for (float x : {std::nextafter(low, inf), std::nextafter(high, -inf),
                            low + (high - low) * 0.5f, low + (high - low) * 0.3f}) {
                const sColor want = gradient.Evaluate(x), got = span.At(x);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << "gradient " << g << " in place " << place << " at " << x;
            }
        }
    }
}

// The update finds most particles' place among the cuts from the step of
// [0, 1) their life fraction falls in; a step must know its place only when
// no cut lies in it, and then give the place the search over the cuts gives.
TEST(LifePlan, StepsWithoutACutGiveThePlaceTheSearchFinds)
{
    // The width of one of the equal steps [0, 1) is split into.
    constexpr float step = 1.0f / float(sLifePlan::kPlaceSteps);
    CBlazeParticleLayer layer(nullptr);
    // Cuts on a step's start (0.25), inside one (0.3), two in one step, one
    // just below a step's end, and keys outside the life.
    layer.m_lists[kLySizeLife] = readList(
        {{-0.5f, 1}, {0, 2}, {0.25f, 3}, {0.3f, 4}, {0.3001f, 5}, {1, 6}, {1.5f, 7}}, false);
    // The middle key lies one float below 0.75, as a cut a hair before a step boundary.
    layer.m_lists[kLyVisibilityLife] =
        readList({{0, 1}, {std::nextafter(0.75f, 0.0f), 0}, {0.8f, 1}}, true);
    // Builds the plan's cuts and step places from the layer's lists.
    layer.PlanLife();
    const sLifePlan& plan = layer.m_lifePlan;
    ASSERT_EQ(plan.stepPlaces.size(), size_t(sLifePlan::kPlaceSteps));
    // The cuts and +infinity.
    ASSERT_EQ(plan.cuts.size(), 10u);
    const float inf = std::numeric_limits<float>::infinity();
    // Besides each step's start, its neighbours and its middle, -0.0 and the largest float below 1
    // are probed.
    std::vector<float> fractions = {0.0f, -0.0f, std::nextafter(1.0f, 0.0f)};
    for (int i = 0; i <= sLifePlan::kPlaceSteps; ++i) {
        const float start = float(i) * step;
        fractions.insert(fractions.end(), {start, std::nextafter(start, -inf),
                                           std::nextafter(start, inf), start + 0.5f * step});
    }
    // Each cut and the floats on either side of it; those of +infinity and beyond the life are
    // dropped below.
    for (const float cut : plan.cuts) {
        fractions.insert(fractions.end(),
                         {cut, std::nextafter(cut, -inf), std::nextafter(cut, inf)});
    }
    int known = 0;
    for (const float f : fractions) {
        // Only fractions in [0, 1) have a step; -0.0 passes since it compares equal to 0.
        if (!(f >= 0.0f && f < 1.0f))
            continue;
        // Truncating f × kPlaceSteps gives the step index.
        const int given = plan.stepPlaces[size_t(f * float(sLifePlan::kPlaceSteps))];
        int place = 0;
        // The search stops at the first cut not below f; the final +infinity cut always stops it.
        while (plan.cuts[size_t(place)] < f)
            ++place;
        const bool onCut = !(f < plan.cuts[size_t(place)]);
        // A step with a cut in it leaves the search to the update.
        const float start = std::floor(f / step) * step;
        bool cutInStep = false;
        for (const float cut : plan.cuts)
            cutInStep = cutInStep || (cut >= start && cut < start + step);
        // A negative entry must mark exactly the steps holding a cut.
        EXPECT_EQ(given < 0, cutInStep) << "at " << f;
        if (given < 0)
            continue;
        ++known;
        // A step without a cut has no fraction on a cut, so the place must be one the search
        // reaches strictly below a cut.
        EXPECT_FALSE(onCut) << "at " << f;
        EXPECT_EQ(given, place) << "at " << f;
    }
    // More than three known fractions a step on average, so the check is not passed by skipping.
    EXPECT_GT(known, sLifePlan::kPlaceSteps * 3);
}
