// Direction animations: which direction an angle picks with and without
// mirroring and faced directions, the flips of mirrored directions, frame and
// time carried across a change of direction, turning by the angle difference,
// and elements without directions.
#include "support/common/RendererTestSupport.h"

#include "common/gfxIsometryAnimation.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace Engine;
using rendererTest::cRendererFixture;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

class gfxIsometryAnimationTest : public ::testing::Test
{
  protected:
    // n children named d; child k has a 16 x 16 rectangle at y = 16 k, 4 frames.
    std::unique_ptr<gfxIsometryAnimation> directions(int n, const std::string& attributes)
    {
        std::string text = "<main><dirs " + attributes + ">";
        for (int k = 0; k < n; ++k)
            text += "<d rect=\"0 " + std::to_string(16 * k) + " 16 16\" frames=\"4\" fps=\"4\"/>";
        text += "</dirs></main>";
        doc = std::make_unique<cXML>();
        std::string error;
        EXPECT_TRUE(doc->parse(text.data(), text.size(), error)) << error;
        return std::make_unique<gfxIsometryAnimation>(doc.get(), "dirs");
    }
    // The owned child an animation was made from.
    static int childOf(gfxAnimation2* animation)
    {
        sSpriteRect rect;
        animation->getRect(rect);
        return int(rect.y) / 16;
    }
    static bool flippedH(gfxAnimation2* animation)
    {
        bool v = false, h = false;
        animation->getFlip(v, h);
        return h;
    }

    cRendererFixture f;
    std::unique_ptr<cXML> doc;
};

