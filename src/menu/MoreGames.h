// The main menu's overlay of other games (layout mainmenu/moregames.xml): a
// paged grid of entries, each a few pictures and texts, that the player pages
// through by dragging, with page markers when there is more than one page and
// a back button. A tap on an entry is recognised but opens nothing: the links
// of this platform's URL store are empty.
//
// The main menu builds a new overlay every time it prepares its screen, so the
// analytics event "show_moregames" counts entries into the menu.
#pragma once

#include "Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cSlidePage;
class gfxFont;
class gfxSprite;
class guiManager;
class guiText;
struct sPageMarkers;

// One game of the overlay.
struct sMoreGamesEntry {
    explicit sMoreGamesEntry(const Engine::cXML* element);
    ~sMoreGamesEntry();
    sMoreGamesEntry(const sMoreGamesEntry&) = delete;
    sMoreGamesEntry& operator=(const sMoreGamesEntry&) = delete;

    // Pictures and texts at the entry's position plus their own.
    void draw();
    // Whether the point lies on one of the entry's pictures.
    bool hitTest(const Engine::cVector2& point);

    std::string link;
    std::string name;
    Engine::cVector2 position;
    std::vector<std::unique_ptr<gfxSprite>> images;
    std::vector<std::unique_ptr<gfxFont>> texts;
};

class cMoregames
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/moregames.xml";
    static constexpr int kBackId = 1;
    static constexpr int kTitleId = 100;
    // Columns or rows beyond this are a broken layout, not a grid.
    static constexpr int kMaxCells = 64;

    cMoregames();
    virtual ~cMoregames();
    cMoregames(const cMoregames&) = delete;
    cMoregames& operator=(const cMoregames&) = delete;

    // While the menu is the current scene it learns whether it is covered.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // True when the overlay is done: hidden, or its back button pressed.
    bool update(float dt);
    void draw();
    // Places every entry for the pager's page and drag offset and draws it.
    void layoutEntries();

    int getPageCount() const { return m_pages; }
    bool isPaged() const { return m_paged; }
    // The distance between the left edges of neighbouring pages.
    float getPageWidth() const;
    const std::vector<std::unique_ptr<sMoreGamesEntry>>& getEntries() const { return m_entries; }
    cSlidePage* getPager() const { return m_pager.get(); }
    sPageMarkers* getPageMarkers() const { return m_pageMarkers.get(); }
    // The name of the entry hit by the last tap, empty when none.
    const std::string& getTappedEntry() const { return m_tappedEntry; }

  private:
    void load(const Engine::cXML* layout);

    Engine::cPoint m_scheme;
    Engine::cVector2 m_delta;
    Engine::cVector2 m_iconSize;
    float m_nextPageOffset = 0.0f;
    float m_yOffset = 0.0f;
    bool m_shown = false;
    bool m_paged = false;
    int m_pages = 0;
    std::vector<std::unique_ptr<sMoreGamesEntry>> m_entries;
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_widgets;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<cSlidePage> m_pager;
    std::unique_ptr<guiText> m_title;
    std::unique_ptr<sPageMarkers> m_pageMarkers;
    std::string m_tappedEntry;
};
