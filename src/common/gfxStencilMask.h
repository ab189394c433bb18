// A scope of masked drawing through the stencil buffer: a shape is drawn into
// the stencil (colour writes off, only pixels whose alpha exceeds 136 count),
// then content is drawn only where the stencil allows. Masks nest: inside an
// active mask of reference r, a second shape written with increment raises the
// pixels already inside to r + 1, and content drawn with reference r + 1 shows
// only where both shapes overlap; when that inner scope ends, the outer one
// masks again (unless the stencil buffer was cleared meanwhile, which took the
// outer shape away: then masking simply ends). Every operation first flushes the renderer's batch
// so earlier drawing keeps the states it was queued under.
#pragma once

#include <cstdint>

struct sStencilMask {
    int32_t reference = 0;
    bool enabled = true;

    explicit sStencilMask(int32_t ref) : reference(ref) {}

    // Stencil test off; the whole stencil buffer back to 0.
    void clear();
    // Prepares writing the shape: the stencil becomes the reference (or, with
    // increment, rises by one where it equals the reference).
    void beginWrite(bool increment);
    void endWrite();
    // Content shows where reference <= stored value.
    // Remembers the mask that was drawing masked content, if any...
    void beginMasked();
    // ...and hands masking back to it, or switches the stencil test off.
    void end();

    // The reference of the mask currently drawing masked content; 0 when none.
    static int32_t activeReference();

  private:
    int32_t m_outerReference = 0;
    uint64_t m_outerClears = 0;
    static int32_t s_activeReference;
    // Clears of the stencil buffer so far, and their count when the active
    // mask began drawing masked content.
    static uint64_t s_clears;
    static uint64_t s_activeClears;
};
