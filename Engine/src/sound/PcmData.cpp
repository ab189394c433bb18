// Loading a sound file into a PCM block: WAVE first, then Ogg Vorbis.
#include "sound/PcmData.h"

#include "Platform.h"
#include "sound/SoundFiles.h"

#include <cstdlib>
#include <vector>

namespace Engine
{

void sPcmData::free()
{
    std::free(m_data);
    m_data = nullptr;
    m_byteSize = 0;
}

bool sPcmData::load(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!readSoundFile(fileName, bytes)) {
        free();
        return false;
    }
    if (readWave(bytes, fileName) || decodeOggVorbis(bytes))
        return true;
    debugPrintString("(WW) Sound file '" + fileName + "' is neither usable WAVE nor Ogg Vorbis.");
    return false;
}

} // namespace Engine
