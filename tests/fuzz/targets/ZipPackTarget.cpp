// Fuzz target: a pack archive in the data folder. The file manager indexes it
// at start-up (a pack it cannot read stops the start with one of the pack
// finder's documented exceptions), then every indexed entry is opened and
// read whole, read again after seeking back, and read from its middle; the
// three reads must agree and never deliver more than the entry declares.
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorld.h"

#include "file/MemoryFile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

// Entries larger than this are checked on their first part only.
constexpr int readLimit = 1 << 20;
constexpr size_t entryLimit = 64;

std::string readUpTo(iFile& file, int limit)
{
    std::string out;
    constexpr int block = 16384;
    std::vector<char> buffer(block);
    for (int done = 0; done < limit;) {
        const int got = file.read(buffer.data(), std::min(block, limit - done));
        if (got <= 0)
            break;
        out.append(buffer.data(), static_cast<size_t>(got));
        done += got;
    }
    return out;
}

void checkEntry(const std::string& name, iFile& file)
{
    const int declared = file.getSize();
    if (declared < 0)
        fuzz::fail(name + ": a negative size");
    const int limit = std::min(declared, readLimit);
    std::string first;
    if (declared <= readLimit) {
        const std::vector<uint8_t> whole = readWholeFile(file, name);
        first.assign(whole.begin(), whole.end());
    } else {
        first = readUpTo(file, limit);
    }
    if (static_cast<int>(first.size()) > limit)
        fuzz::fail(name + ": more bytes than the entry declares");
    if (file.getPosition() != static_cast<int>(first.size()))
        fuzz::fail(name + ": the position does not follow the bytes read");

    if (file.seek(0, fileSeekSet) == 0) {
        if (readUpTo(file, limit) != first)
            fuzz::fail(name + ": a second read after seeking back differs");
    }
    const size_t half = first.size() / 2;
    if (file.seek(static_cast<int>(half), fileSeekSet) == static_cast<int>(half)) {
        if (readUpTo(file, static_cast<int>(first.size() - half)) != first.substr(half))
            fuzz::fail(name + ": a read from the middle differs");
    }
    // Before the start: refused, and the position moves to the end (which
    // means reading up to it).
    if (declared <= readLimit && file.seek(-1, fileSeekSet) != -1)
        fuzz::fail(name + ": a seek before the start was accepted");
}

int fuzzZipPack(const uint8_t* data, size_t size)
{
    fuzz::cWorld world;
    if (!world.ready())
        return 0;
    fuzz::cWorld::writeFile(world.dataFolder() + "content.pack",
                            std::string(reinterpret_cast<const char*>(data), size));
    cFileManager* manager = nullptr;
    try {
        manager = &world.startFileManager();
    } catch (const std::u16string&) {
        return 0; // the archive cannot be opened
    } catch (const char*) {
        return 0; // its directory breaks off
    } catch (const std::string&) {
        return 0; // it reports an error when closed
    }
    std::vector<std::string> names;
    manager->listFiles("", names, true);
    for (size_t i = 0; i < names.size() && i < entryLimit; ++i) {
        std::unique_ptr<iFile> file;
        try {
            file = manager->openFile(names[i], fileAccessRead);
        } catch (const std::string&) {
            continue; // an entry the pack reader refuses
        }
        if (!file)
            fuzz::fail(names[i] + ": indexed but not found");
        else
            checkEntry(names[i], *file);
    }
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("zip_pack", fuzzZipPack)
