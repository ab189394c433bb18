// A gun's picture by direction: the shipped balista's crossbow shows its
// loaded look while idle, the released one after a shot, drawing back over
// the reload period and then idle again; it faces the direction it is drawn
// at. A gun element without pictures has none.
#include "game/towers/Gun.h"

#include "support/common/RendererTestSupport.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

const Engine::cXML* shippedGun(const Engine::cXML& towers, const char* node)
{
    const Engine::cXML* group = nullptr;
    const Engine::cXML* tower = nullptr;
    const Engine::cXML* guns = nullptr;
    Engine::cXML* gun = nullptr;
    if (!towers.getChild("towers", group) || !group->getChild("tower_c", group) ||
        !group->getChild(node, tower) || !tower->getChild("guns", guns) ||
        !guns->getChildAt(0, gun))
        return nullptr;
    return gun;
}

} // namespace

TEST(GunAnimation, TheCrossbowShootsDrawsBackOverTheReloadAndFacesItsTarget)
{
    rendererTest::cRendererFixture renderer;
    const Engine::cXML towers(std::string(ZD_SOURCE_DIR) + "/data/game/towers.xml");
    constexpr float pi = std::numbers::pi_v<float>;
    for (const char* node : {"balista", "balista_heavy", "balista_rapid"}) {
        SCOPED_TRACE(node);
        const Engine::cXML* gun = shippedGun(towers, node);
        ASSERT_NE(gun, nullptr);
        cGunAnimated2 crossbow(gun);
        EXPECT_EQ(crossbow.getCurrent(), 1) << "idle at first";
        EXPECT_EQ(crossbow.getFrameSize(), Engine::cVector2(64.0f, 64.0f));
        crossbow.setAttackDuration(0.5f);
        crossbow.attack();
        EXPECT_EQ(crossbow.getCurrent(), 0);
        crossbow.update(0.3f);
        EXPECT_EQ(crossbow.getCurrent(), 0) << "still drawing back";
        crossbow.update(0.3f);
        EXPECT_EQ(crossbow.getCurrent(), 1) << "loaded again after the reload";

        // Eight directions from five pictures: right, down and up-left.
        const std::pair<float, float> facings[] = {
            {0.0f, 0.0f}, {pi / 2.0f, pi / 2.0f}, {-3.0f * pi / 4.0f, 5.0f * pi / 4.0f}};
        for (const auto& [angle, facing] : facings) {
            crossbow.draw({100.0f, 100.0f}, angle);
            EXPECT_NEAR(crossbow.getFacingAngle(), facing, 1e-4f) << angle;
        }
    }
}

TEST(GunAnimation, AGunWithoutPicturesHasNone)
{
    const char* const text = "<gun bullet_name='bolt'><other/><more/></gun>";
    const Engine::cXML element(text, std::strlen(text));
    cGunAnimated2 none(&element);
    EXPECT_EQ(none.getFrameSize(), Engine::cVector2(0.0f, 0.0f));
    none.attack();
    none.update(1.0f);
    none.draw({}, 0.0f);
    EXPECT_EQ(none.getFacingAngle(), 0.0f);
}
