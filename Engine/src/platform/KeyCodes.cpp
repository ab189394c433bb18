// Key code tables. The DirectInput codes and display names are those the input
// service reports; the identifiers are the key constant names without their
// "DIK_" prefix, which scripted input files use to name keys.
#include "platform/KeyCodes.h"

#include <SDL.h>

#include <cctype>

namespace Engine::platform
{

namespace
{

// One row of the key table: a DirectInput key code with its display name, its script identifier
// and the SDL scancode that produces it. Rows holding SDL_SCANCODE_UNKNOWN can be named in scripts
// but are never returned by dikFromScancode.
struct sKeyEntry {
    uint8_t dik;
    const char* name;
    const char* identifier;
    SDL_Scancode scancode;
};

// In code order; 144 named keys.
constexpr sKeyEntry kKeys[] = {
    {0x01, "Esc", "ESCAPE", SDL_SCANCODE_ESCAPE},
    {0x02, "1", "1", SDL_SCANCODE_1},
    {0x03, "2", "2", SDL_SCANCODE_2},
    {0x04, "3", "3", SDL_SCANCODE_3},
    {0x05, "4", "4", SDL_SCANCODE_4},
    {0x06, "5", "5", SDL_SCANCODE_5},
    {0x07, "6", "6", SDL_SCANCODE_6},
    {0x08, "7", "7", SDL_SCANCODE_7},
    {0x09, "8", "8", SDL_SCANCODE_8},
    {0x0A, "9", "9", SDL_SCANCODE_9},
    {0x0B, "0", "0", SDL_SCANCODE_0},
    {0x0C, "-", "MINUS", SDL_SCANCODE_MINUS},
    {0x0D, "=", "EQUALS", SDL_SCANCODE_EQUALS},
    {0x0E, "Back", "BACK", SDL_SCANCODE_BACKSPACE},
    {0x0F, "Tab", "TAB", SDL_SCANCODE_TAB},
    {0x10, "Q", "Q", SDL_SCANCODE_Q},
    {0x11, "W", "W", SDL_SCANCODE_W},
    {0x12, "E", "E", SDL_SCANCODE_E},
    {0x13, "R", "R", SDL_SCANCODE_R},
    {0x14, "T", "T", SDL_SCANCODE_T},
    {0x15, "Y", "Y", SDL_SCANCODE_Y},
    {0x16, "U", "U", SDL_SCANCODE_U},
    {0x17, "I", "I", SDL_SCANCODE_I},
    {0x18, "O", "O", SDL_SCANCODE_O},
    {0x19, "P", "P", SDL_SCANCODE_P},
    {0x1A, "[", "LBRACKET", SDL_SCANCODE_LEFTBRACKET},
    {0x1B, "]", "RBRACKET", SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, "Enter", "RETURN", SDL_SCANCODE_RETURN},
    {0x1D, "L Ctr", "LCONTROL", SDL_SCANCODE_LCTRL},
    {0x1E, "A", "A", SDL_SCANCODE_A},
    {0x1F, "S", "S", SDL_SCANCODE_S},
    {0x20, "D", "D", SDL_SCANCODE_D},
    {0x21, "F", "F", SDL_SCANCODE_F},
    {0x22, "G", "G", SDL_SCANCODE_G},
    {0x23, "H", "H", SDL_SCANCODE_H},
    {0x24, "J", "J", SDL_SCANCODE_J},
    {0x25, "K", "K", SDL_SCANCODE_K},
    {0x26, "L", "L", SDL_SCANCODE_L},
    {0x27, ";", "SEMICOLON", SDL_SCANCODE_SEMICOLON},
    {0x28, "'", "APOSTROPHE", SDL_SCANCODE_APOSTROPHE},
    {0x29, "`", "GRAVE", SDL_SCANCODE_GRAVE},
    {0x2A, "L Shift", "LSHIFT", SDL_SCANCODE_LSHIFT},
    {0x2B, "\\", "BACKSLASH", SDL_SCANCODE_BACKSLASH},
    {0x2C, "Z", "Z", SDL_SCANCODE_Z},
    {0x2D, "X", "X", SDL_SCANCODE_X},
    {0x2E, "C", "C", SDL_SCANCODE_C},
    {0x2F, "V", "V", SDL_SCANCODE_V},
    {0x30, "B", "B", SDL_SCANCODE_B},
    {0x31, "N", "N", SDL_SCANCODE_N},
    {0x32, "M", "M", SDL_SCANCODE_M},
    {0x33, ",", "COMMA", SDL_SCANCODE_COMMA},
    {0x34, ".", "PERIOD", SDL_SCANCODE_PERIOD},
    {0x35, "/", "SLASH", SDL_SCANCODE_SLASH},
    {0x36, "R Shift", "RSHIFT", SDL_SCANCODE_RSHIFT},
    {0x37, "*", "MULTIPLY", SDL_SCANCODE_KP_MULTIPLY},
    {0x38, "L Menu", "LMENU", SDL_SCANCODE_LALT},
    {0x39, "Space", "SPACE", SDL_SCANCODE_SPACE},
    {0x3A, "Caps Lock", "CAPITAL", SDL_SCANCODE_CAPSLOCK},
    {0x3B, "F1", "F1", SDL_SCANCODE_F1},
    {0x3C, "F2", "F2", SDL_SCANCODE_F2},
    {0x3D, "F3", "F3", SDL_SCANCODE_F3},
    {0x3E, "F4", "F4", SDL_SCANCODE_F4},
    {0x3F, "F5", "F5", SDL_SCANCODE_F5},
    {0x40, "F6", "F6", SDL_SCANCODE_F6},
    {0x41, "F7", "F7", SDL_SCANCODE_F7},
    {0x42, "F8", "F8", SDL_SCANCODE_F8},
    {0x43, "F9", "F9", SDL_SCANCODE_F9},
    {0x44, "F10", "F10", SDL_SCANCODE_F10},
    {0x45, "Num Lock", "NUMLOCK", SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, "Scrol", "SCROLL", SDL_SCANCODE_SCROLLLOCK},
    {0x47, "NumPad 7", "NUMPAD7", SDL_SCANCODE_KP_7},
    {0x48, "NumPad 8", "NUMPAD8", SDL_SCANCODE_KP_8},
    {0x49, "NumPad 9", "NUMPAD9", SDL_SCANCODE_KP_9},
    {0x4A, "NumPad -", "SUBTRACT", SDL_SCANCODE_KP_MINUS},
    {0x4B, "NumPad 4", "NUMPAD4", SDL_SCANCODE_KP_4},
    {0x4C, "NumPad 5", "NUMPAD5", SDL_SCANCODE_KP_5},
    {0x4D, "NumPad 6", "NUMPAD6", SDL_SCANCODE_KP_6},
    {0x4E, "NumPad +", "ADD", SDL_SCANCODE_KP_PLUS},
    {0x4F, "NumPad 1", "NUMPAD1", SDL_SCANCODE_KP_1},
    {0x50, "NumPad 2", "NUMPAD2", SDL_SCANCODE_KP_2},
    {0x51, "NumPad 3", "NUMPAD3", SDL_SCANCODE_KP_3},
    {0x52, "NumPad 0", "NUMPAD0", SDL_SCANCODE_KP_0},
    {0x53, "NumPad .", "DECIMAL", SDL_SCANCODE_KP_PERIOD},
    {0x56, "OEM_102", "OEM_102", SDL_SCANCODE_NONUSBACKSLASH},
    {0x57, "F11", "F11", SDL_SCANCODE_F11},
    {0x58, "F12", "F12", SDL_SCANCODE_F12},
    {0x64, "F13", "F13", SDL_SCANCODE_F13},
    {0x65, "F14", "F14", SDL_SCANCODE_F14},
    {0x66, "F15", "F15", SDL_SCANCODE_F15},
    {0x70, "KANA", "KANA", SDL_SCANCODE_INTERNATIONAL2},
    {0x73, "Abnt C1", "ABNT_C1", SDL_SCANCODE_INTERNATIONAL1},
    {0x79, "Convert", "CONVERT", SDL_SCANCODE_INTERNATIONAL4},
    {0x7B, "No Convert", "NOCONVERT", SDL_SCANCODE_INTERNATIONAL5},
    {0x7D, "Yen", "YEN", SDL_SCANCODE_INTERNATIONAL3},
    {0x7E, "Abnt C2", "ABNT_C2", SDL_SCANCODE_UNKNOWN},
    {0x8D, "NumPad =", "NUMPADEQUALS", SDL_SCANCODE_KP_EQUALS},
    {0x90, "Pre Vtrack", "PREVTRACK", SDL_SCANCODE_AUDIOPREV},
    {0x91, "At", "AT", SDL_SCANCODE_UNKNOWN},
    {0x92, "Colon", "COLON", SDL_SCANCODE_UNKNOWN},
    {0x93, "Underline", "UNDERLINE", SDL_SCANCODE_UNKNOWN},
    {0x94, "Kanji", "KANJI", SDL_SCANCODE_LANG2},
    {0x95, "Stop", "STOP", SDL_SCANCODE_STOP},
    {0x96, "Ax", "AX", SDL_SCANCODE_UNKNOWN},
    {0x97, "Unlabeled", "UNLABELED", SDL_SCANCODE_UNKNOWN},
    {0x99, "Next Track", "NEXTTRACK", SDL_SCANCODE_AUDIONEXT},
    {0x9C, "NumPad Enter", "NUMPADENTER", SDL_SCANCODE_KP_ENTER},
    {0x9D, "R Ctr", "RCONTROL", SDL_SCANCODE_RCTRL},
    {0xA0, "Mute", "MUTE", SDL_SCANCODE_MUTE},
    {0xA1, "Calculator", "CALCULATOR", SDL_SCANCODE_CALCULATOR},
    {0xA2, "PlayPause", "PLAYPAUSE", SDL_SCANCODE_AUDIOPLAY},
    {0xA4, "MediaStop", "MEDIASTOP", SDL_SCANCODE_AUDIOSTOP},
    {0xAE, "Volume Down", "VOLUMEDOWN", SDL_SCANCODE_VOLUMEDOWN},
    {0xB0, "Volume Up", "VOLUMEUP", SDL_SCANCODE_VOLUMEUP},
    {0xB2, "Webhome", "WEBHOME", SDL_SCANCODE_AC_HOME},
    {0xB3, "NumPad .", "NUMPADCOMMA", SDL_SCANCODE_KP_COMMA},
    {0xB5, "NumPad /", "DIVIDE", SDL_SCANCODE_KP_DIVIDE},
    {0xB7, "SYSRQ", "SYSRQ", SDL_SCANCODE_PRINTSCREEN},
    {0xB8, "R Alt", "RMENU", SDL_SCANCODE_RALT},
    {0xC5, "Pause", "PAUSE", SDL_SCANCODE_PAUSE},
    {0xC7, "Home", "HOME", SDL_SCANCODE_HOME},
    {0xC8, "Up", "UP", SDL_SCANCODE_UP},
    {0xC9, "PgUp", "PRIOR", SDL_SCANCODE_PAGEUP},
    {0xCB, "Left", "LEFT", SDL_SCANCODE_LEFT},
    {0xCD, "Right", "RIGHT", SDL_SCANCODE_RIGHT},
    {0xCF, "End", "END", SDL_SCANCODE_END},
    {0xD0, "Down", "DOWN", SDL_SCANCODE_DOWN},
    {0xD1, "PgDn", "NEXT", SDL_SCANCODE_PAGEDOWN},
    {0xD2, "Insert", "INSERT", SDL_SCANCODE_INSERT},
    {0xD3, "Delete", "DELETE", SDL_SCANCODE_DELETE},
    {0xDB, "L Win", "LWIN", SDL_SCANCODE_LGUI},
    {0xDC, "R Win", "RWIN", SDL_SCANCODE_RGUI},
    {0xDD, "Menu", "APPS", SDL_SCANCODE_APPLICATION},
    {0xDE, "Power", "POWER", SDL_SCANCODE_POWER},
    {0xDF, "Sleep", "SLEEP", SDL_SCANCODE_SLEEP},
    {0xE3, "Wake", "WAKE", SDL_SCANCODE_UNKNOWN},
    {0xE5, "WebSearch", "WEBSEARCH", SDL_SCANCODE_AC_SEARCH},
    {0xE6, "WebFavorites", "WEBFAVORITES", SDL_SCANCODE_AC_BOOKMARKS},
    {0xE7, "WebRefresh", "WEBREFRESH", SDL_SCANCODE_AC_REFRESH},
    {0xE8, "WebStop", "WEBSTOP", SDL_SCANCODE_AC_STOP},
    {0xE9, "WebForward", "WEBFORWARD", SDL_SCANCODE_AC_FORWARD},
    {0xEA, "WebBack", "WEBBACK", SDL_SCANCODE_AC_BACK},
    {0xEB, "MyComputer", "MYCOMPUTER", SDL_SCANCODE_COMPUTER},
    {0xEC, "Mail", "MAIL", SDL_SCANCODE_MAIL},
    {0xED, "MediaSelect", "MEDIASELECT", SDL_SCANCODE_MEDIASELECT},
};

// Second names of some keys, as the key constants also spell them.
struct sAlias {
    const char* identifier;
    uint8_t dik;
};
// dikFromName searches these only after kKeys, so a primary identifier always wins over an alias.
// dikIdentifier always gives the primary spelling, e.g. BACKSPACE yields 0x0E, whose identifier is
// BACK.
constexpr sAlias kAliases[] = {
    {"BACKSPACE", 0x0E},   {"NUMPADSTAR", 0x37}, {"LALT", 0x38},         {"CAPSLOCK", 0x3A},
    {"NUMPADMINUS", 0x4A}, {"NUMPADPLUS", 0x4E}, {"NUMPADPERIOD", 0x53}, {"CIRCUMFLEX", 0x90},
    {"NUMPADSLASH", 0xB5}, {"RALT", 0xB8},       {"UPARROW", 0xC8},      {"PGUP", 0xC9},
    {"LEFTARROW", 0xCB},   {"RIGHTARROW", 0xCD}, {"DOWNARROW", 0xD0},    {"PGDN", 0xD1},
    {"ESC", 0x01},         {"ENTER", 0x1C},
};

// Extra scancodes that reach a key of the table besides its own.
struct sScancodeAlias {
    SDL_Scancode scancode;
    uint8_t dik;
};
// dikFromScancode consults these only when no kKeys row has the scancode, so scancodeFromDik still
// gives the row's own scancode: SDL_SCANCODE_AUDIOMUTE reads as 0xA0, which maps back to
// SDL_SCANCODE_MUTE.
constexpr sScancodeAlias kScancodeAliases[] = {
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_LANG1, 0x70},
};

// Linear search in table order; codes without a row, such as 0x54, give nullptr.
constexpr const sKeyEntry* findEntry(int dik)
{
    for (const sKeyEntry& entry : kKeys)
        if (entry.dik == dik)
            return &entry;
    return nullptr;
}

// Only a is upper-cased and b is compared as written, so b must already be upper case, as every
// table identifier, alias and the "DIK_" literal are.
bool sameIdentifier(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
            return false;
    return true;
}

// Virtual-key codes of key symbols whose value is not the code itself.
struct sVirtualKey {
    SDL_Keycode key;
    uint32_t vk;
};
// Covers symbols outside the letter, digit and function-key ranges that virtualKeyFromKey handles
// before it. Left and right Shift, Ctrl and Alt share one code each (0x10, 0x11, 0x12), and both
// Enter keys give 0x0D.
constexpr sVirtualKey kVirtualKeys[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},         {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},         {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},       {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},  {SDLK_SLEEP, 0x5F},       {SDLK_KP_0, 0x60},
    {SDLK_KP_1, 0x61},         {SDLK_KP_2, 0x62},        {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},         {SDLK_KP_5, 0x65},        {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67},         {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DIVIDE, 0x6F},   {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},   {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},         {SDLK_AC_BACK, 0xA6},     {SDLK_AC_FORWARD, 0xA7},
    {SDLK_AC_REFRESH, 0xA8},   {SDLK_AC_STOP, 0xA9},     {SDLK_AC_SEARCH, 0xAA},
    {SDLK_AC_BOOKMARKS, 0xAB}, {SDLK_AC_HOME, 0xAC},     {SDLK_AUDIOMUTE, 0xAD},
    {SDLK_MUTE, 0xAD},         {SDLK_VOLUMEDOWN, 0xAE},  {SDLK_VOLUMEUP, 0xAF},
    {SDLK_AUDIONEXT, 0xB0},    {SDLK_AUDIOPREV, 0xB1},   {SDLK_AUDIOSTOP, 0xB2},
    {SDLK_AUDIOPLAY, 0xB3},    {SDLK_MAIL, 0xB4},        {SDLK_MEDIASELECT, 0xB5},
    {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},      {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},        {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},       {SDLK_LESS, 0xE2},
};

