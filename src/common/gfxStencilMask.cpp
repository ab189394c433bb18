// Stencil mask scopes (see gfxStencilMask.h).
#include "common/gfxStencilMask.h"

#include "GpuDevice.h"
#include "common/gfxRenderer.h"
#include "graphics/GraphicsDebug.h"
#include "interfaces/IGraphics.h"

#include <string>

using namespace Engine::platform::gpu;

// All masks share these statics. beginMasked saves the active pair into the instance and end
// restores it, so nested scopes have to end in the reverse order of their beginnings.
int32_t sStencilMask::s_activeReference = 0;
// Counted in clear even when no device is found. A mask's end compares it with the count its outer
// mask began under.
uint64_t sStencilMask::s_clears = 0;
uint64_t sStencilMask::s_activeClears = 0;

namespace
{

// The alpha a shape's pixel must exceed to count as inside.
constexpr uint32_t kMaskAlphaRef = 136;

// Null when there is no graphics interface. Every operation below then returns after updating the
// shared counters, without touching any render state.
iDevice* device()
{
    auto* graphics = Engine::iGraphics::instance();
    return graphics != nullptr ? graphics->getDevice() : nullptr;
}

// A failed state is only logged. The remaining states of the same operation are still set.
void set(iDevice* d, uint32_t state, uint32_t value)
{
    int32_t result = d->setRenderState(state, value);
    if (result < 0)
        Engine::graphicsDebugPrint("(EE) stencil mask: render state " + std::to_string(state) +
                                   " failed with " + std::to_string(result));
}

// Draws only where ref <= the stored value.
void maskWith(iDevice* d, int32_t ref)
{
    set(d, kRsStencilEnable, 1);
    set(d, kRsStencilRef, uint32_t(ref));
    set(d, kRsStencilFunc, kCmpLessEqual);
    set(d, kRsStencilFail, kStencilKeep);
    set(d, kRsStencilZFail, kStencilKeep);
    set(d, kRsStencilPass, kStencilKeep);
}

// The batch is flushed first, so quads already queued are drawn under the states they were queued
// with, not the ones about to be set.
iDevice* flushed()
{
    gfxRenderer::getInstance()->flush();
    return device();
}

} // namespace

int32_t sStencilMask::activeReference()
{
    return s_activeReference;
}

void sStencilMask::clear()
{
    if (!enabled)
        return;
    // Incremented before the device check, so even a clear with no device ends an outer mask's
    // claim when an inner scope ends.
    ++s_clears;
    iDevice* d = flushed();
    if (d == nullptr)
        return;
    set(d, kRsStencilEnable, 0);
    // Only the stencil is cleared, to 0. The colour and depth arguments are passed but have no
    // effect with this flag.
    int32_t result = d->clear(kClearStencil, 0, 0.0f, 0);
    if (result < 0)
        Engine::graphicsDebugPrint("(EE) stencil mask: clear failed with " +
                                   std::to_string(result));
}

// With increment, only pixels whose stored value equals reference pass, and they rise by one
// (saturating). Without it, every shape pixel is replaced by reference. The alpha test with
// kMaskAlphaRef drops the shape's faint edges. Colour writes and blending go off, so the shape
// leaves no visible pixels.
void sStencilMask::beginWrite(bool increment)
{
    if (!enabled)
        return;
    iDevice* d = flushed();
    if (d == nullptr)
        return;
    set(d, kRsStencilEnable, 1);
    set(d, kRsStencilFunc, increment ? kCmpEqual : kCmpAlways);
    set(d, kRsStencilRef, uint32_t(reference));
    set(d, kRsStencilMask, 0xFFFFFFFFu);
    set(d, kRsStencilFail, kStencilKeep);
    set(d, kRsStencilZFail, kStencilKeep);
    set(d, kRsStencilPass, increment ? kStencilIncrSat : kStencilReplace);
    set(d, kRsAlphaTestEnable, 1);
    set(d, kRsAlphaFunc, kCmpGreater);
    set(d, kRsAlphaRef, kMaskAlphaRef);
    set(d, kRsColorWriteEnable, 0);
    gfxRenderer::getInstance()->setAlphaBlend(false);
}

// Turns off stencil and alpha testing and turns colour writes back on. Content is masked only
// after a following beginMasked.
void sStencilMask::endWrite()
{
    if (!enabled)
        return;
    iDevice* d = flushed();
    if (d == nullptr)
        return;
    set(d, kRsStencilEnable, 0);
    set(d, kRsAlphaTestEnable, 0);
    set(d, kRsColorWriteEnable, kWriteAll);
}

void sStencilMask::beginMasked()
{
    if (!enabled)
        return;
    // The shared state changes before the device check. For example, with an outer mask of
    // reference 1 active, an inner one of reference 2 saves 1 and the outer clear count, then
    // becomes the active mask.
    m_outerReference = s_activeReference;
    m_outerClears = s_activeClears;
    s_activeReference = reference;
    s_activeClears = s_clears;
    iDevice* d = flushed();
    if (d == nullptr)
        return;
    maskWith(d, reference);
}

void sStencilMask::end()
{
    if (!enabled)
        return;
    // m_outerClears equals the clear count at the moment the outer mask began. For example, the
    // outer mask begins at 3 clears, the inner saves 3, and a clear raises the count to 4: the
    // counts differ, so masking ends and the active reference drops to 0.
    const bool outerKept = m_outerReference != 0 && m_outerClears == s_clears;
    s_activeReference = outerKept ? m_outerReference : 0;
    s_activeClears = outerKept ? m_outerClears : 0;
    iDevice* d = flushed();
    if (d == nullptr)
        return;
    if (outerKept)
        maskWith(d, m_outerReference);
    else
        set(d, kRsStencilEnable, 0);
}
