// The music player: one piece at a time, looping endlessly on a source of its
// own outside the sound manager's pool. A long Ogg Vorbis piece is decoded a
// little ahead of what is heard, which updateMusic keeps up once per frame;
// shorter pieces are decoded whole. Every operation is safe without an audio
// device: it does nothing, and the volume reads as 0. While the device is
// still opening (awaitMusicSource), the volume set meanwhile is kept, reads
// back, and is the one the source starts with.
#pragma once

#include <string>

namespace Engine
{

// Needs an open audio device; the sound manager calls these two.
void createMusicSource();
void destroyMusicSource();
// The music source will be made later: keep the volumes set until then. Ends
// with createMusicSource or destroyMusicSource.
void awaitMusicSource();

// Stops the current piece, then decodes and starts this one. A file that
// cannot be played leaves silence, never the old piece.
void playMusicFile(const std::string& fileName);
// Decodes what a streamed piece needs next and starts it again when it ran
// dry during a long frame; the sound manager's update calls it.
void updateMusic();
void stopMusic();
// Pausing pauses a playing piece; resuming plays a paused piece again but
// never restarts one that was stopped.
void pauseMusic(bool paused);
// Volumes outside 0..1 are brought into it.
void setMusicVolume(float volume);
float getMusicVolume();
// True while a piece is audible (not paused, not stopped).
bool isMusicPlaying();

} // namespace Engine
