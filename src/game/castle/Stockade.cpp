// The castle's stockade (see Stockade.h).
#include "game/castle/Stockade.h"

#include "Conversions.h"
#include "common/gfxAnimation2.h"
#include "effects/Glow.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

cStockade::cStockade(int id, const Engine::cXML* element)
    : guiAnimation(id, element), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    float seconds = 0.0f;
    if (element != nullptr)
        fromWString(seconds, element->getAttribute("glow_timer"));
    m_glowTimer.init(std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
    if (gfxAnimation2* animation = getAnimation())
        animation->setPlaying(false);
}

cStockade::~cStockade() = default;

int cStockade::update(float dt)
{
    const int id = guiAnimation::update(dt);
    if (m_glow->isEnabled() && m_glowTimer.update(dt))
        m_glow->setEnabled(false);
    m_glow->update(dt);
    return id;
}

void cStockade::draw()
{
    m_glow->begin();
    guiAnimation::draw();
    m_glow->end();
}

void cStockade::setPoints(int points)
{
    m_points = points;
    m_initialPoints = points;
}

void cStockade::restorePoints(int points)
{
    // A battle saved before the stockade was bought holds no points for it:
    // the one bought since starts whole.
    if (points == kNoStockadePoints)
        m_points = m_initialPoints;
    else
        m_points = std::min(points, m_initialPoints);
}

int cStockade::getSavedPoints() const
{
    if (m_initialPoints <= 0)
        return kNoStockadePoints;
    // A broken stockade is saved below 0, never at the value that means none.
    return m_points > 0 ? m_points : std::min(m_points, -1);
}

bool cStockade::absorb(float damage)
{
    if (m_points <= 0) {
        m_glow->setEnabled(false);
        return false;
    }
    if (damage < 1.0f)
        return true;
    // Held below the int range first: the points may go below 0, never wrap.
    m_points -= static_cast<int>(std::min(damage, 1e9f));
    m_glow->setEnabled(true);
    m_glowTimer.restart();
    if (m_points <= 0)
        showBroken();
    return true;
}

void cStockade::showBroken()
{
    if (gfxAnimation2* animation = getAnimation()) {
        animation->setPlaying(false);
        animation->setFrame(std::max(animation->getFrameCount() - 1, 0));
    }
}
