// A developer panel of named cheat commands. Each cheat gets a button on the
// panel and, when the app settings hold "cheat_<name>", the first character
// of that setting as a hot key; both run the cheat's command. Screens add
// their cheats while they exist and remove them when they go. The game
// never makes a panel by itself: while g_cheatsPanel is empty, adding,
// removing and hot keys are skipped by their callers.
//
// The panel's layout is an ordinary container layout plus the child
// "cheat_button" (an extended button: the look of every cheat's button) and
// the page slider's keys, which arrange the buttons.
#pragma once

#include "ui/guiUnion.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine
{
class cXML;
}

class cSlider;

class cCheatsPanel : public guiUnion
{
  public:
    // Loads the container from node and keeps a copy of it as the template.
    cCheatsPanel(int id, const Engine::cXML* node);
    ~cCheatsPanel() override;

    // The template's "cheat_button" makes no child of its own.
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    // A new button captioned with the name; a command of the same name is
    // replaced.
    void addCheat(const std::string& name, std::function<void()> command);
    // Nothing for an unknown name.
    void removeCheat(const std::string& name);
    // Runs, in ascending character order, the commands whose hot keys were
    // typed in this frame.
    void updateHotkeys();

    bool hasCheat(const std::string& name) const { return m_commands.contains(name); }
    // The cheat of a hot key, or an empty text.
    std::string getHotkeyCheat(uint16_t key) const;
    cSlider& getArranger() { return *m_arranger; }

  private:
    std::unique_ptr<Engine::cXML> m_template;
    std::unique_ptr<cSlider> m_arranger;
    std::unordered_map<std::string, std::function<void()>> m_commands;
    std::map<uint16_t, std::string> m_hotkeys;
};

// The panel, when one was made; the shutdown deletes it.
extern cCheatsPanel* g_cheatsPanel;
