// One frame of the battle interface over a busy field: the bars of 300 hurt
// enemies and 40 towers (health, heart, experience, reload) and the info
// panel's update and draw, submitted to the recording null device. Goal: at
// most 150 us of CPU a frame. The panel's numbers do not change between
// frames here, so no text is formatted: the panel writes a text only when
// its number moves.
#include "BenchSupport.h"
#include "support/game/EnemyCrowd.h"

#include "common/gfxRenderer.h"
#include "game/castle/Castle.h"
#include "game/healthbar/HealthBar.h"
#include "game/infobar/InfoPanel.h"
#include "graphics/Graphics.h"
#include "ui/guiWidgets.h"
#include "xml/XML.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// One bar layout serves both the enemy and the tower bars. The delta attributes offset the tower's
// health, experience and fire-speed bars from its position.
const char* const kBars =
    "<healthbar>"
    "<enemy><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/></enemy>"
    "<tower health_delta='0 -40'><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/>"
    "<icon_upgrade rect='0 0 14 14'/></tower>"
    "<experience experience_delta='0 -30'><bar_back rect='0 0 32 5'/>"
    "<bar_fore rect='0 0 32 5'/></experience>"
    "<experience_max experience_delta='0 -30'><bar_back rect='0 0 32 5'/>"
    "<bar_fore rect='0 0 32 5'/></experience_max>"
    "<fire_speed delta='0 8'><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/></fire_speed>"
    "<heartbeat rect='0 0 16 14' hotspot='8 7'/></healthbar>";

const char* const kPanel =
    "<info_panel><text_animated tag='coins'/><text_animated tag='stars'/>"
    "<text_animated tag='game_money'/><text tag='lives'/><text tag='waves'/>"
    "<progress tag='level_score' size='100 10'><image tag='progress' rect='0 0 100 10'/>"
    "</progress><image tag='big_heart' rect='0 0 16 14'/><image tag='empty_stars' rect='0 0 8 8'/>"
    "<image tag='avatar' rect='0 0 8 8'/><image tag='magic_img' rect='0 0 8 8'/>"
    "<health_settings><stars_positions><s value='1 1'/><s value='2 2'/><s value='3 3'/>"
    "</stars_positions></health_settings></info_panel>";

void hudFrame(benchmark::State& state)
{
    cHeadlessRenderer screen;
    gfxRenderer* renderer = screen.renderer;
    registerGuiWidgets();

    enemycrowd::cCrowd crowd;
    // Each enemy takes half its maximum health, so every enemy bar is drawn part-filled.
    for (const auto& enemy : crowd.manager->getEnemies())
        enemy->damage(enemy->getMaxHealth() * 0.5f, cEnemyBase::kHit, nullptr);
    Engine::cXML barsDocument(kBars, std::strlen(kBars));
    // Two cHealthBar objects are built from the same document, one for enemies and one for towers.
    cHealthBar enemyBars(&barsDocument);
    cHealthBar towerBars(&barsDocument);

    std::vector<sTowerBars> towers(40);
    for (size_t i = 0; i < towers.size(); ++i) {
        sTowerBars& t = towers[i];
        // Towers run along x in steps of 22 and cycle through seven rows. For example, i = 39 sits
        // at 918, 144.
        t.position = {60.0f + 22.0f * float(i), 100.0f + 11.0f * float(i % 7)};
        // Health runs from 20 to 98 percent. For example, i = 39 gives 20 + 78 = 98.
        t.healthPercent = 20 + int(i * 2);
        t.repairCost = 10;
        t.lifetime = float(i);
        t.experience = 50.0f;
        t.upperThreshold = 100.0f;
        // Every third tower, i = 0, 3, …, 39, is ready for an upgrade: 14 of the 40.
        t.readyForUpgrade = i % 3 == 0;
    }

    Engine::cXML panelDocument(kPanel, std::strlen(kPanel));
    cInfoPanel panel(&panelDocument);
    panel.setVisible(true);
    panel.setEnable(true);
    panel.getLogic()->onModeChanged(3);
    cCastle castle;
    castle.load(500.0f, 300.0f);
    // The castle, mode and wave text are set once before the loop, so updateLives and the panel
    // see the same values every frame.
    castle.takeDamage(40.0f);
    panel.getLogic()->setWaveText(3, 10);

    size_t enemies = 0;
    for (auto _ : state) {
        renderer->beginFrame();
        panel.update(1.0f / 60.0f);
        panel.getLogic()->updateLives(&castle);
        // The enemies are recounted each frame. The counter reports the last frame's count.
        enemies = 0;
        for (const auto& enemy : crowd.manager->getEnemies()) {
            enemyBars.drawEnemy(enemy.get());
            ++enemies;
        }
        for (const sTowerBars& tower : towers) {
            towerBars.drawTower(tower, true);
            towerBars.drawFireSpeed(tower.position, 0.5f);
        }
        panel.draw();
        // present hands the frame's submissions to the recording null device.
        screen.present();
    }
    state.counters["enemies"] = double(enemies);
    state.counters["towers"] = double(towers.size());
}
BENCHMARK(hudFrame)->Unit(benchmark::kMicrosecond);

} // namespace
