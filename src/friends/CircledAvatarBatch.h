// Round avatars drawn together. Each round picture drawn on its own sets the
// stencil up twice (its mask, then the picture inside it), which ends the
// renderer's batch both times: a list of 50 avatars would cost some 100 draws.
// While a batch is open, round pictures drawn (cCircledWebSprite::draw) are
// only noted; closing the batch (or flush) writes all their masks into the
// stencil in one pass, then draws all the pictures masked in another, then
// the widgets handed to drawOver (the rings around the pictures), so pictures
// cut from one texture take two draws in all and rings from one texture one.
// The pictures then come after whatever else was drawn while the batch was
// open, and pictures whose squares overlap another's circle show inside it:
// open a batch around content whose round pictures lie apart and under
// nothing drawn with them but what goes through drawOver. A full batch draws
// what it holds before it takes more. Every list opens one around its items.
// An inner batch draws its own pictures when it closes.
#pragma once

#include <cstddef>
#include <vector>

class cCircledWebSprite;
class guiObject;

class cCircledAvatarBatch
{
  public:
    // Room for that many pictures and as many widgets drawn over them;
    // opened at once unless told otherwise.
    explicit cCircledAvatarBatch(size_t capacity = 64, bool openNow = true);
    // Closes it when open.
    ~cCircledAvatarBatch();
    cCircledAvatarBatch(const cCircledAvatarBatch&) = delete;
    cCircledAvatarBatch& operator=(const cCircledAvatarBatch&) = delete;

    // Makes it the open batch, over the one open before (if any); an open
    // batch is left as it is.
    void open();
    // Draws what it holds and gives the batch open before it back.
    void close();
    bool isOpen() const { return m_open; }

    // Draws what it holds.
    void flush();
    size_t pending() const { return m_entries.size(); }
    size_t pendingOver() const { return m_over.size(); }

    // The open batch, null when none.
    static cCircledAvatarBatch* current() { return s_current; }
    // Notes the picture (drawing what the batch holds first when it is full).
    void add(cCircledWebSprite& sprite, float x, float y, float angle, float scaleX, float scaleY);
    // The widget drawn after the pictures of the open batch, at once when
    // none is open. It must stay alive and in place until then.
    static void drawOver(guiObject& widget);

  private:
    struct sEntry {
        cCircledWebSprite* sprite;
        float x, y, angle, scaleX, scaleY;
    };
    std::vector<sEntry> m_entries;
    std::vector<guiObject*> m_over;
    size_t m_capacity;
    cCircledAvatarBatch* m_outer = nullptr;
    bool m_open = false;
    static cCircledAvatarBatch* s_current;
};
