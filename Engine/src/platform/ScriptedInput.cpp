// Scripted input: events read from a file and pushed into SDL's event queue at
// the start of their frame, so they reach the game through the same translation
// as a player's keyboard and mouse.
//
// File format (--input FILE):
//   One event per line: <frame> <command> [arguments]. Frames count from 0 and
//   never decrease from one line to the next; several lines may share a frame
//   and run in file order. Blank lines and lines starting with '#' are ignored;
//   after the arguments of any command but "text", a word starting with '#'
//   begins a comment. Commands:
//     move X Y             the pointer moves to X, Y (client coordinates)
//     down [BUTTON]        a mouse button is pressed; BUTTON is left (default),
//     up [BUTTON]          right or middle; "up" releases it
//     click X Y [BUTTON]   move and press at this frame, release at the next
//     wheel N              the wheel turns N notches (positive: away from the user)
//     key NAME             a key is pressed at this frame and released at the next
//     keydown NAME         a key is pressed and held
//     keyup NAME           a held key is released
//     text TEXT...         the rest of the line (UTF-8) is typed as characters
//     focus lost|gained    the window loses or gains the keyboard focus
//     minimize, maximize, restore
//                          the window is minimised, maximised or restored
//     close                the window's close button is pressed
//     quit                 the desktop asks the program to quit
//     screenshot FILE      this frame is saved as a PNG picture once drawn
//   NAME is a DirectInput key name without its DIK_ prefix, case ignored:
//   ESCAPE, RETURN, SPACE, BACK, TAB, A..Z, 0..9, F1..F15, LEFT, RIGHT, UP, DOWN,
//   NUMPAD0..NUMPAD9, LSHIFT, LCONTROL, LMENU (Alt), DELETE, HOME, END, PRIOR,
//   NEXT, ... "key" presses the key only: typed characters come from "text"
//   (Enter, Backspace and Escape type their control character themselves).
//   A line "wait KIND [TEXT...]" (without a frame number) holds the lines after
//   it until the game reports an event of that kind whose text is TEXT or begins
//   with TEXT and a blank (a trace line, as --trace writes them). The wait begins
//   once the lines before it have been played; the frames of the lines after it
//   count from the frame of the report, and start again from 0. A run that ends
//   while a wait is open fails, naming the wait.
//   Example:
//     # open the menu, pick the first entry, name the profile
//     10 key ESCAPE
//     20 click 480 320
//     30 text Ada Lovelace
//     31 key RETURN
//     wait dialog shown own_shop
//     20 click 908 52
#include "platform/ScriptedInput.h"

#include "Platform.h"

