// The battle's three layers of rising texts, read from game/game.xml: the
// field layer ("floating", advanced with the battle's speed: it hurries with
// fast speed and goes on through a pause), the second field layer
// ("floating2", real time: the money of a wave called early) and the screen
// layer ("floating3", real time, in screen coordinates: the place bonus of a
// tower just bought). The battle scene owns them while it lives; a layer
// whose element is missing is absent and texts for it are dropped.
#pragma once

#include "Math.h"

#include <array>
#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class cFloatingTexts;

class cBattleTexts
{
  public:
    enum eLayer { kField = 0, kSecondField = 1, kScreen = 2 };

    // From the description's "floating", "floating2" and "floating3"
    // children; a null description gives no layer.
    explicit cBattleTexts(const Engine::cXML* description);
    cBattleTexts(const cBattleTexts&) = delete;
    cBattleTexts& operator=(const cBattleTexts&) = delete;
    ~cBattleTexts();

    // Null when the layer's element was missing.
    cFloatingTexts* get(eLayer layer) const;
    void addNumber(eLayer layer, int value, const Engine::cVector2& position);
    void addText(eLayer layer, const std::u16string& text, const Engine::cVector2& position);

    // battleTime: the frame's real time times the battle's speed factor (the
    // pause does not stop it); dt: the frame's real time.
    void update(float battleTime, float dt);
    // Both field layers, under the battle camera.
    void drawField();
    void drawScreen();

  private:
    std::array<std::unique_ptr<cFloatingTexts>, 3> m_layers;
};
