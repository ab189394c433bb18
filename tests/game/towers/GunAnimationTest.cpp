// A gun's picture by direction: every shipped gun that turns as a picture
// (the balista's crossbow, the archers' and the castle tower's bows, the
// flamethrowers, the rocket rack, the mages' staffs) shows its loaded look
// while idle, the released one after a shot, loading again over the reload
// period and then idle again; it faces the direction it is drawn at. A gun
// element without pictures has none.
#include "game/towers/Gun.h"

#include "support/BuildPaths.h"
#include "support/common/RendererTestSupport.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace
{

const Engine::cXML* shippedGun(const Engine::cXML& towers, const char* group, const char* node,
                               int index = 0)
{
    const Engine::cXML* list = nullptr;
    const Engine::cXML* tower = nullptr;
    const Engine::cXML* guns = nullptr;
    Engine::cXML* gun = nullptr;
    if (!towers.getChild("towers", list) || !list->getChild(group, list) ||
        !list->getChild(node, tower) || !tower->getChild("guns", guns) ||
        !guns->getChildAt(index, gun))
        return nullptr;
    return gun;
}

} // namespace

TEST(GunAnimation, EveryTurningGunShootsLoadsAgainOverTheReloadAndFacesItsTarget)
{
    rendererTest::cRendererFixture renderer;
    const Engine::cXML towers(std::string(zdtest::sourceDir()) + "/data/game/towers.xml");
    constexpr float pi = std::numbers::pi_v<float>;
    const struct {
        const char* group;
        const char* node;
        int gun;
    } shipped[] = {{"tower_a", "archer", 0},        {"tower_a", "archer_sniper", 0},
                   {"tower_a", "archer_volley", 0}, {"tower_b", "flame", 0},
                   {"tower_b", "flame_inferno", 0}, {"tower_b", "flame_napalm", 0},
                   {"tower_c", "balista", 0},       {"tower_c", "balista_heavy", 0},
                   {"tower_c", "balista_rapid", 0}, {"tower_d", "mage", 0},
                   {"tower_d", "mage_storm", 0},    {"tower_d", "mage_acid", 0},
                   {"tower_on_base", "level_0", 0}, {"tower_on_base", "level_1", 0},
                   {"tower_on_base", "level_2", 0}, {"tower_on_base", "level_2", 1}};
    for (const auto& [group, node, index] : shipped) {
        SCOPED_TRACE(std::string(node) + " gun " + std::to_string(index));
        const Engine::cXML* gun = shippedGun(towers, group, node, index);
        ASSERT_NE(gun, nullptr);
        cGunAnimated2 picture(gun);
        EXPECT_EQ(picture.getCurrent(), 1) << "idle at first";
        EXPECT_EQ(picture.getFrameSize(), Engine::cVector2(64.0f, 64.0f));
        picture.setAttackDuration(0.5f);
        picture.attack();
        EXPECT_EQ(picture.getCurrent(), 0);
        picture.update(0.3f);
        EXPECT_EQ(picture.getCurrent(), 0) << "still loading";
        picture.update(0.3f);
        EXPECT_EQ(picture.getCurrent(), 1) << "loaded again after the reload";

        // Eight directions from five pictures: right, down and up-left.
        const std::pair<float, float> facings[] = {
            {0.0f, 0.0f}, {pi / 2.0f, pi / 2.0f}, {-3.0f * pi / 4.0f, 5.0f * pi / 4.0f}};
        for (const auto& [angle, facing] : facings) {
            picture.draw({100.0f, 100.0f}, angle);
            EXPECT_NEAR(picture.getFacingAngle(), facing, 1e-4f) << angle;
        }
    }
}

// A picture with faced directions centres each on its angle; one without
// them shows sectors that start at their angle, so it faces the middle.
TEST(GunAnimation, TheFacingAngleFollowsWhetherTheDirectionsAreFaced)
{
    rendererTest::cRendererFixture renderer;
    constexpr float pi = std::numbers::pi_v<float>;
    const struct {
        const char* faced;
        float angle;
        float facing;
    } cases[] = {
        // Five pictures, faced: eight directions of 45 degrees centred on them.
        {"1", 0.0f, 0.0f},
        {"1", pi / 2.0f + 0.1f, pi / 2.0f},
        {"1", -pi / 2.0f, -pi / 2.0f},
        // Five pictures, not faced: ten sectors of 36 degrees from straight up.
        {"0", 0.0f, 0.0f},
        {"0", -pi / 2.0f + 0.01f, -pi / 2.0f + 0.5f * pi / 5.0f},
        {"0", pi / 2.0f + 0.1f, pi / 2.0f + 0.5f * pi / 5.0f},
    };
    for (const auto& c : cases) {
        std::string directions;
        for (int d = 0; d < 5; ++d)
            directions += "<d" + std::to_string(d) + " rect='0 0 8 8' frames='1'/>";
        const std::string text = std::string("<gun><attack with_faced='") + c.faced + "'>" +
                                 directions + "</attack><idle with_faced='" + c.faced + "'>" +
                                 directions + "</idle></gun>";
        const Engine::cXML element(text.c_str(), text.size());
        cGunAnimated2 picture(&element);
        picture.draw({100.0f, 100.0f}, c.angle);
        EXPECT_NEAR(picture.getFacingAngle(), c.facing, 1e-4f)
            << "faced " << c.faced << " at " << c.angle;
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
