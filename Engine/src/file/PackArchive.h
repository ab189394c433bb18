// Opening a pack archive (a zip file) with minizip. Kept apart so that only the
// pack reader's own sources see minizip's headers.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{

// Where an entry lies in its archive, as the zip reader reports it: enough to
// reach the entry again without searching the directory by name.
struct sPackEntryPosition {
    uint64_t directoryOffset = 0;
    uint64_t entryNumber = 0;
};

// Opens the archive at a UTF-8 path for reading; the minizip handle, or null.
void* openPackArchive(const std::string& path);

// Why the current entry of an open archive cannot be trusted, judged from
// what its header declares against the archive's size on disk; null when it
// can be read. Both the index and every opened entry ask, so an entry refused
// here never hides a file of the same name from another source.
const char* packEntryProblem(void* pack, uint64_t archiveSize);

} // namespace Engine

// The position of every indexed pack entry, by index name. The file manager
// fills it while it builds its index and empties it when it goes.
extern std::map<std::string, Engine::sPackEntryPosition> packEntryPositions;
