// The more-games overlay (see MoreGames.h).
#include "menu/MoreGames.h"

#include "Conversions.h"
#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "common/gfxFont.h"
#include "common/gfxSprite.h"
#include "interfaces/IResourceManager.h"
#include "menu/MenuLayout.h"
#include "system/GameState.h"
#include "ui/PageMarkers.h"
#include "ui/SlidePage.h"
#include "ui/guiAnchoring.h"
#include "ui/guiButtonEx.h"
#include "ui/guiManager.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cmath>

sMoreGamesEntry::sMoreGamesEntry(const Engine::cXML* element)
{
    const std::u16string& id = element->getAttribute("id");
    // The link is looked up by the entry's id only when it has one and the game state exists;
    // otherwise it stays empty.
    if (!id.empty() && g_gameState != nullptr)
        link = g_gameState->getUrl(wideToUtf8(id).c_str());
    fromWString(name, element->getAttribute("name"));
    const Engine::cXML* group = nullptr;
    // Every child of "images" and of "texts" becomes one picture or one text, in document order.
    if (element->getChild("images", group)) {
        for (const auto& [childName, child] : group->children())
            images.push_back(std::make_unique<gfxSprite>(child.get()));
    }
    if (element->getChild("texts", group)) {
        for (const auto& [childName, child] : group->children())
            texts.push_back(std::make_unique<gfxFont>(child.get()));
    }
    // A "msgAppStore" element is one more text, drawn after the others.
    if (element->getChild("msgAppStore", group))
        texts.push_back(std::make_unique<gfxFont>(group));
}

sMoreGamesEntry::~sMoreGamesEntry() = default;

void sMoreGamesEntry::draw()
{
    // Pictures are drawn before texts, so the texts lie over them.
    for (const auto& image : images) {
        const Engine::cVector2 at = *image->getPosition();
        image->draw(position.x + at.x, position.y + at.y, 0.0f, 1.0f, 1.0f);
    }
    for (const auto& text : texts) {
        const Engine::cVector2 at = *text->getPosition();
        text->draw(position.x + at.x, position.y + at.y, 0.0f, 1.0f, 1.0f);
    }
}

bool sMoreGamesEntry::hitTest(const Engine::cVector2& point)
{
    // Only pictures take taps, so a tap that lands on a text alone misses the entry.
    for (const auto& image : images) {
        if (image->hitTest(point, position))
            return true;
    }
    return false;
}

cMoregames::cMoregames()
    : m_widgets(new guiManager(), guiManager::destroy), m_pager(std::make_unique<cSlidePage>())
{
    Engine::cXML* layout = getMenuLayout(kLayoutPath);
    // Without a layout no entries are read, so nothing is drawn or tapped.
    if (layout != nullptr) {
        load(layout);
        Engine::releaseXml(layout);
    }
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEvent("show_moregames");
}

cMoregames::~cMoregames() = default;

void cMoregames::load(const Engine::cXML* layout)
{
    const Engine::cXML* element = nullptr;
    if (layout->getChild("background", element))
        m_background = std::make_unique<gfxSprite>(element);
    if (layout->getChild("btnback", element))
        m_widgets->add(new guiButtonEx(kBackId, element));
    if (layout->getChild("title", element))
        m_title = std::make_unique<guiText>(kTitleId, element);

    const Engine::cXML* selector = nullptr;
    if (layout->getChild("game_selector", selector)) {
        // Set first as the fallback for a missing "slider_speed"; the threshold below is handled
        // the same way.
        m_pager->m_speed = 3000.0f;
        fromWString(m_pager->m_speed, selector->getAttribute("slider_speed"));
        fromWString(m_scheme, selector->getAttribute("icons_scheme"));
        fromWString(m_delta, selector->getAttribute("icons_delta"));
        fromWString(m_iconSize, selector->getAttribute("icon_size"));
        fromWString(m_nextPageOffset, selector->getAttribute("next_page_offset"));
        fromWString(m_yOffset, selector->getAttribute("y_offset"));
        // Needs the scheme, spacing, icon size and page offset read just above. For example, 3
        // columns, a delta of 20, icons 100 wide and an offset of 50 give 2*20 + 3*100 + 50 = 390.
        m_pager->m_pageWidth = static_cast<int>(getPageWidth());
        m_pager->m_threshold = 100.0f;
        fromWString(m_pager->m_threshold, selector->getAttribute("slider_threshold"));
    } else {
        Engine::debugPrint("(EE) %s has no 'game_selector': the games are not shown.", kLayoutPath);
    }
    // A negative count, or one above kMaxCells, is zeroed, which leaves no cell per page.
    if (m_scheme.x < 0 || m_scheme.y < 0 || m_scheme.x > kMaxCells || m_scheme.y > kMaxCells) {
        Engine::debugPrint("(EE) %s: 'icons_scheme' %d,%d is no grid: the games are not shown.",
                           kLayoutPath, m_scheme.x, m_scheme.y);
        m_scheme = Engine::cPoint(0, 0);
    }

    const Engine::cXML* list = nullptr;
    if (layout->getChild("gameslist", list)) {
        for (const auto& [name, child] : list->children())
            m_entries.push_back(std::make_unique<sMoreGamesEntry>(child.get()));
    }

    // A grid without a cell holds no page: its entries are never placed.
    const int perPage = m_scheme.x * m_scheme.y;
    // Rounds up: 7 entries on a 2 by 2 grid make (7 + 3) / 4 = 2 pages.
    m_pages = perPage > 0 ? (static_cast<int>(m_entries.size()) + perPage - 1) / perPage : 0;
    m_pager->m_pageCount = m_pages;
    m_pager->m_currentPage = 0;
    // The markers and the paged flag appear only from two pages on; a single page shows neither.
    if (m_pages > 1) {
        m_paged = true;
        m_pageMarkers = std::make_unique<sPageMarkers>(selector);
        m_pageMarkers->count = m_pages;
    }
}

