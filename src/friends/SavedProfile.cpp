// The saved profile's files and blob; see SavedProfile.h.
#include "friends/SavedProfile.h"

#include "Platform.h"
#include "interfaces/IFile.h"
#include "interfaces/IFileManager.h"
#include "net/DataCodec.h"

namespace diz
{

namespace
{

// The length is cast to 32 bits and written low byte first: 300 gives 2C 01 00 00.
void appendLength(std::vector<uint8_t>& out, size_t length)
{
    const auto value = static_cast<uint32_t>(length);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

} // namespace

// A relative path is returned unchanged; "<user folder>/saves/a.dat" becomes "saves/a.dat", and
// "/tmp/x/b.dat" becomes "b.dat", since the leading '/' guarantees find_last_of a match.
std::string savedFileName(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return path;
    const std::string user = Engine::platform::userDataFolder() + "/";
    if (path.size() > user.size() && path.compare(0, user.size(), user) == 0)
        return path.substr(user.size());
    return path.substr(path.find_last_of('/') + 1);
}

cSaveFile::cSaveFile(const std::string& path) : m_name(savedFileName(path))
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    if (files == nullptr)
        return;
    // The file is held in a unique_ptr, so it is closed when the constructor ends.
    const std::unique_ptr<Engine::iFile> file = files->openFile(path, Engine::fileAccessRead);
    if (!file)
        return;
    const int size = file->getSize();
    if (size > 0) {
        m_data.resize(static_cast<size_t>(size));
        const int got = file->read(m_data.data(), size);
        // A short read keeps only the bytes read; a zero or negative read leaves the data empty.
        m_data.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
}

std::vector<uint8_t> cSaveFile::serialize() const
{
    std::vector<uint8_t> record;
    record.reserve(m_name.size() + m_data.size() + 8);
    appendLength(record, m_name.size());
    record.insert(record.end(), m_name.begin(), m_name.end());
    appendLength(record, m_data.size());
    record.insert(record.end(), m_data.begin(), m_data.end());
    return record;
}

// A missing file, or no file manager, clears m_valid and ends the loop; an empty path list leaves
// the copy valid with no files.
cSavedProfile::cSavedProfile(const std::vector<std::string>& paths)
{
    Engine::iFileManager* files = Engine::iFileManager::instance();
    for (const std::string& path : paths) {
        if (files == nullptr || !files->exists(path)) {
            m_valid = false;
            return;
        }
        m_files.push_back(std::make_shared<cSaveFile>(path));
    }
}

std::vector<uint8_t> cSavedProfile::rawBlob() const
{
    // The reserve counts one version byte plus, per file, its name, its data and eight length
    // bytes, matching what serialize appends.
    size_t size = 1;
    for (const auto& file : m_files)
        size += file->getName().size() + file->getData().size() + 8;
    std::vector<uint8_t> raw;
    raw.reserve(size);
    raw.push_back(m_version);
    for (const auto& file : m_files) {
        const std::vector<uint8_t> record = file->serialize();
        raw.insert(raw.end(), record.begin(), record.end());
    }
    return raw;
}

sSavedProfileData cSavedProfile::getData() const
{
    const std::vector<uint8_t> raw = rawBlob();
    sSavedProfileData result;
    // On failure the data is cleared and the hash left empty, which saveProfile takes as nothing
    // to send.
    if (!Engine::deflateZlib(raw.data(), raw.size(), result.data, 9)) {
        Engine::debugPrintString("(EE) Profile backup: the profile could not be compressed");
        result.data.clear();
        return result;
    }
    // The hash covers the compressed bytes, not the raw blob.
    result.hash = Engine::sha1Hex(result.data.data(), result.data.size());
    return result;
}

} // namespace diz
