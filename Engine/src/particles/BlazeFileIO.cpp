// Streams effect files are read from: bytes held in memory, and content files
// of the engine's file manager (which also reads packs and enciphered files).
#include "blazeparticles/BlazeGpuDevice.h"
#include "interfaces/IFileManager.h"

#include <algorithm>
#include <cstring>

namespace BlazeParticles
{

namespace
{

class CMemoryFileIO : public IBlazeFileIO
{
  public:
    explicit CMemoryFileIO(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    int Read(void* buffer, int bytes) override
    {
        if (bytes <= 0 || m_position >= m_bytes.size())
            return 0;
        const size_t n = std::min(size_t(bytes), m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return int(n);
    }
    int Write(const void*, int) override { return 0; }
    int Seek(int offset, int origin) override
    {
        const int64_t base =
            origin == 1 ? int64_t(m_position) : (origin == 2 ? int64_t(m_bytes.size()) : 0);
        const int64_t target = base + offset;
        if (target < 0 || target > int64_t(m_bytes.size()))
            return -1;
        m_position = size_t(target);
        return 0;
    }
    int GetPosition() override { return int(m_position); }
    bool Open(const char*) override { return true; }
    bool IsOpen() override { return true; }

  private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};

// cBlazeFile: a content file of the engine's file manager.
class cBlazeFile : public IBlazeFileIO
{
  public:
    explicit cBlazeFile(const char* name) { Open(name); }

    bool Open(const char* name) override
    {
        m_file.reset();
        m_position = 0;
        Engine::iFileManager* files = Engine::iFileManager::instance();
        if (name != nullptr && *name != 0 && files != nullptr)
            m_file = files->openFile(name, Engine::fileAccessRead);
        return m_file != nullptr;
    }
    int Read(void* buffer, int bytes) override
    {
        if (m_file == nullptr)
            return 0;
        const int got = m_file->read(buffer, bytes);
        if (got > 0)
            m_position += got;
        return got;
    }
    int Write(const void* buffer, int bytes) override
    {
        return m_file != nullptr ? m_file->write(buffer, bytes) : 0;
    }
    // The position follows the file's own after every seek. Engine files
    // answer with the new position (disk, packs) or 0 (memory); the kit
    // expects 0 for success, whatever the kind.
    int Seek(int offset, int origin) override
    {
        if (m_file == nullptr)
            return -1;
        const int o = origin == 1 ? Engine::fileSeekCurrent
                                  : (origin == 2 ? Engine::fileSeekEnd : Engine::fileSeekSet);
        const int result = m_file->seek(offset, o);
        m_position = m_file->getPosition();
        return result < 0 ? -1 : 0;
    }
    int GetPosition() override { return m_position; }
    bool IsOpen() override { return m_file != nullptr; }

  private:
    std::unique_ptr<Engine::iFile> m_file;
    int m_position = 0;
};

} // namespace

std::unique_ptr<IBlazeFileIO> CreateMemoryFileIO(std::vector<uint8_t> bytes)
{
    return std::make_unique<CMemoryFileIO>(std::move(bytes));
}

std::unique_ptr<IBlazeFileIO> OpenEngineFileIO(const char* name)
{
    return std::make_unique<cBlazeFile>(name);
}

} // namespace BlazeParticles