// Keys of the US layout whose virtual-key code follows from their place alone;
// used when another layout gives a key symbol the table does not know.
uint32_t virtualKeyFromPosition(int scancode)
{
    // Letters and digits follow SDL's scancode order, so the offset from the first of each run
    // gives the code: SDL_SCANCODE_C is two past A and yields 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + uint32_t(scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + uint32_t(scancode - SDL_SCANCODE_1);
    // SDL puts 0 after 9 in its scancode run, so it cannot share the 1..9 offset and is matched on
    // its own.
    if (scancode == SDL_SCANCODE_0)
        return '0';
    struct sPlace {
        SDL_Scancode scancode;
        uint32_t vk;
    };
    // The punctuation keys take the code their US-layout symbol has in kVirtualKeys, so a key that
    // types another character on another layout still reports the code of its position.
    static constexpr sPlace kPlaces[] = {
        {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},
        {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_MINUS, 0xBD},
        {SDL_SCANCODE_PERIOD, 0xBE},     {SDL_SCANCODE_SLASH, 0xBF},
        {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDL_SCANCODE_BACKSLASH, 0xDC},  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    };
    for (const sPlace& place : kPlaces)
        if (place.scancode == scancode)
            return place.vk;
    // Any other scancode gets 0, which stands for no code.
    return 0;
}

} // namespace

