/*
 * Builds the kit's file layers. CStdioFile passes int-sized calls to a C stdio stream. CInFile
 * keeps reads, writes and seeks inside the window from start to start plus size of an inner file.
 * CFile owns a stream, a CStdioFile over it and a CInFile covering the whole stream, and passes
 * its calls to that window. Attach creates the stdio file before the window, because the window's
 * size comes from its length, and Close releases them in the opposite order.
 */
#include "particles/KitFile.h"

#include "particles/KitException.h"
#include "particles/KitFileSystem.h"
#include "particles/KitLog.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace BlazeParticles::Kit
{

// Finds the length by seeking to the end and then back to the saved position, so it depends on
// Seek working.
int CAbstractFile::GetLength()
{
    const int position = GetPosition();
    Seek(0, kSeekEnd);
    const int length = GetPosition();
    Seek(position, kSeekStart);
    return length;
}

int CStdioFile::Read(void* buffer, int bytes)
{
    if (bytes <= 0)
        return 0;
    return int(std::fread(buffer, 1, size_t(bytes), m_stream));
}

int CStdioFile::Write(const void* buffer, int bytes)
{
    if (bytes <= 0)
        return 0;
    return int(std::fwrite(buffer, 1, size_t(bytes), m_stream));
}

int CStdioFile::Seek(int offset, int origin)
{
    switch (origin) {
    case kSeekStart:
        return std::fseek(m_stream, offset, SEEK_SET);
    case kSeekCurrent:
        return std::fseek(m_stream, offset, SEEK_CUR);
    case kSeekEnd:
        // The offset is ignored for kSeekEnd; it always goes to the end itself.
        return std::fseek(m_stream, 0, SEEK_END);
    default:
        return -1;
    }
}

int CStdioFile::GetPosition()
{
    const long position = std::ftell(m_stream);
    // Positions above INT_MAX are cut down to INT_MAX, and the -1 that ftell returns on failure
    // passes through.
    return int(std::min<long>(position, INT_MAX));
}

int CStdioFile::GetLength()
{
    // An unknown position gives -1 without moving the stream; otherwise the position is put back
    // after the end has been measured.
    const long position = std::ftell(m_stream);
    if (position < 0)
        return -1;
    std::fseek(m_stream, 0, SEEK_END);
    const long length = std::ftell(m_stream);
    std::fseek(m_stream, position, SEEK_SET);
    return int(std::min<long>(length, INT_MAX));
}

CInFile::CInFile(CAbstractFile* inner, int start, int size)
    : m_start(start), m_size(size), m_inner(inner), m_position(start)
{
    // A size of -1 is accepted; Left and Seek treat a negative size as zero, so such a window
    // holds no bytes.
    if (size < -1) {
        char text[96];
        std::snprintf(text, sizeof text, "CInFile : Requested size is invalid (%d < %d)", size, -1);
        throw CException(text);
    }
    m_inner->Seek(start, kSeekStart);
}

int CInFile::Left() const
{
    // Worked out in 64 bits so that start plus size cannot overflow int.
    const int64_t end = int64_t(m_start) + std::max(m_size, 0);
    return int(std::max<int64_t>(end - m_position, 0));
}

int CInFile::Read(void* buffer, int bytes)
{
    const int n = std::min(bytes, Left());
    if (n <= 0)
        return 0;
    const int got = m_inner->Read(buffer, n);
    // A failed inner read returns 0 and leaves the window position unchanged.
    if (got <= 0)
        return 0;
    m_position += got;
    return got;
}

int CInFile::Write(const void* buffer, int bytes)
{
    const int n = std::min(bytes, Left());
    if (n <= 0)
        return 0;
    const int written = m_inner->Write(buffer, n);
    if (written <= 0)
        return 0;
    m_position += written;
    return written;
}

int CInFile::Seek(int offset, int origin)
{
    const int64_t end = int64_t(m_start) + std::max(m_size, 0);
    int64_t target;
    switch (origin) {
    case kSeekStart:
        target = int64_t(m_start) + offset;
        break;
    case kSeekCurrent:
        target = int64_t(m_position) + offset;
        break;
    case kSeekEnd:
        target = end;
        break;
    default:
        return -1;
    }
    // The target is kept inside the window. With start 100 and size 50, Seek(80, kSeekStart) gives
    // 180, which is cut to 150.
    target = std::clamp<int64_t>(target, m_start, end);
    const int result = m_inner->Seek(int(target), kSeekStart);
    if (result >= 0)
        m_position = int(target);
    return result - m_start;
}

int CInFile::GetPosition()
{
    // Reported relative to the window's start.
    return m_inner->GetPosition() - m_start;
}

bool CFile::Open(const char* path)
{
    // Closed first, so a failed Open leaves the file closed, and the name is recorded only on
    // success.
    Close();
    if (!GetFileSystem().Open(*this, path)) {
        GetLog().Printf("CFile::Open(...) : Unable to open file '%s'", path != nullptr ? path : "");
        return false;
    }
    m_fileName = path;
    return true;
}

void CFile::Attach(std::FILE* stream)
{
    Close();
    m_stream = stream;
    m_pStdioFile = std::make_unique<CStdioFile>(stream);
    // If building the window throws, Close releases the stream just taken over and the exception
    // is passed on.
    try {
        m_pInFile = std::make_unique<CInFile>(m_pStdioFile.get(), 0, m_pStdioFile->GetLength());
    } catch (...) {
        Close();
        throw;
    }
}

void CFile::Close()
{
    m_fileName.clear();
    // The window goes before the stdio file it points into, and that goes before the stream is
    // closed.
    m_pInFile.reset();
    m_pStdioFile.reset();
    if (m_stream != nullptr)
        std::fclose(m_stream);
    m_stream = nullptr;
}

int CFile::Read(void* buffer, int bytes)
{
    // A file with no window reads nothing; Seek returns -1, and the position and length are 0.
    return m_pInFile != nullptr ? m_pInFile->Read(buffer, bytes) : 0;
}

int CFile::Seek(int offset, int origin)
{
    return m_pInFile != nullptr ? m_pInFile->Seek(offset, origin) : -1;
}

int CFile::GetPosition()
{
    return m_pInFile != nullptr ? m_pInFile->GetPosition() : 0;
}

int CFile::GetLength()
{
    return m_pInFile != nullptr ? m_pInFile->GetLength() : 0;
}

} // namespace BlazeParticles::Kit
