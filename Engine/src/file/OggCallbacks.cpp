// Decoder stream functions over file objects; see OggCallbacks.h.
#include "file/OggCallbacks.h"

#include "interfaces/IFile.h"

#include <climits>

namespace Engine
{

size_t oggReadCallback(void* buffer, size_t itemSize, size_t itemCount, void* source)
{
    if (source == nullptr || buffer == nullptr || itemSize == 0 || itemCount == 0)
        return 0;
    // Whole items only, and never more than one int's worth in one call.
    const size_t fit = static_cast<size_t>(INT_MAX) / itemSize;
    const size_t items = itemCount < fit ? itemCount : fit;
    const int got = static_cast<iFile*>(source)->read(buffer, static_cast<int>(items * itemSize));
    return got > 0 ? static_cast<size_t>(got) / itemSize : 0;
}

// Offsets beyond an int are refused rather than cut to their low 32 bits,
// which would land somewhere unrelated. The result is normalised because the
// kinds of files report success differently.
int oggSeekCallback(void* source, int64_t offset, int whence)
{
    if (source == nullptr || whence < 0 || whence > 2 || offset < INT_MIN || offset > INT_MAX)
        return -1;
    return static_cast<iFile*>(source)->seek(static_cast<int>(offset), whence) < 0 ? -1 : 0;
}

int oggCloseCallback(void*)
{
    return 0;
}

long oggTellCallback(void* source)
{
    return source != nullptr ? static_cast<iFile*>(source)->getPosition() : -1;
}

} // namespace Engine
