// An open file of any kind: a file on disk, the enciphered layer over it, one
// entry of a pack archive, or a whole file held in memory. Whoever receives a
// file object owns it; destroying it closes it.
#pragma once

#include <cstdint>

namespace Engine
{

// Access bits and dispositions keep the numeric values the game's code was
// written with, so callers can pass the same numbers on every platform.
inline constexpr uint32_t fileAccessRead = 0x80000000u;
inline constexpr uint32_t fileAccessWrite = 0x40000000u;
inline constexpr int fileCreateAlways = 2;
inline constexpr int fileOpenExisting = 3;

// Seek origins. Every kind of file counts origin 2 the way the C library does:
// the offset is added to the end, so seek(-10, fileSeekEnd) lands ten bytes
// before it.
inline constexpr int fileSeekSet = 0;
inline constexpr int fileSeekCurrent = 1;
inline constexpr int fileSeekEnd = 2;

class iFile
{
  public:
    iFile() = default;
    virtual ~iFile() = default;
    iFile(const iFile&) = delete;
    iFile& operator=(const iFile&) = delete;

    virtual int getSize() = 0;
    // The result differs by kind: disk files and pack entries give the new
    // position or -1, memory files 0 or -1.
    virtual int seek(int offset, int origin) = 0;
    virtual int read(void* buffer, int count) = 0;
    virtual int write(const void* buffer, int count) = 0;
    virtual void close() = 0;
    // True only for a file that carries the enciphered-file tag.
    virtual bool isEncrypted() { return false; }
    // The current position: stream decoders need it and the seek results of
    // the different kinds do not agree on carrying it.
    virtual int getPosition() { return seek(0, fileSeekCurrent); }
};

} // namespace Engine