TEST_F(gfxIsometryAnimationTest, AnglesPickDirectionsClockwiseFromUp)
{
    struct sCase {
        const char* attributes;
        int children;
        float angle;
        int direction;
        int child;
        bool flipped;
    };
    const sCase cases[] = {
        // Five children, mirrored with faced directions: eight directions of 45 degrees.
        {"", 5, -kPi / 2, 0, 0, false},
        {"", 5, -kPi / 4, 1, 1, false},
        {"", 5, 0.0f, 2, 2, false},
        {"", 5, kPi / 2, 4, 4, false},
        {"", 5, kPi, 6, 2, true},
        {"", 5, -3 * kPi / 4, 7, 1, true},
        // A faced direction is centred on its angle: 20 degrees left of up is still up.
        {"", 5, -kPi / 2 - 0.35f, 0, 0, false},
        // Whole turns and negative angles land on the same direction.
        {"", 5, 4 * kPi, 2, 2, false},
        {"", 5, -3 * kPi / 2, 4, 4, false},
        // Without faced directions four children make eight directions starting at up.
        {"with_faced=\"0\"", 4, -kPi / 2 + 0.1f, 0, 0, false},
        {"with_faced=\"0\"", 4, kPi / 2 + 0.1f, 4, 3, true},
        {"with_faced=\"0\"", 4, -kPi / 2 - 0.1f, 7, 0, true},
        // Without mirroring each child is one direction of the whole circle.
        {"use_flip=\"0\"", 4, 0.0f, 1, 1, false},
        {"use_flip=\"0\"", 4, kPi, 3, 3, false},
        // One child: always that child, never flipped.
        {"", 1, kPi, 0, 0, false},
        {"", 1, kPi / 3, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto animation = directions(c.children, c.attributes);
        animation->draw(100, 100, c.angle, 1.0f, 0.0f);
        const std::string label = std::string(c.attributes) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(c.direction, animation->getDirection()) << label;
        gfxAnimation2* shown = animation->getAnimation(animation->getDirection());
        ASSERT_NE(nullptr, shown) << label;
        EXPECT_EQ(c.child, childOf(shown)) << label;
        EXPECT_EQ(c.flipped, flippedH(shown)) << label;
    }
}

TEST_F(gfxIsometryAnimationTest, EveryAngleChoosesAndTurnsByTheRemainderOfATurn)
{
    // Angles over three turns either side, and those next to the seams of a
    // turn after the shift to up (where rounding decides), choose the
    // direction and the turn the remainder of a whole turn gives.
    const float turn = 2.0f * kPi;
    std::vector<float> angles;
    for (float a = -3.0f * turn; a <= 3.0f * turn; a += 0.0137f)
        angles.push_back(a);
    for (const float shifted : {0.0f, turn, -turn, 2.0f * turn}) {
        for (const float sector : {0.0f, turn / 8.0f}) {
            const float seam = shifted - kPi / 2.0f - sector / 2.0f;
            angles.push_back(seam);
            angles.push_back(std::nextafter(seam, -10.0f * turn));
            angles.push_back(std::nextafter(seam, 10.0f * turn));
        }
    }
    for (const char* attributes :
         {"use_angle_diff=\"1\"", "use_angle_diff=\"1\" with_faced=\"0\""}) {
        auto animation = directions(5, attributes);
        const bool faced = animation->isWithFaced();
        const int count = animation->getDirectionCount();
        const float sector = turn / float(count);
        for (const float angle : angles) {
            animation->draw(0, 0, angle, 1.0f, 0.0f);
            float up = angle + kPi / 2.0f;
            if (faced)
                up += sector / 2.0f;
            float g = std::fmod(up, turn);
            if (g < 0.0f)
                g += turn;
            float rotation = std::fmod(g, sector);
            if (faced)
                rotation -= sector / 2.0f;
            const std::string label = std::string(attributes) + " angle " + std::to_string(angle);
            EXPECT_EQ(std::min(int(g / sector), count - 1), animation->getDirection()) << label;
            EXPECT_EQ(std::bit_cast<uint32_t>(rotation),
                      std::bit_cast<uint32_t>(animation->getRotation()))
                << label;
        }
    }
}

TEST_F(gfxIsometryAnimationTest, TheDirectionListMirrorsTheOwnedAnimations)
{
    auto faced = directions(5, "");
    ASSERT_EQ(8, faced->getDirectionCount());
    const int facedOrder[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(facedOrder[d], childOf(faced->getAnimation(d))) << d;
    // Mirrored entries are the owned animations themselves.
    EXPECT_EQ(faced->getAnimation(1), faced->getAnimation(7));

    auto unfaced = directions(3, "with_faced=\"0\"");
    ASSERT_EQ(6, unfaced->getDirectionCount());
    const int unfacedOrder[] = {0, 1, 2, 2, 1, 0};
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(unfacedOrder[d], childOf(unfaced->getAnimation(d))) << d;
    EXPECT_EQ(nullptr, unfaced->getAnimation(6));
    EXPECT_EQ(nullptr, unfaced->getAnimation(-1));
}

TEST_F(gfxIsometryAnimationTest, TheFirstDrawChoosesEvenAtAngleZero)
{
    auto animation = directions(5, "");
    animation->draw(0, 0, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(2, animation->getDirection());
}

TEST_F(gfxIsometryAnimationTest, ANewDirectionTakesOverFrameAndTime)
{
    auto animation = directions(5, "");
    animation->draw(0, 0, -kPi / 2, 1.0f, 0.0f);
    EXPECT_TRUE(animation->isPlaying());
    animation->update(0.6f); // two frames of 0.25 s and 0.1 s over
    EXPECT_EQ(2, animation->getFrame());
    // Only the current direction advances.
    EXPECT_EQ(0, animation->getAnimation(2)->getFrame());

    animation->draw(0, 0, 0.0f, 1.0f, 0.0f);
    ASSERT_EQ(2, animation->getDirection());
    EXPECT_EQ(2, animation->getFrame());
    EXPECT_NEAR(0.1f, animation->getTime(), 1e-5f);
    animation->update(0.2f);
    EXPECT_EQ(3, animation->getFrame());

    // Back to a mirrored direction of the same child: the flip follows.
    animation->draw(0, 0, kPi, 1.0f, 0.0f);
    EXPECT_TRUE(flippedH(animation->getAnimation(6)));
    animation->draw(0, 0, 0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(flippedH(animation->getAnimation(2)));
}

TEST_F(gfxIsometryAnimationTest, ACopyPlaysAndDrawsAsTheOriginalWouldOnItsOwn)
{
    // The same steps on a copy and on an animation read again from the same
    // element give the same quads; the copied one is left as it was.
    auto original = directions(5, "use_angle_diff=\"1\"");
    auto read = directions(5, "use_angle_diff=\"1\"");
    gfxIsometryAnimation copy(*original);
    const auto lastQuad = [&] {
        const gfxVertex* v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
        return std::vector<float>{v[0].x, v[0].y, v[0].u, v[0].v, v[3].x, v[3].y, v[3].u, v[3].v};
    };
    const float angles[] = {-kPi / 2, 0.3f, kPi, 0.3f, -2.0f, 2.5f};
    for (size_t step = 0; step < std::size(angles); ++step) {
        copy.update(0.3f);
        copy.draw(10.0f, 20.0f, angles[step], 1.0f, 0.0f);
        const std::vector<float> fromCopy = lastQuad();
        read->update(0.3f);
        read->draw(10.0f, 20.0f, angles[step], 1.0f, 0.0f);
        EXPECT_EQ(fromCopy, lastQuad()) << "step " << step;
        EXPECT_EQ(copy.getDirection(), read->getDirection()) << "step " << step;
        EXPECT_EQ(copy.getFrame(), read->getFrame()) << "step " << step;
        EXPECT_EQ(copy.getRotation(), read->getRotation()) << "step " << step;
    }
    EXPECT_EQ(0, original->getDirection());
    EXPECT_EQ(0, original->getFrame());
    EXPECT_FALSE(flippedH(original->getAnimation(6)));

    // A copy made along the way goes on from where the original stands.
    gfxIsometryAnimation later(*read);
    EXPECT_EQ(read->getAnimation(later.getDirection())->getFrame(), later.getFrame());
    later.update(0.3f);
    read->update(0.3f);
    later.draw(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    const std::vector<float> fromLater = lastQuad();
    read->draw(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(fromLater, lastQuad());
}

TEST_F(gfxIsometryAnimationTest, TheAngleDifferenceTurnsTheDrawing)
{
    // 0.2 radians clockwise of up: still direction 0, drawn turned by 0.2.
    auto turning = directions(5, "use_angle_diff=\"1\"");
    turning->draw(100, 100, -kPi / 2 + 0.2f, 1.0f, 0.0f);
    EXPECT_EQ(0, turning->getDirection());
    EXPECT_NEAR(0.2f, turning->getRotation(), 1e-5f);
    const gfxVertex* v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    EXPECT_NEAR(100.0f + 16.0f * std::cos(0.2f), v[1].x, 1e-3f);
    EXPECT_NEAR(100.0f + 16.0f * std::sin(0.2f), v[1].y, 1e-3f);

    auto plain = directions(5, "");
    plain->draw(100, 100, -kPi / 2 + 0.2f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, plain->getRotation());
    v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    EXPECT_FLOAT_EQ(116.0f, v[1].x);
    EXPECT_FLOAT_EQ(100.0f, v[1].y);
}

TEST_F(gfxIsometryAnimationTest, SettersReachEveryDirection)
{
    auto animation = directions(3, "");
    animation->setPosition(cVector2(5, 6));
    animation->setColor(0x80102030);
    animation->setSize(32, 8);
    animation->setDuration(2.0f);
    for (int d = 0; d < animation->getDirectionCount(); ++d) {
        gfxAnimation2* a = animation->getAnimation(d);
        EXPECT_EQ(cVector2(5, 6), *a->getPosition()) << d;
        EXPECT_EQ(0x80102030u, *a->getColor()) << d;
        EXPECT_EQ(32, a->drawnWidth()) << d;
        EXPECT_EQ(8, a->drawnHeight()) << d;
        EXPECT_FLOAT_EQ(0.5f, a->getFrameTime()) << d;
    }
    EXPECT_EQ(32, animation->getWidth());
    // The direction object's own alpha stays 1.
    animation->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(1.0f, animation->getAlpha());
    EXPECT_FLOAT_EQ(0.5f, animation->getAnimation(1)->getAlpha());

    f.renderer->flush();
    animation->drawSelf();
    const gfxVertex* v = f.renderer->vertices() + f.renderer->queuedVertices() - 4;
    EXPECT_FLOAT_EQ(5.0f, v[0].x);
    EXPECT_FLOAT_EQ(6.0f, v[0].y);
}

TEST_F(gfxIsometryAnimationTest, AnElementWithoutDirectionsDrawsNothing)
{
    auto empty = directions(0, "");
    EXPECT_EQ(0, empty->getDirectionCount());
    f.renderer->flush();
    empty->draw(0, 0, 1.0f, 1.0f, 0.0f);
    empty->drawSelf();
    empty->update(1.0f);
    empty->setFrame(3);
    empty->setPosition(cVector2(1, 2));
    EXPECT_EQ(0u, f.renderer->queuedVertices());
    EXPECT_EQ(cVector2(0, 0), *empty->getPosition());
    EXPECT_EQ(0, empty->getFrame());
    EXPECT_FALSE(empty->isPlaying());

    gfxIsometryAnimation none(nullptr);
    none.draw(0, 0, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(0u, f.renderer->queuedVertices());
}

TEST_F(gfxIsometryAnimationTest, AnAngleThatIsNoNumberKeepsTheDirection)
{
    auto animation = directions(5, "");
    animation->draw(0, 0, kPi / 2, 1.0f, 0.0f);
    animation->draw(0, 0, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f);
    animation->draw(0, 0, std::numeric_limits<float>::infinity(), 1.0f, 0.0f);
    EXPECT_EQ(4, animation->getDirection());
    // drawAt repeats the last angle.
    animation->drawAt(3, 4);
    EXPECT_EQ(4, animation->getDirection());
}

} // namespace