// Codes without a row, e.g. 0 or 0x54, give the empty view; the returned view points at a string
// literal of the static table and stays valid.
std::string_view dikName(int dik)
{
    const sKeyEntry* entry = findEntry(dik);
    return entry != nullptr ? entry->name : "";
}

// Same lookup as dikName, returning the script spelling; only each key's primary identifier is
// returned, never an alias.
std::string_view dikIdentifier(int dik)
{
    const sKeyEntry* entry = findEntry(dik);
    return entry != nullptr ? entry->identifier : "";
}

// Primary identifiers are tried first and aliases second: for "DIK_pgup" the prefix is stripped,
// no kKeys identifier matches PGUP, and the alias gives 0xC9.
int dikFromName(std::string_view name)
{
    // The length test keeps a bare "DIK_" whole, so it is looked up as is and yields -1 instead of
    // matching an empty identifier.
    if (name.size() > 4 && sameIdentifier(name.substr(0, 4), "DIK_"))
        name.remove_prefix(4);
    for (const sKeyEntry& entry : kKeys)
        if (sameIdentifier(name, entry.identifier))
            return entry.dik;
    for (const sAlias& alias : kAliases)
        if (sameIdentifier(name, alias.identifier))
            return alias.dik;
    // -1 marks an unknown name; it lies outside the codes 0..255, unlike the 0 that
    // dikFromScancode returns for a key without one.
    return -1;
}

