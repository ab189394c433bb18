// Scripted input (--input FILE): per frame, pointer moves, presses and releases,
// keys, typed text and window events, pushed into the native event queue at the
// start of their frame so they travel the same path as a player's input. A
// "wait" line holds the rest of the script until the game reports an event
// (a trace line of that kind and text); the frames after it count from the
// frame of that report. The file format is documented in README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::platform
{

struct sScriptedEvent {
    // Counted from the start of its part: frame 0 of the run for the first
    // part, the frame of the awaited report for the part after a wait.
    uint64_t frame = 0;
    std::string command;
    std::vector<std::string> args;
    int line = 0;
    // 0 before the first wait, 1 after it, ...
    size_t part = 0;
};

// "wait KIND [TEXT...]": the report awaited before the next part begins. A
// report matches when its kind is KIND and its text is TEXT or begins with
// TEXT followed by a blank (without TEXT, any report of the kind matches).
struct sScriptedWait {
    std::string kind;
    std::string text;
    int line = 0;
    // The wait begins once its part has started and the events of the lines
    // before it are pushed: `pushedBefore` events from `partFirst`, the index
    // of its part's first event.
    size_t partFirst = 0;
    size_t pushedBefore = 0;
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
    // Reports one trace line (kind, text) made at this frame; a wait that has
    // begun and matches it ends, and the next part starts at this frame.
    void observe(uint64_t frame, std::string_view kind, std::string_view text);
    bool finished() const { return m_next >= m_events.size() && !waiting(); }
    // True while a wait has not seen its report yet.
    bool waiting() const { return m_waitsMet < m_waits.size(); }
    // What a run that ends now missed: empty when no wait is open, else the
    // wait's line, its kind and text, and since when it waited.
    std::string unmetWait() const;
    const std::vector<sScriptedEvent>& events() const { return m_events; }
    const std::vector<sScriptedWait>& waits() const { return m_waits; }

    // The longest input file read; longer ones are refused.
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

  private:
    void push(const sScriptedEvent& event);
    // True when the open wait has begun (its part started, its lines played).
    bool waitBegun() const;
    void noteWaitBegun(uint64_t frame);

    std::vector<sScriptedEvent> m_events;
    std::vector<sScriptedWait> m_waits;
    size_t m_next = 0;
    // Waits seen so far; part i starts at m_partStarts[i] (part 0 at frame 0).
    size_t m_waitsMet = 0;
    std::vector<uint64_t> m_partStarts{0};
    // The frame the open wait began at, once it has.
    std::optional<uint64_t> m_waitBegan;
    // What the script holds down so far, so each pushed event carries the
    // pointer position, button mask and modifiers a real device would report.
    int m_pointerX = 0;
    int m_pointerY = 0;
    uint32_t m_buttons = 0;
    uint16_t m_modifiers = 0;
};

} // namespace Engine::platform
