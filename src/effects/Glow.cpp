// The pulsing highlight (see Glow.h).
#include "effects/Glow.h"

#include "GpuDevice.h"
#include "common/gfxRenderer.h"
#include "game/ExplodingManager.h"
#include "interfaces/IGraphics.h"

#include <cmath>

using namespace Engine::platform::gpu;

namespace
{

iDevice* device()
{
    auto* graphics = Engine::iGraphics::instance();
    return graphics != nullptr ? graphics->getDevice() : nullptr;
}

// What was drawn before begin, or inside the glow before end, is sent out
// first: queued sprites and staged particles alike, or the tint would reach
// them too (or miss them).
void flushQueued()
{
    if (cExplodingManager* manager = getExplodingManager())
        manager->flushParticles();
    gfxRenderer::getInstance()->flush();
}

uint32_t channel(float component, float k)
{
    return uint32_t(int(component * k * 255.0f)) & 0xFFu;
}

} // namespace

cGlow::cGlow(float r, float g, float b) : m_r(r), m_g(g), m_b(b) {}

cGlow::~cGlow()
{
    if (m_on)
        restoreStage();
}

void cGlow::setEnabled(bool on)
{
    if (on == m_on)
        return;
    if (on)
        m_phase = 0.0f;
    else
        restoreStage();
    m_on = on;
}

void cGlow::update(float dt)
{
    if (m_on)
        m_phase += m_speed * dt;
}

unsigned cGlow::getFactor() const
{
    const float k = std::sin(m_phase) * 0.5f + 0.5f;
    return 0xFF000000u | channel(m_r, k) << 16 | channel(m_g, k) << 8 | channel(m_b, k);
}

void cGlow::begin()
{
    if (!m_on)
        return;
    flushQueued();
    iDevice* d = device();
    if (d == nullptr)
        return;
    d->setRenderState(kRsTextureFactor, getFactor());
    d->setTextureStageState(1, kTssColorArg1, kTaCurrent);
    d->setTextureStageState(1, kTssColorArg2, kTaTFactor);
    d->setTextureStageState(1, kTssColorOp, kTopAdd);
}

void cGlow::end()
{
    if (!m_on)
        return;
    flushQueued();
    restoreStage();
}

void cGlow::restoreStage()
{
    if (iDevice* d = device())
        d->setTextureStageState(1, kTssColorOp, kTopDisable);
}
