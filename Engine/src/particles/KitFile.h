// The kit's files: one abstract byte file and the implementations the kit
// reads its effect files through. A file opened by name (CFile) is a window
// (CInFile) over a standard buffered stream (CStdioFile); memory files are in
// KitMemoryFile.h. They are the kit's own, apart from the engine's files,
// because the kit is a library the engine only hands streams to; nothing here
// knows the engine's file manager or its packs.
//
// Sizes and positions are 32-bit as in the effect files; every read is
// bounded by what the file holds and never runs past its end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace BlazeParticles::Kit
{

// Seek origins.
enum eSeekOrigin : int {
    kSeekStart = 0,
    kSeekCurrent = 1,
    // The offset is ignored: the position goes to the end.
    kSeekEnd = 2
};

class CAbstractFile
{
  public:
    virtual ~CAbstractFile() = default;
    // The bytes read (0 at the end, or for a negative count).
    virtual int Read(void* buffer, int bytes) = 0;
    // The bytes written.
    virtual int Write(const void* buffer, int bytes) = 0;
    // What each kind answers is its own (see the implementations).
    virtual int Seek(int offset, int origin) = 0;
    virtual int GetPosition() = 0;
    // By default: seek to the end, take the position, seek back.
    virtual int GetLength();
    int Skip(int bytes) { return Seek(bytes, kSeekCurrent); }
};

// A standard buffered stream, which the CFile that made it owns and closes.
class CStdioFile : public CAbstractFile
{
  public:
    explicit CStdioFile(std::FILE* stream) : m_stream(stream) {}
    int Read(void* buffer, int bytes) override;
    int Write(const void* buffer, int bytes) override;
    // 0 on success, as fseek answers.
    int Seek(int offset, int origin) override;
    int GetPosition() override;
    // Files past 2 GB count as 2 GB long: nothing the kit reads is near that.
    int GetLength() override;

  private:
    std::FILE* m_stream;
};

// A window of size bytes from start of an inner file (not owned); it never
// reads or writes outside the window and is the inner file's only reader.
class CInFile : public CAbstractFile
{
  public:
    // The inner file is sought to the window's start. Throws CException
    // for a size below -1 (-1 being a stream that could not tell its
    // length: an empty window).
    CInFile(CAbstractFile* inner, int start, int size);
    int Read(void* buffer, int bytes) override;
    int Write(const void* buffer, int bytes) override;
    // The target is clamped to the window; answers the inner file's Seek
    // result minus the start (0 for a stdio file of a window from 0).
    int Seek(int offset, int origin) override;
    // The inner position minus the start.
    int GetPosition() override;

  private:
    // What is left in the window from the position on.
    int Left() const;

    int m_start;
    int m_size;
    CAbstractFile* m_inner;
    // Absolute in the inner file.
    int m_position;
};

// A read-only file opened by name through the kit's file opener
// (KitFileSystem.h); reads go to a window over the whole stream.
class CFile : public CAbstractFile
{
  public:
    CFile() = default;
    ~CFile() override { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False (with a line in the kit's log) when the path cannot be opened;
    // the file is closed then. An open file is closed first.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_pInFile != nullptr; }
    const std::string& GetFileName() const { return m_fileName; }

    // Takes the stream (closed with the file): a stdio file over it and a
    // window from 0 over its whole length. Throws CException when the
    // stream's length is invalid.
    void Attach(std::FILE* stream);

    // A closed file reads nothing and fails its seeks.
    int Read(void* buffer, int bytes) override;
    int Write(const void*, int) override { return 0; }
    int Seek(int offset, int origin) override;
    int GetPosition() override;
    int GetLength() override;

  private:
    std::FILE* m_stream = nullptr;
    std::unique_ptr<CStdioFile> m_pStdioFile;
    std::unique_ptr<CInFile> m_pInFile;
    std::string m_fileName;
};

} // namespace BlazeParticles::Kit
