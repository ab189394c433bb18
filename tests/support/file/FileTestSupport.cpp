// Helpers shared by the file tests; see FileTestSupport.h.
#include "support/file/FileTestSupport.h"

#include "TextConversions.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <minizip/zip.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace fileTest
{
namespace
{

// Passing negative window bits to deflateInit2 makes zlib write a raw deflate stream with no zlib
// header or trailer. The output is sized by deflateBound, so the single Z_FINISH call has room for
// the whole stream, and the result is then cut to total_out.
std::string deflateRaw(const std::string& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes value little-endian into bytes[at] to bytes[at+3], low byte first: 0x01020304 becomes 04
// 03 02 01. The caller must make sure all four positions exist.
void patch32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

cTempFolder::cTempFolder()
{
    // mkdtemp replaces the six trailing X characters in the buffer with a unique suffix and
    // creates the folder. It works in place, so pattern already holds the real path when it
    // returns.
    std::string pattern = "/tmp/Zd-Files-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

cTempFolder::~cTempFolder()
{
    // The error_code overload keeps remove_all from throwing in a destructor; a failed removal is
    // simply ignored.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // Copies the whole stream buffer. A file that cannot be opened yields no characters, so the
    // result is an empty string.
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path)
{
    struct stat info;
    // stat follows links and succeeds for any kind of entry, so folders count as existing too.
    return ::stat(path.c_str(), &info) == 0;
}

unsigned permissionsOf(const std::string& path)
{
    struct stat info;
    // A failed stat gives 0, the same as an entry with no permission bits.
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    // The 07777 mask keeps the read, write and execute bits plus setuid, setgid and sticky, and
    // drops the file-type bits.
    return info.st_mode & 07777;
}

std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    // directory_iterator never yields "." or "..", and its order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readAll(Engine::iFile& file)
{
    std::string content;
    char chunk[4096];
    // Reads in 4096-byte chunks until read returns zero or less. A negative result ends the loop
    // the same way end of file does.
    for (int got; (got = file.read(chunk, sizeof chunk)) > 0;)
        content.append(chunk, static_cast<size_t>(got));
    return content;
}

void makeZip(const std::string& path, const std::vector<sZipEntry>& entries)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("zipOpen64 " + path);
    for (const sZipEntry& entry : entries) {
        // The zero-initialised info leaves each entry's date and attributes at zero.
        zip_fileinfo info{};
        // Method 0 stores the bytes uncompressed; Z_DEFLATED compresses them at the default level.
        // The last argument 0 means minizip does the compressing and computes the sizes and CRC
        // itself.
        zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              entry.deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

void makeLyingZip(const std::string& path, const std::string& name, const std::string& data,
                  uint32_t declaredSize, uint32_t crc)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("zipOpen64 " + path);
    zip_fileinfo info{};
    const std::string packed = deflateRaw(data);
    // The raw flag 1 tells minizip the bytes written are already deflated, so it neither
    // compresses them nor works out their sizes and CRC.
    zipOpenNewFileInZip2_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_BEST_COMPRESSION, 1, 0);
    zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size()));
    // In raw mode the uncompressed size and CRC written into the headers are exactly the caller's
    // declaredSize and crc. The compressed size comes from the bytes written.
    zipCloseFileInZipRaw64(zip, declaredSize, crc);
    zipClose(zip, nullptr);
}

void makeZipClaimingCompressedSize(const std::string& path, const std::string& name,
                                   const std::string& data, uint32_t compressedSize)
{
    // A stored entry keeps its compressed bytes equal to data, which is what lets both size fields
    // be patched to the same value.
    makeZip(path, {{name, data, false}});
    std::string bytes = readBytes(path);
    // The compressed size sits 18 bytes into a local header and 20 bytes into
    // a central one; stored entries repeat it as the uncompressed size.
    const size_t local = bytes.find("PK\x03\x04");
    const size_t central = bytes.find("PK\x01\x02");
    patch32(bytes, local + 18, compressedSize);
    // The uncompressed size sits four bytes after the compressed one in each header. For
    // compressedSize 100, both fields become 64 00 00 00.
    patch32(bytes, local + 22, compressedSize);
    patch32(bytes, central + 20, compressedSize);
    patch32(bytes, central + 24, compressedSize);
    // The CRC is left untouched, so it still matches the real data.
    writeBytes(path, bytes);
}

uint32_t crcOf(const std::string& data)
{
    // crc32 seeded with 0 is the CRC that zip headers hold, so its result can be passed to
    // makeLyingZip as a matching crc.
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

cFileSizeLimit::cFileSizeLimit(uint64_t bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process. The previous handler is kept for the destructor.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is changed and the hard limit is left alone. Lowering it, and later
    // raising it back to the old soft value, stays within the hard limit.
    m_oldLimit = limit.rlim_cur;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

cFileSizeLimit::~cFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is restored before the handler, so no SIGXFSZ can arrive under the old handler
    // while the limit is still low.
    limit.rlim_cur = m_oldLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

cServiceRecorder::cServiceRecorder(const std::string& appDataFolder,
                                   const std::u16string& appDirectory,
                                   const std::u16string& windowTitle)
{
    names.appDirectory = appDirectory;
    names.windowTitle = windowTitle;
    Engine::sFileServices& services = Engine::fileServices();
    // Every lambda captures this, so the services write into this object's vectors until the
    // destructor resets them. The recorder must stay at its address while it is installed.
    services.showMessageBox = [this](const std::string& caption, const std::string& text) {
        messageBoxes.push_back(caption + "|" + text);
    };
    services.debugPrint = [this](const std::string& line) { debugLines.push_back(line); };
    services.setLastErrorText = [this](const std::string& text) { errorTexts.push_back(text); };
    // The folder is converted once and captured by value, so each call returns the same wide
    // string.
    services.appDataFolder = [folder = utf8ToWide(appDataFolder)] { return folder; };
    // names is copied at each call, so a test's changes to names after construction are seen by
    // later calls.
    services.appFolderNames = [this] { return names; };
    services.detachResource = [this](const std::string& name) { detached.push_back(name); };
}

cServiceRecorder::~cServiceRecorder()
{
    Engine::resetFileServices();
}

} // namespace fileTest