int dikFromScancode(int sdlScancode)
{
    // Several table rows carry SDL_SCANCODE_UNKNOWN, so without this test the search would return
    // the first of them, 0x7E.
    if (sdlScancode == SDL_SCANCODE_UNKNOWN)
        return 0;
    for (const sKeyEntry& entry : kKeys)
        if (entry.scancode == sdlScancode)
            return entry.dik;
    for (const sScancodeAlias& alias : kScancodeAliases)
        if (alias.scancode == sdlScancode)
            return alias.dik;
    // Unmapped scancodes, e.g. SDL_SCANCODE_F16, give 0, the same as SDL_SCANCODE_UNKNOWN.
    return 0;
}

int scancodeFromDik(int dik)
{
    const sKeyEntry* entry = findEntry(dik);
    // The row's own scancode is returned, so rows without an SDL key and codes without a row both
    // give SDL_SCANCODE_UNKNOWN; alias scancodes are never returned.
    return entry != nullptr ? int(entry->scancode) : int(SDL_SCANCODE_UNKNOWN);
}

// The first rule that applies wins, in this order: letters, digits and function keys by range,
// then kVirtualKeys, then the scancode's US-layout position. For example a 'q' symbol gives 'Q'
// (0x51) and SDLK_F14 gives 0x7C + 1 = 0x7D.
uint32_t virtualKeyFromKey(int sdlKeycode, int sdlScancode)
{
    // SDL's letter symbols are lower-case ASCII while the virtual-key codes of letters are the
    // upper-case ones, hence the shift.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z')
        return uint32_t(sdlKeycode - 'a' + 'A');
    if (sdlKeycode >= '0' && sdlKeycode <= '9')
        return uint32_t(sdlKeycode);
    // F1..F12 and F13..F24 are two ranges because SDL's symbols for them are not contiguous, while
    // the virtual-key codes run on from 0x70 to 0x87.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return 0x70 + uint32_t(sdlKeycode - SDLK_F1);
    if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24)
        return 0x7C + uint32_t(sdlKeycode - SDLK_F13);
    for (const sVirtualKey& entry : kVirtualKeys)
        if (entry.key == sdlKeycode)
            return entry.vk;
    // Reached for symbols the table lacks, such as characters of other layouts, so the physical
    // key still yields a code; a key with neither gives 0.
    return virtualKeyFromPosition(sdlScancode);
}

} // namespace Engine::platform
