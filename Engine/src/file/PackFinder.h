// Walking the entries of a pack archive while the file manager builds its
// index. Failures are loud: an archive that cannot be opened is shown in a
// message box and thrown, and a directory that breaks off while being walked
// throws, so a damaged pack stops the start instead of leaving content missing.
#pragma once

#include "file/PackArchive.h"

#include <string>

namespace Engine
{

// The open archive, or throws cWideString "<path> is cannot be opened." after
// showing that text and the system error number in two message boxes.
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
