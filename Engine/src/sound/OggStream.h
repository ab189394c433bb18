// An Ogg Vorbis piece decoded a little at a time, for music that plays for
// minutes: only the compressed bytes stay in memory, and the samples are made
// shortly before they are heard. The piece loops: after its last sample comes
// its first. A link of a chained stream with another format, like damaged
// data, ends the piece there, as it ends a sound decoded whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class cOggStream
{
  public:
    cOggStream();
    ~cOggStream();
    cOggStream(const cOggStream&) = delete;
    cOggStream& operator=(const cOggStream&) = delete;

    // Takes the file's bytes; false (with a warning) when they are no Ogg
    // Vorbis stream of one or two channels.
    bool open(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const;

    uint32_t channels() const { return m_channels; }
    uint32_t sampleRate() const { return m_sampleRate; }

    // Fills out with up to capacity bytes of 16-bit samples (whole frames),
    // going on at the start after the end. Returns the bytes written, fewer
    // when the piece ended on the way (so a piece shorter than one read ends
    // it), and 0 only when nothing can be decoded any more.
    size_t read(uint8_t* out, size_t capacity);
    // True when the last read reached the end of the piece.
    bool endedInLastRead() const { return m_ended; }

  private:
    struct sState;
    std::unique_ptr<sState> m_state;
    uint32_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    bool m_ended = false;
};

} // namespace Engine
