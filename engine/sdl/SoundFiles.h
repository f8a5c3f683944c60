#pragma once
// The game's sound files (Ogg Vorbis, WAV) decoded for the mixer, converted to its rate.
#include <memory>
#include <string>

#include "engine/sdl/SoundMixer.h"

namespace engine::sdl {

// The whole file as a clip, mono or stereo as it was recorded; null when missing or unreadable.
std::unique_ptr<SoundClip> loadSoundClip(const std::string& fullPath, int rate);

// True when the file opens as Ogg Vorbis with a sound in it.
bool isPlayableMusic(const std::string& fullPath);
// A Vorbis track decoded as it plays, in stereo; null when it does not open.
std::unique_ptr<MusicSource> openMusic(const std::string& fullPath, int rate, bool loop);

} // namespace engine::sdl
