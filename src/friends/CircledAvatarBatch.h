// Round avatars drawn together. Each round picture drawn on its own sets the
// stencil up twice (its mask, then the picture inside it), which ends the
// renderer's batch both times: a list of 50 avatars would cost some 100 draws.
// While a batch is open, round pictures drawn (cCircledWebSprite::draw) are
// only noted; closing the batch (or flush) writes all their masks into the
// stencil in one pass and then draws all the pictures masked in another, so
// pictures cut from one texture take two draws in all. The pictures then come
// after whatever else was drawn while the batch was open, and pictures whose
// squares overlap another's circle show inside it: open a batch around
// content whose round pictures lie apart and under nothing drawn with them.
// Batches do not nest (an inner one draws its own pictures when it closes).
#pragma once

#include <cstddef>
#include <vector>

class cCircledWebSprite;

class cCircledAvatarBatch
{
  public:
    // Room for that many pictures; one more is drawn at once instead.
    explicit cCircledAvatarBatch(size_t capacity = 64);
    ~cCircledAvatarBatch();
    cCircledAvatarBatch(const cCircledAvatarBatch&) = delete;
    cCircledAvatarBatch& operator=(const cCircledAvatarBatch&) = delete;

    // Draws the pictures noted so far.
    void flush();
    size_t pending() const { return m_entries.size(); }

    // The open batch, null when none.
    static cCircledAvatarBatch* current() { return s_current; }
    // Notes the picture; false when the batch is full (draw it now).
    bool add(cCircledWebSprite& sprite, float x, float y, float angle, float scaleX, float scaleY);

  private:
    struct sEntry {
        cCircledWebSprite* sprite;
        float x, y, angle, scaleX, scaleY;
    };
    std::vector<sEntry> m_entries;
    size_t m_capacity;
    cCircledAvatarBatch* m_outer;
    static cCircledAvatarBatch* s_current;
};
