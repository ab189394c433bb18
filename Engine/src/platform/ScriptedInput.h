// Scripted input (--input FILE): per frame, pointer moves, presses and releases,
// keys, typed text and window events, pushed into the native event queue at the
// start of their frame so they travel the same path as a player's input.
// The file format is documented in README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::platform
{

struct sScriptedEvent {
    uint64_t frame = 0;
    std::string command;
    std::vector<std::string> args;
    int line = 0;
};

class cScriptedInput
{
  public:
    // Parses the file; false with a message in error when a line is malformed.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, std::string& error);
    // Pushes every event due at or before this frame that was not pushed yet.
    void inject(uint64_t frame);
    // Pushes one command without its frame ("move 10 20", "keyup ESCAPE") at
    // once, on top of what this object pushed before. Commands that span two
    // frames ("click", "key") and malformed ones are refused: false, with the
    // reason in error.
    bool pushNow(const std::string& command, std::string& error);
    bool finished() const { return m_next >= m_events.size(); }
    const std::vector<sScriptedEvent>& events() const { return m_events; }

    // The longest input file read; longer ones are refused.
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

  private:
    void push(const sScriptedEvent& event);

    std::vector<sScriptedEvent> m_events;
    size_t m_next = 0;
    // What the script holds down so far, so each pushed event carries the
    // pointer position, button mask and modifiers a real device would report.
    int m_pointerX = 0;
    int m_pointerY = 0;
    uint32_t m_buttons = 0;
    uint16_t m_modifiers = 0;
};

} // namespace Engine::platform
