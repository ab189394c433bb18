// Round avatars drawn together; see CircledAvatarBatch.h.
#include "friends/CircledAvatarBatch.h"

#include "common/gfxStencilMask.h"
#include "friends/CircledWebSprite.h"

cCircledAvatarBatch* cCircledAvatarBatch::s_current = nullptr;

cCircledAvatarBatch::cCircledAvatarBatch(size_t capacity) : m_capacity(capacity), m_outer(s_current)
{
    m_entries.reserve(capacity);
    s_current = this;
}

cCircledAvatarBatch::~cCircledAvatarBatch()
{
    flush();
    s_current = m_outer;
}

bool cCircledAvatarBatch::add(cCircledWebSprite& sprite, float x, float y, float angle,
                              float scaleX, float scaleY)
{
    if (m_entries.size() >= m_capacity)
        return false;
    m_entries.push_back({&sprite, x, y, angle, scaleX, scaleY});
    return true;
}

void cCircledAvatarBatch::flush()
{
    if (m_entries.empty())
        return;
    // Drawing below must not come back here.
    cCircledAvatarBatch* const open = s_current;
    s_current = nullptr;
    const int32_t outer = sStencilMask::activeReference();
    // Alone: the stencil cleared and every mask written with reference 1.
    // Inside another mask of reference r: every mask raises it to r + 1.
    sStencilMask writer(outer == 0 ? 1 : outer);
    if (outer == 0)
        writer.clear();
    writer.beginWrite(outer != 0);
    for (const sEntry& entry : m_entries)
        entry.sprite->mask()->draw(entry.x, entry.y, entry.angle, entry.scaleX, entry.scaleY);
    writer.endWrite();
    sStencilMask pictures(outer == 0 ? 1 : (outer + 1) & 0xFF);
    pictures.beginMasked();
    for (const sEntry& entry : m_entries)
        entry.sprite->drawPicture(entry.x, entry.y, entry.angle, entry.scaleX, entry.scaleY);
    pictures.end();
    m_entries.clear();
    s_current = open;
}
