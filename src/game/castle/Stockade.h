// The stockade in front of the castle, bought as the castle upgrade
// "stockade": an animation whose frames show it at each bought level (frame 0
// none, as the castle sets them) and, at the last frame, broken; it has as
// many points as the upgrade is worth at its bought level. While it has points it
// takes the castle's hits whole, glowing for a moment at each.
#pragma once

#include "system/CountDown.h"
#include "ui/guiAnimation.h"

#include <memory>

class cGlow;

class cStockade : public guiAnimation
{
  public:
    // The element is the terrain's "stockade" child: an animation, plus
    // "glow_timer" (seconds the glow lasts after a hit, default 0).
    cStockade(int id, const Engine::cXML* element);
    ~cStockade() override;

    int update(float dt) override;
    void draw() override;

    // Points and initial points.
    void setPoints(int points);
    // The points a battle save holds for a stockade that was not bought; a
    // broken one is saved below this, so a stockade bought after the save
    // is told from one the saved battle had broken.
    static constexpr int kNoStockadePoints = 0;

    // Points from a battle save, held to the initial points; the initial
    // points stay. kNoStockadePoints gives the stockade its initial points.
    void restorePoints(int points);
    // The points for a battle save (see kNoStockadePoints).
    int getSavedPoints() const;
    int getPoints() const { return m_points; }
    // Takes a hit: false once the points are spent (the glow then goes out);
    // a hit below 1 costs nothing; any other costs its whole part in points
    // and is absorbed whole even when it exceeds them; at 0 points or fewer
    // the stockade shows itself broken.
    bool absorb(float damage);
    void showBroken();

  private:
    int m_points = 0;
    int m_initialPoints = 0;
    std::unique_ptr<cGlow> m_glow;
    sCountDown m_glowTimer;
};
