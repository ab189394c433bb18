/*
 * Supplies whole sound files as bytes: an installed reader when one is set, otherwise the name
 * read as a disk path, with the size limit applied to either result.
 */
#include "sound/SoundFiles.h"

#include <cstdio>
#include <memory>

namespace Engine
{

namespace
{

bool readDiskFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"),
                                                         &std::fclose);
    if (file == nullptr)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file.get());
    // ftell returns -1 on failure, and an oversized file is refused before the buffer is sized.
    if (size < 0 || static_cast<unsigned long>(size) > kMaxSoundFileBytes)
        return false;
    std::rewind(file.get());
    bytes.resize(static_cast<size_t>(size));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short read keeps what arrived and still counts as success.
    bytes.resize(got);
    return true;
}

tSoundFileReader g_reader = nullptr;

} // namespace

void setSoundFileReader(tSoundFileReader reader)
{
    g_reader = reader;
}

bool readSoundFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    bool ok = g_reader != nullptr ? g_reader(name, bytes) : readDiskFile(name, bytes);
    // Checked again because an installed reader need not keep the limit.
    if (ok && bytes.size() > kMaxSoundFileBytes) {
        bytes.clear();
        return false;
    }
    return ok;
}

} // namespace Engine
