// Where sound files come from. The engine points this at its file service
// (packs and the data folder); until it does, names are read as paths on disk.
// Either way a file is read whole, and never more than kMaxSoundFileBytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

inline constexpr size_t kMaxSoundFileBytes = 64u << 20;

// Fills bytes with the whole file; false when it cannot be read or is too large.
using tSoundFileReader = bool (*)(const std::string& name, std::vector<uint8_t>& bytes);

// Null restores the plain disk reader.
void setSoundFileReader(tSoundFileReader reader);
bool readSoundFile(const std::string& name, std::vector<uint8_t>& bytes);

} // namespace Engine
