// Evaluation of key lists and colour gradients.
#include "particles/KeyLists.h"

#include <gtest/gtest.h>

using namespace BlazeParticles;

namespace
{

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

CBlazeKeyList readList(const std::vector<std::pair<float, float>>& keys, bool smooth)
{
    const std::vector<uint8_t> bytes = keyListBytes(keys, smooth);
    Kit::CArchive archive(bytes.data(), bytes.size());
    CBlazeKeyList list;
    list.Read(archive);
    return list;
}

} // namespace

TEST(KeyList, EvaluatesLinearlyOrSmoothlyAndHoldsItsEnds)
{
    const CBlazeKeyList linear = readList({{0, 2}, {10, 4}}, false);
    const CBlazeKeyList smooth = readList({{0, 2}, {10, 4}}, true);
    const struct {
        float x, linear, smooth;
    } cases[] = {{5, 3, 3}, {2.5f, 2.5f, 2.3125f}, {-1, 2, 2}, {0, 2, 2}, {11, 4, 4}, {10, 4, 4}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.x), c.linear) << c.x;
        EXPECT_FLOAT_EQ(smooth.Evaluate(c.x), c.smooth) << c.x;
    }
    EXPECT_FLOAT_EQ(readList({{3, 7}}, false).Evaluate(100), 7.0f);
}

TEST(KeyList, ListsWithoutKeysOrWithMoreKeysThanBytesAreRefused)
{
    const std::vector<uint8_t> empty = keyListBytes({}, false);
    Kit::CArchive emptyArchive(empty.data(), empty.size());
    CBlazeKeyList list;
    EXPECT_THROW(list.Read(emptyArchive), Kit::CException);

    std::vector<uint8_t> huge = keyListBytes({{0, 1}}, false);
    huge[3] = 0x40; // about a billion keys
    Kit::CArchive hugeArchive(huge.data(), huge.size());
    EXPECT_THROW(list.Read(hugeArchive), Kit::CException);
}

TEST(ColorKeyList, RepeatCountRunsTheGradientAgain)
{
    Kit::CArchiveWriter out;
    out.WriteDword(2);
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        out.WriteFloat(v);
    out.WriteDword(2);
    out.WriteDword(0);
    Kit::CArchive archive(out.GetBytes().data(), out.GetBytes().size());
    CBlazeColorKeyList gradient;
    gradient.Read(archive);
    for (float x : {0.25f, 0.75f}) {
        const sColor c = gradient.Evaluate(x);
        EXPECT_FLOAT_EQ(c.r, 0.5f) << x;
        EXPECT_FLOAT_EQ(c.b, 0.5f) << x;
    }
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.0f).g, 0.0f);
}
