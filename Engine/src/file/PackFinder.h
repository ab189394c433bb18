// Walking the entries of a pack archive while the file manager builds its
// index. Failures of the data folder's packs are loud: an archive that cannot
// be opened is shown in a message box and thrown, and a directory that breaks
// off while being walked throws, so a damaged installation stops the start
// instead of leaving content missing. The per-user folder's packs are opened
// with packFinderTryOpen, whose failure the caller only warns about.
#pragma once

#include "file/PackArchive.h"

#include <string>

namespace Engine
{

// The open archive, or null with the reason in `reason`.
void* packFinderTryOpen(const std::u16string& path, std::string& reason);
// The open archive, or throws cWideString "Pack file "<path>" cannot be
// opened: <reason>." after showing that text in a message box.
void* packFinderOpen(const std::u16string& path);
// Moves to the first entry. False for an empty archive, and (after a debug
// line) when the first entry cannot be read.
bool packFinderFirst(void* pack, std::string& name, sPackEntryPosition& position);
// Moves to the next entry. False at the end; throws a C string when the
// directory cannot be read further.
bool packFinderNext(void* pack, std::string& name, sPackEntryPosition& position);
// 0, or throws cNarrowString when the archive reports an error on closing.
int packFinderClose(void* pack);

} // namespace Engine