#include "platform/KeyCodes.h"
#include "platform/PlatformLog.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Engine::platform
{

namespace
{

// Frames beyond this cannot be reached in any run; the limit keeps frame + 1 exact.
constexpr uint64_t kMaxFrame = uint64_t(1) << 48;
// Coordinates beyond this are no pointer position any window has.
constexpr int kMaxCoordinate = 1 << 20;
constexpr int kMaxWheel = 1000;

struct sParseError {
    int line;
    std::string message;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits off the next word; the rest is left in line.
std::string_view nextWord(std::string_view& line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

template <typename T> bool parseNumber(std::string_view word, T& value)
{
    if (word.empty() || word.front() == '+')
        return false;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool isButton(const std::string& word)
{
    return word == "left" || word == "right" || word == "middle";
}

uint8_t sdlButton(const std::string& word)
{
    if (word == "right")
        return SDL_BUTTON_RIGHT;
    if (word == "middle")
        return SDL_BUTTON_MIDDLE;
    return SDL_BUTTON_LEFT;
}

uint16_t modifierOf(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    case SDL_SCANCODE_RALT:
        return KMOD_RALT;
    case SDL_SCANCODE_LGUI:
        return KMOD_LGUI;
    case SDL_SCANCODE_RGUI:
        return KMOD_RGUI;
    default:
        return 0;
    }
}

// Checks the arguments of one command; an empty result means they are good.
std::string checkArguments(const std::string& command, const std::vector<std::string>& args)
{
    auto count = [&](size_t least, size_t most) -> std::string {
        if (args.size() < least || args.size() > most)
            return "'" + command + "' takes " +
                   (least == most ? std::to_string(least)
                                  : std::to_string(least) + " to " + std::to_string(most)) +
                   " argument(s), got " + std::to_string(args.size());
        return "";
    };
    auto coordinates = [&]() -> std::string {
        int x = 0, y = 0;
        if (!parseNumber(args[0], x) || !parseNumber(args[1], y) || std::abs(x) > kMaxCoordinate ||
            std::abs(y) > kMaxCoordinate)
            return "'" + command + "' needs two whole-number coordinates";
        return "";
    };
    auto key = [&]() -> std::string {
        const int dik = dikFromName(args[0]);
        if (dik < 0)
            return "unknown key name '" + args[0] + "'";
        if (scancodeFromDik(dik) == SDL_SCANCODE_UNKNOWN)
            return "key '" + args[0] + "' has no key on this keyboard";
        return "";
    };

    std::string error;
    if (command == "move") {
        if ((error = count(2, 2)).empty())
            error = coordinates();
    } else if (command == "click") {
        if ((error = count(2, 3)).empty() && (error = coordinates()).empty() && args.size() == 3 &&
            !isButton(args[2]))
            error = "unknown mouse button '" + args[2] + "'";
    } else if (command == "down" || command == "up") {
        if ((error = count(0, 1)).empty() && args.size() == 1 && !isButton(args[0]))
            error = "unknown mouse button '" + args[0] + "'";
    } else if (command == "wheel") {
        int notches = 0;
        if ((error = count(1, 1)).empty() &&
            (!parseNumber(args[0], notches) || std::abs(notches) > kMaxWheel))
            error = "'wheel' needs a whole number of notches";
    } else if (command == "key" || command == "keydown" || command == "keyup") {
        if ((error = count(1, 1)).empty())
            error = key();
    } else if (command == "text") {
        if (args.empty() || args[0].empty())
            error = "'text' needs the text to type";
    } else if (command == "focus") {
        if ((error = count(1, 1)).empty() && args[0] != "lost" && args[0] != "gained")
            error = "'focus' takes 'lost' or 'gained'";
    } else if (command == "screenshot") {
        if ((error = count(1, 1)).empty() && args[0].size() > 4096)
            error = "'screenshot' needs a shorter file name";
    } else if (command == "minimize" || command == "maximize" || command == "restore" ||
               command == "close" || command == "quit") {
        error = count(0, 0);
    } else {
        error = "unknown command '" + command + "'";
    }
    return error;
}

// Splits UTF-8 text into pieces that fit a text event, never inside a character.
std::vector<std::string> textPieces(const std::string& text)
{
    constexpr size_t kPieceBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(start + kPieceBytes, text.size());
        // Back up over continuation bytes so a character is never cut, unless
        // the piece is nothing but continuation bytes (malformed text).
        size_t cut = end;
        while (cut > start && end < text.size() &&
               (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut > start)
            end = cut;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

} // namespace

bool cScriptedInput::load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the input file";
        return false;
    }
    std::string text;
    char buffer[65536];
    while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0) {
        text.append(buffer, size_t(file.gcount()));
        if (text.size() > kMaxFileSize) {
            error =
                path + ": the input file is larger than " + std::to_string(kMaxFileSize) + " bytes";
            return false;
        }
    }
    if (!parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace
{

// Reads every line of a script into events, ordered by part and frame, and
// its wait lines; false with a message in error at the first malformed line.
bool parseScript(const std::string& text, std::vector<sScriptedEvent>& events,
                 std::vector<sScriptedWait>& waits, std::string& error)
{
    uint64_t previousFrame = 0;
    size_t part = 0;
    // The frame of each part's last line: its wait begins once that is played.
    std::vector<uint64_t> lastLineFrames{0};
    int lineNumber = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + position, end - position);
        position = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        auto fail = [&](const std::string& message) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        std::string_view rest = line;
        const std::string_view frameWord = nextWord(rest);
        if (frameWord.empty() || frameWord.front() == '#')
            continue;
        if (line.find('\0') != std::string_view::npos)
            return fail("the line holds a zero byte");

        if (frameWord == "wait") {
            sScriptedWait wait;
            wait.line = lineNumber;
            wait.kind = std::string(nextWord(rest));
            if (wait.kind.empty() || wait.kind.front() == '#')
                return fail("'wait' needs the kind of report to wait for");
            for (std::string_view word = nextWord(rest); !word.empty() && word.front() != '#';
                 word = nextWord(rest))
                wait.text += (wait.text.empty() ? "" : " ") + std::string(word);
            waits.push_back(std::move(wait));
            ++part;
            previousFrame = 0;
            lastLineFrames.push_back(0);
            continue;
        }

        sScriptedEvent event;
        event.line = lineNumber;
        event.part = part;
        if (!parseNumber(frameWord, event.frame) || event.frame > kMaxFrame)
            return fail("'" + std::string(frameWord) + "' is not a frame number");
        if (event.frame < previousFrame)
            return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(previousFrame));
        previousFrame = event.frame;
        lastLineFrames[part] = event.frame;
        event.command = std::string(nextWord(rest));
        if (event.command.empty())
            return fail("a command must follow the frame number");
        if (event.command == "wait")
            return fail("'wait' begins its line, without a frame number");
        if (event.command == "text") {
            // One separating blank; everything after it is typed as written.
            if (!rest.empty() && isBlank(rest.front()))
                rest.remove_prefix(1);
            event.args.emplace_back(rest);
        } else {
            for (std::string_view word = nextWord(rest); !word.empty() && word.front() != '#';
                 word = nextWord(rest))
                event.args.emplace_back(word);
        }
        const std::string problem = checkArguments(event.command, event.args);
        if (!problem.empty())
            return fail(problem);

        if (event.command == "click") {
            const std::vector<std::string> button(event.args.begin() + 2, event.args.end());
            events.push_back(
                {event.frame, "move", {event.args[0], event.args[1]}, lineNumber, part});
            events.push_back({event.frame, "down", button, lineNumber, part});
            events.push_back({event.frame + 1, "up", button, lineNumber, part});
        } else if (event.command == "key") {
            events.push_back({event.frame, "keydown", event.args, lineNumber, part});
            events.push_back({event.frame + 1, "keyup", event.args, lineNumber, part});
        } else {
            events.push_back(std::move(event));
        }
    }
    // Releases of "click" and "key" land one frame later than their line.
    std::stable_sort(events.begin(), events.end(),
                     [](const sScriptedEvent& a, const sScriptedEvent& b) {
                         return a.part != b.part ? a.part < b.part : a.frame < b.frame;
                     });
    // A wait begins once the events of its part's lines up to the last one are
    // pushed; the releases one frame later need not be.
    for (size_t i = 0; i < waits.size(); ++i) {
        size_t index = 0;
        while (index < events.size() && events[index].part < i)
            ++index;
        waits[i].partFirst = index;
        while (index < events.size() && events[index].part == i &&
               events[index].frame <= lastLineFrames[i])
            ++index;
        waits[i].pushedBefore = index - waits[i].partFirst;
    }
    return true;
}

} // namespace

bool cScriptedInput::parse(const std::string& text, std::string& error)
{
    std::vector<sScriptedEvent> events;
    std::vector<sScriptedWait> waits;
    if (!parseScript(text, events, waits, error))
        return false;
    m_events = std::move(events);
    m_waits = std::move(waits);
    m_next = 0;
    m_waitsMet = 0;
    m_partStarts.assign(1, 0);
    m_waitBegan.reset();
    m_pointerX = 0;
    m_pointerY = 0;
    m_buttons = 0;
    m_modifiers = 0;
    return true;
}

bool cScriptedInput::pushNow(const std::string& command, std::string& error)
{
    if (command.find_first_of("\r\n") != std::string::npos) {
        error = "one command without line breaks is expected";
        return false;
    }
    std::string_view rest = command;
    const std::string_view word = nextWord(rest);
    if (word.empty() || word.front() == '#') {
        error = "a command is expected";
        return false;
    }
    std::vector<sScriptedEvent> events;
    std::vector<sScriptedWait> waits;
    if (!parseScript("0 " + command, events, waits, error))
        return false;
    if (events.back().command == "screenshot") {
        error = "'screenshot' needs the frame of a script line";
        return false;
    }
    if (events.back().frame != 0) {
        error = "'" + std::string(word) +
                "' spans two frames; press and release with down/up or keydown/keyup";
        return false;
    }
    for (const sScriptedEvent& event : events)
        push(event);
    return true;
}

void cScriptedInput::inject(uint64_t frame)
{
    while (m_next < m_events.size()) {
        const sScriptedEvent& event = m_events[m_next];
        // A part after a wait that has not seen its report has no frames yet.
        if (event.part >= m_partStarts.size() || m_partStarts[event.part] + event.frame > frame)
            break;
        if (event.command == "screenshot")
            // Taken after this frame is drawn, as --screenshot FRAME:FILE is.
            runOptions().screenshots.emplace_back(frame, event.args[0]);
        else
            push(event);
        ++m_next;
    }
    noteWaitBegun(frame);
}

bool cScriptedInput::waitBegun() const
{
    if (!waiting())
        return false;
    const sScriptedWait& wait = m_waits[m_waitsMet];
    return wait.pushedBefore == 0 || m_next >= wait.partFirst + wait.pushedBefore;
}

void cScriptedInput::noteWaitBegun(uint64_t frame)
{
    if (!m_waitBegan && waitBegun())
        m_waitBegan = frame;
}

void cScriptedInput::observe(uint64_t frame, std::string_view kind, std::string_view text)
{
    if (!waitBegun())
        return;
    const sScriptedWait& wait = m_waits[m_waitsMet];
    if (kind != wait.kind)
        return;
    const size_t length = wait.text.size();
    const bool matches =
        length == 0 || text == wait.text ||
        (text.size() > length && text.compare(0, length, wait.text) == 0 && isBlank(text[length]));
    if (!matches)
        return;
    ++m_waitsMet;
    m_partStarts.push_back(frame);
    m_waitBegan.reset();
    noteWaitBegun(frame);
}

std::string cScriptedInput::unmetWait() const
{
    if (!waiting())
        return {};
    const sScriptedWait& wait = m_waits[m_waitsMet];
    const std::string awaited = wait.kind + (wait.text.empty() ? "" : " " + wait.text);
    std::string message = "line " + std::to_string(wait.line) + ": ";
    if (m_waitBegan)
        return message + "the game never reported '" + awaited + "' (waited from frame " +
               std::to_string(*m_waitBegan) + " to the end of the run)";
    return message + "the run ended before the lines ahead of the wait for '" + awaited +
           "' were played";
}

void cScriptedInput::push(const sScriptedEvent& event)
{
    SDL_Window* window = static_cast<SDL_Window*>(nativeWindowHandle());
    const Uint32 windowId = window != nullptr ? SDL_GetWindowID(window) : 0;
    std::vector<SDL_Event> native;
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    const std::string& command = event.command;

    if (command == "move") {
        int x = 0, y = 0;
        parseNumber(event.args[0], x);
        parseNumber(event.args[1], y);
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.state = m_buttons;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - m_pointerX;
        e.motion.yrel = y - m_pointerY;
        m_pointerX = x;
        m_pointerY = y;
        native.push_back(e);
    } else if (command == "down" || command == "up") {
        const bool down = command == "down";
        const uint8_t button = sdlButton(event.args.empty() ? "left" : event.args[0]);
        m_buttons = down ? (m_buttons | SDL_BUTTON(button)) : (m_buttons & ~SDL_BUTTON(button));
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = m_pointerX;
        e.button.y = m_pointerY;
        native.push_back(e);
    } else if (command == "wheel") {
        int notches = 0;
        parseNumber(event.args[0], notches);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId;
        e.wheel.y = notches;
        e.wheel.preciseY = float(notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = m_pointerX;
        e.wheel.mouseY = m_pointerY;
        native.push_back(e);
    } else if (command == "keydown" || command == "keyup") {
        const bool down = command == "keydown";
        const auto scancode =
            static_cast<SDL_Scancode>(scancodeFromDik(dikFromName(event.args[0])));
        // Like the keyboard, a modifier key already counts in its own event when
        // pressed and no longer when released.
        const uint16_t modifier = modifierOf(scancode);
        m_modifiers = down ? uint16_t(m_modifiers | modifier) : uint16_t(m_modifiers & ~modifier);
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = m_modifiers;
        native.push_back(e);
    } else if (command == "text") {
        for (const std::string& piece : textPieces(event.args[0])) {
            SDL_Event text;
            std::memset(&text, 0, sizeof(text));
            text.type = SDL_TEXTINPUT;
            text.text.windowID = windowId;
            std::memcpy(text.text.text, piece.data(), piece.size());
            native.push_back(text);
        }
    } else if (command == "quit") {
        e.type = SDL_QUIT;
        native.push_back(e);
    } else {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        if (command == "focus")
            e.window.event =
                event.args[0] == "lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        else if (command == "minimize")
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        else if (command == "maximize")
            e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
        else if (command == "restore")
            e.window.event = SDL_WINDOWEVENT_RESTORED;
        else
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        native.push_back(e);
    }

    for (SDL_Event& nativeEvent : native) {
        nativeEvent.common.timestamp = SDL_GetTicks();
        if (SDL_PushEvent(&nativeEvent) < 0)
            logWarning("input script line " + std::to_string(event.line) +
                       ": the event could not be queued: " + SDL_GetError());
    }
}

bool injectInput(const std::string& command, std::string& error)
{
    // One injector for the whole run, so the pointer position, the buttons and
    // the modifiers held carry over from one command to the next.
    static cScriptedInput injector;
    return injector.pushNow(command, error);
}

} // namespace Engine::platform
