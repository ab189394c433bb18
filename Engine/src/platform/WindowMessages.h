// The engine's window messages. The platform layer turns native window events
// (SDL) into these at the border; nothing past it sees a native type. The numbers
// are those of the original message table so the engine's window procedure reads
// like the table it implements.
#pragma once

#include <cstdint>

namespace Engine::platform
{

enum eMessage : uint32_t {
    kMsgNone = 0x0000,
    kMsgDestroy = 0x0002,
    kMsgActivate = 0x0006,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgActivateApp = 0x001C,
    kMsgSetCursor = 0x0020,
    kMsgNcLButtonDblClk = 0x00A3,
    kMsgKeyDown = 0x0100,
    kMsgChar = 0x0102,
    kMsgSysKeyDown = 0x0104,
    kMsgSysCommand = 0x0112,
    kMsgMouseMove = 0x0200,
    // Not a window-system message: a second start of the program asked this
    // instance to come to the front.
    kMsgRaiseRequest = 0x8001,
};

// wParam values of kMsgActivate.
enum eActivate : uint32_t {
    kWaInactive = 0,
    kWaActive = 1,
    kWaClickActive = 2,
    kWaActiveWhileMinimized = 0x200001,
};

// wParam values of kMsgSysCommand.
enum eSysCommand : uint32_t {
    kScMinimize = 0xF020,
    kScMaximize = 0xF030,
    kScKeyMenu = 0xF100,
    kScRestore = 0xF120,
};

// Virtual-key codes used by the engine itself.
enum eVirtualKey : uint32_t {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkEscape = 0x1B,
};

struct sWindowMessage {
    uint32_t message = kMsgNone;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

} // namespace Engine::platform
