// The bosses' effects in a running battle: made with the battle, each runs
// only while a boss of its kind is on the field, and starts afresh with it.
#include "support/effects/EffectsTestSupport.h"
#include "support/game/BattleTestSupport.h"

#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "game/units/EnemiesManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#if defined(ZD_HAVE_EFFECTGEN)

namespace
{

const char* const kBossEffectNames[] = {"enemy_boss_cranial", "enemy_boss_boot",
                                        "enemy_boss_shield", "enemy_boss_sword"};

// The particles of each boss effect, by name.
std::map<std::string, int> bossParticles(const cExplodingManager& effects)
{
    std::map<std::string, int> particles;
    for (const cEmitter* emitter : effects.getCallerEmitters())
        particles[emitter->getName()] += emitter->getParticleCount();
    return particles;
}

} // namespace

TEST(BossEffects, EachRunsOnlyWhileABossOfItsKindIsOnTheField)
{
    std::string catalogue;
    std::map<std::string, std::string> files;
    for (const std::string name : kBossEffectNames) {
        catalogue += "<e name='" + name + "' filename='" + name + ".blaze' loop='-1'/>";
        files[name + ".blaze"] = effectstest::streamEffect(name, 20);
    }
    effectstest::sEffectsFixture effects(catalogue, files);
    setExplodingManager(effects.manager.get());
    {
        battletest::cBattleWorld battle;
        // Two goblins at once, a boss of the second kind (the boot) after 3 s.
        const std::string boss = "<g enemy_id='boss' color='ffffffff' path_id='0' boss='2'"
                                 " start_time='3' count='1' delta_time='0.5' factor_money='1'"
                                 " factor_speed_move='1' factor_speed_attack='1' factor_score='1'"
                                 " factor_hit_power='1' factor_health='1' factor_perk='1'/>";
        battle.files.writeData(
            "game/worlds/m1.xml",
            battletest::levelText(battletest::waveText(battletest::groupText("goblin", 2) + boss)));
        battle.start();
        battle.game->setPaused(false);
        cEnemiesManager& enemies = *battle.game->getEnemiesManager();
        const auto bossOnField = [&] {
            for (const auto& enemy : enemies.getEnemies())
                if (enemy->getBoss() == 2)
                    return true;
            return false;
        };
        const auto frames = [&](int count) {
            for (int i = 0; i < count && !bossOnField(); ++i) {
                battle.game->update(1.0f / 60.0f);
                effects.manager->update(1.0f / 60.0f);
            }
        };

        // A second of goblins alone: every boss effect is made, none runs.
        frames(60);
        ASSERT_FALSE(bossOnField());
        ASSERT_FALSE(enemies.getEnemies().empty());
        const std::map<std::string, int> none = {{"enemy_boss_boot", 0},
                                                 {"enemy_boss_cranial", 0},
                                                 {"enemy_boss_shield", 0},
                                                 {"enemy_boss_sword", 0}};
        EXPECT_EQ(bossParticles(*effects.manager), none);

        // The boss comes: its kind's effect runs, the other three still not.
        frames(6000);
        ASSERT_TRUE(bossOnField());
        for (int i = 0; i < 30; ++i) {
            battle.game->update(1.0f / 60.0f);
            effects.manager->update(1.0f / 60.0f);
        }
        std::map<std::string, int> particles = bossParticles(*effects.manager);
        EXPECT_GT(particles["enemy_boss_boot"], 0);
        particles["enemy_boss_boot"] = 0;
        EXPECT_EQ(particles, none);
    }
    setExplodingManager(nullptr);
}

#endif
