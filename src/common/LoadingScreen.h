// The screen shown while the resource manager reloads every loaded resource
// (after the graphics device was lost): the loading bar, advanced by one
// resource per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>

class guiUnion;
class guiProgressBar;

class cLoadingScreen
{
  public:
    cLoadingScreen();
    cLoadingScreen(const cLoadingScreen&) = delete;
    cLoadingScreen& operator=(const cLoadingScreen&) = delete;
    ~cLoadingScreen();

    // Reloads one resource; true when none remains.
    bool step();
    void draw();
    size_t remaining() const { return m_names.size(); }
    // Null when the layout has no "progress" bar.
    guiProgressBar* getBar() const { return m_bar; }

  private:
    std::unique_ptr<guiUnion> m_layout;
    guiProgressBar* m_bar = nullptr;
    std::set<std::string> m_names;
    size_t m_startCount = 0;
    bool m_effectsReloaded = false;
};

// The resource manager's reload hook: a new loading screen replaces the old one.
void startLoadingScreen();