float cMoregames::getPageWidth() const
{
    return static_cast<float>(m_scheme.x - 1) * m_delta.x +
           static_cast<float>(m_scheme.x) * m_iconSize.x + m_nextPageOffset;
}

void cMoregames::setShown(bool shown)
{
    m_shown = shown;
    // Shown means the menu's screen is covered, so the opposite is passed.
    if (g_gameMode == kGameModeMainMenu)
        notifyScreenUncovered(!shown);
}

bool cMoregames::update(float dt)
{
    if (!m_shown)
        return true;
    bool holdsPointer = false;
    // The back button ends the overlay even in a frame where a widget holds the pointer.
    if (m_widgets->update(dt, &holdsPointer) == kBackId)
        return true;
    // A pointer held by a widget is not handed to the pager, so pressing the back button neither
    // drags nor taps.
    if (holdsPointer)
        return false;
    m_pager->update(dt);
    // No tap is taken while a page is being dragged or is still sliding.
    if (m_pager->m_dragging || m_pager->m_move != 0)
        return false;
    Engine::cVector2 tap;
    if (m_pager->getPointer(tap)) {
        // The grid is placed as it was last drawn.
        for (const auto& entry : m_entries) {
            if (entry->hitTest(tap)) {
                m_tappedEntry = entry->name;
                // The first entry in list order that is hit wins.
                break;
            }
        }
    }
    return false;
}

void cMoregames::draw()
{
    if (!m_shown)
        return;
    if (m_background)
        m_background->drawSelf();
    // Positions are set here on every frame, and update's hit test reads them.
    layoutEntries();
    if (m_paged && m_pageMarkers)
        m_pageMarkers->draw();
    m_widgets->draw();
    if (m_title)
        m_title->draw();
}

void cMoregames::layoutEntries()
{
    const int columns = m_scheme.x;
    const int rows = m_scheme.y;
    const int perPage = columns * rows;
    // With no cells nothing is placed, and the positions keep their last values.
    if (perPage <= 0)
        return;
    const int current = m_pager->m_currentPage;
    if (m_paged && m_pageMarkers)
        m_pageMarkers->current = current;
    const Engine::cPoint screen = getScreenSize();
    const float gridWidth =
        static_cast<float>(columns - 1) * m_delta.x + static_cast<float>(columns) * m_iconSize.x;
    const float gridHeight =
        static_cast<float>(rows - 1) * m_delta.y + static_cast<float>(rows) * m_iconSize.y;
    const float pageWidth = getPageWidth();
    // The grid is centred vertically, then moved by "y_offset".
    const float top = (static_cast<float>(screen.y) - gridHeight) * 0.5f + m_yOffset;
    const size_t count = m_entries.size();
    for (int page = 0; page < m_pages; ++page) {
        // Each page sits one page width from its neighbour, counted from the current page, plus
        // the drag offset. For example, a screen 1024 wide and a grid 340 wide put the current
        // page at 342; with a page width of 390 the next page is at 342 + 390 = 732.
        const float left = (static_cast<float>(screen.x) - gridWidth) * 0.5f +
                           static_cast<float>(page - current) * pageWidth + m_pager->m_offset;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Entries fill each page row by row: on a 2 by 2 grid, entry 5 is on page 1, row
                // 0, column 1.
                const size_t index = static_cast<size_t>(page) * static_cast<size_t>(perPage) +
                                     static_cast<size_t>(row * columns + column);
                // The last page may be partial: with 7 entries, cell 7 is skipped.
                if (index >= count)
                    continue;
                sMoreGamesEntry& entry = *m_entries[index];
                entry.position =
                    Engine::cVector2(left + static_cast<float>(column) * (m_iconSize.x + m_delta.x),
                                     top + static_cast<float>(row) * (m_iconSize.y + m_delta.y));
                entry.draw();
            }
        }
    }
}
