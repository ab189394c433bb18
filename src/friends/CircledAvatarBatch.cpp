// Round avatars drawn together; see CircledAvatarBatch.h.
#include "friends/CircledAvatarBatch.h"

#include "common/gfxStencilMask.h"
#include "friends/CircledWebSprite.h"
#include "ui/guiObject.h"

#include <algorithm>

cCircledAvatarBatch* cCircledAvatarBatch::s_current = nullptr;

// Capacity is at least 1. For example, capacity 0 becomes 1, and each new picture then draws the
// one noted before it.
cCircledAvatarBatch::cCircledAvatarBatch(size_t capacity, bool openNow)
    : m_capacity(std::max<size_t>(capacity, 1))
{
    m_entries.reserve(m_capacity);
    m_over.reserve(m_capacity);
    if (openNow)
        open();
}

cCircledAvatarBatch::~cCircledAvatarBatch()
{
    close();
}

void cCircledAvatarBatch::open()
{
    if (m_open)
        return;
    m_open = true;
    // The previously open batch is remembered so that close can restore it, which makes nested
    // batches a stack.
    m_outer = s_current;
    s_current = this;
}

void cCircledAvatarBatch::close()
{
    if (!m_open)
        return;
    flush();
    m_open = false;
    // The outer batch is restored only while this one is current; if another batch opened after
    // this one is still current, s_current stays on it.
    if (s_current == this)
        s_current = m_outer;
    m_outer = nullptr;
}

void cCircledAvatarBatch::add(cCircledWebSprite& sprite, float x, float y, float angle,
                              float scaleX, float scaleY)
{
    // A full list is drawn before the new picture is noted, so the list never holds more than
    // m_capacity entries.
    if (m_entries.size() >= m_capacity)
        flush();
    m_entries.push_back({&sprite, x, y, angle, scaleX, scaleY});
}

void cCircledAvatarBatch::drawOver(guiObject& widget)
{
    cCircledAvatarBatch* batch = s_current;
    if (batch == nullptr) {
        widget.draw();
        return;
    }
    if (batch->m_over.size() >= batch->m_capacity)
        batch->flush();
    batch->m_over.push_back(&widget);
}

void cCircledAvatarBatch::flush()
{
    if (m_entries.empty() && m_over.empty())
        return;
    // Drawing below must not come back here.
    cCircledAvatarBatch* const open = s_current;
    // Any cCircledWebSprite::draw or drawOver reached from the widgets drawn below therefore draws
    // at once.
    s_current = nullptr;
    if (!m_entries.empty()) {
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
        // For example, with outer 0 the masks write 1 and the pictures show where the stencil
        // holds 1; with outer 3 the masks raise 3 to 4 and the pictures show where it holds 4.
        sStencilMask pictures(outer == 0 ? 1 : (outer + 1) & 0xFF);
        pictures.beginMasked();
        for (const sEntry& entry : m_entries)
            entry.sprite->drawPicture(entry.x, entry.y, entry.angle, entry.scaleX, entry.scaleY);
        pictures.end();
        m_entries.clear();
    }
    // Over the pictures, masked as the batch's surroundings are.
    for (guiObject* widget : m_over)
        widget->draw();
    m_over.clear();
    // The batch that was open before is restored, so a flush started by add or drawOver leaves
    // this batch collecting.
    s_current = open;
}
