// The stream functions through which the Ogg Vorbis decoder reads a file
// object. Their shapes match vorbisfile's callback table, so they can be put
// into it directly with the file object as the data source; the decoder never
// owns the source.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{

size_t oggReadCallback(void* buffer, size_t itemSize, size_t itemCount, void* source);
// whence 0, 1, 2 as in the C library; 0 on success, -1 on failure.
int oggSeekCallback(void* source, int64_t offset, int whence);
int oggCloseCallback(void* source);
long oggTellCallback(void* source);

} // namespace Engine
