/*
 * Turns sound files into 16-bit samples at the caller's rate: clips are decoded whole into memory,
 * music piece by piece as it is read. The first four bytes choose the decoder: an Ogg file goes to
 * vorbisfile, and anything else is tried as WAV for a clip and refused as music. In both cases an
 * SDL_AudioStream sits between decoder and caller and changes rate and channel count. It has to be
 * flushed once the input ends, or the last samples stay inside it. Files that cannot be opened or
 * converted give null.
 */
#include "engine/sdl/SoundFiles.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <vector>

namespace engine::sdl {

namespace {

// Room for 1024 stereo frames or 2048 mono ones at 16 bits; a single read may return fewer.
constexpr std::size_t kDecodeBytes = 4096;

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamHandle = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// An open Vorbis file, closed with it.
class VorbisFile {
public:
    explicit VorbisFile(const std::string& fullPath)
    {
        // ov_fopen wants a writable name, though it only reads it.
        std::vector<char> name(fullPath.begin(), fullPath.end());
        name.push_back('\0');
        // Only a successful open is recorded, since the destructor may call ov_clear only then.
        // The info pointer belongs to the open file and is valid until that call.
        m_open = ov_fopen(name.data(), &m_file) == 0;
        m_info = m_open ? ov_info(&m_file, -1) : nullptr;
    }
    ~VorbisFile()
    {
        if (m_open) {
            ov_clear(&m_file);
        }
    }
    // A copy would share the decoder's inner pointers, and both destructors would clear them.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Has to be true before channels() or rate() is called, as both follow m_info without a check.
    bool usable() const { return m_info != nullptr && m_info->channels >= 1 && m_info->rate > 0; }
    int channels() const { return m_info->channels; }
    int rate() const { return static_cast<int>(m_info->rate); }
    // 16-bit samples into `bytes`: how many bytes came, 0 at the end, negative on a damaged stretch.
    long read(char* bytes, int size)
    {
        int section = 0;
        // The arguments ask for signed two-byte samples in the machine's own byte order, which
        // matches the AUDIO_S16SYS input of converter(). The section number is a required output
        // that is not used here.
        return ov_read(&m_file, bytes, size, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
    }
    bool rewind() { return ov_pcm_seek(&m_file, 0) == 0; }

private:
    OggVorbis_File m_file{};
    bool m_open = false;
    vorbis_info* m_info = nullptr;
};

StreamHandle converter(int fromChannels, int fromRate, int toChannels, int toRate)
{
    return StreamHandle(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(fromChannels), fromRate, AUDIO_S16SYS,
        static_cast<Uint8>(toChannels), toRate));
}

// Everything put into the converter so far, taken out at the mixing rate.
std::unique_ptr<SoundClip> drain(SDL_AudioStream* stream, int channels)
{
    // The resampler holds back some input while it waits for more; flushing tells it that none
    // will come, so the clip keeps its ending.
    if (SDL_AudioStreamFlush(stream) != 0) {
        return nullptr;
    }
    auto clip = std::make_unique<SoundClip>();
    clip->channels = channels;
    // Available counts bytes, the vector counts samples: 8 bytes are 4 samples, or 2 stereo
    // frames.
    clip->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
    const int got = SDL_AudioStreamGet(stream, clip->samples.data(), static_cast<int>(clip->samples.size() * 2));
    // Cuts the clip to what really arrived. An error is negative and becomes 0 here, so the clip
    // ends up empty and null is returned.
    clip->samples.resize(static_cast<std::size_t>(std::max(0, got)) / sizeof(std::int16_t));
    clip->samples.shrink_to_fit();
    return clip->frames() > 0 ? std::move(clip) : nullptr;
}

bool hasVorbisSignature(const std::string& fullPath)
{
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char start[4] = {};
    // These bytes mark the Ogg container only; whether Vorbis is inside is settled when VorbisFile
    // opens it. A file shorter than four bytes does not match.
    const bool ogg = std::fread(start, 1, sizeof start, file) == sizeof start && std::string(start, 4) == "OggS";
    std::fclose(file);
    return ogg;
}

std::unique_ptr<SoundClip> loadVorbisClip(const std::string& fullPath, int rate)
{
    VorbisFile file(fullPath);
    if (!file.usable()) {
        return nullptr;
    }
    // More than two channels are folded to stereo; one or two stay as recorded.
    const int channels = file.channels() > 2 ? 2 : file.channels();
    StreamHandle stream = converter(file.channels(), file.rate(), channels, rate);
    if (!stream) {
        return nullptr;
    }
    char bytes[kDecodeBytes];
    for (;;) {
        const long got = file.read(bytes, sizeof bytes);
        // A hole is a gap in the data, after which decoding can carry on, so it must not end the
        // clip as other negative results do.
        if (got == OV_HOLE) {
            continue;
        }
        if (got <= 0) {
            break; // the end, or the rest is damaged: what came before plays
        }
        if (SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(got)) != 0) {
            return nullptr;
        }
    }
    return drain(stream.get(), channels);
}

std::unique_ptr<SoundClip> loadWaveClip(const std::string& fullPath, int rate)
{
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(fullPath.c_str(), &wavFormat, &buffer, &length) == nullptr) {
        return nullptr;
    }
    const int channels = wavFormat.channels > 2 ? 2 : wavFormat.channels;
    // The file's own sample format is the input side, so SDL converts it to 16 bits in the same
    // step as rate and channels.
    StreamHandle stream(SDL_NewAudioStream(
        wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, static_cast<Uint8>(channels), rate));
    // The result is kept in a flag so that the buffer is freed on success and failure alike. The
    // stream holds its own copy of the data by then.
    const bool put = stream && SDL_AudioStreamPut(stream.get(), buffer, static_cast<int>(length)) == 0;
    SDL_FreeWAV(buffer);
    return put ? drain(stream.get(), channels) : nullptr;
}

// Decodes on demand: each read empties the converter first and decodes another block only when
// nothing is left in it. The track ends in two steps, first no more input, then the flushed tail.
class VorbisMusic : public MusicSource {
public:
    VorbisMusic(std::unique_ptr<VorbisFile> file, StreamHandle stream, bool loop)
        : m_file(std::move(file))
        , m_stream(std::move(stream))
        , m_loop(loop)
    {
    }

    // Returns fewer frames than asked only when the track has ended; calls after that return 0. If
    // 1024 frames are wanted and the converter gives 2400 bytes, 600 are done and the next pass
    // asks for the other 424, starting 1200 samples in.
    std::size_t read(std::int16_t* stereo, std::size_t frames) override
    {
        constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
        std::size_t done = 0;
        while (done < frames) {
            const int got = SDL_AudioStreamGet(
                m_stream.get(), stereo + done * 2, static_cast<int>((frames - done) * kFrameBytes));
            if (got > 0) {
                done += static_cast<std::size_t>(got) / kFrameBytes;
                continue;
            }
            // The first time decoding stops, the converter is flushed and the loop goes round
            // again to collect the tail. Once that is used up, m_drained ends the loop without
            // touching the file again.
            if (m_drained || !decodeMore()) {
                if (m_drained) {
                    break;
                }
                SDL_AudioStreamFlush(m_stream.get());
                m_drained = true;
            }
        }
        return done;
    }

private:
    // False at the track's end (after the last round, for a looping one) or where it is damaged.
    bool decodeMore()
    {
        char bytes[kDecodeBytes];
        for (;;) {
            const long got = m_file->read(bytes, sizeof bytes);
            if (got > 0) {
                m_soundSinceStart = true;
                return SDL_AudioStreamPut(m_stream.get(), bytes, static_cast<int>(got)) == 0;
            }
            if (got == OV_HOLE) {
                continue;
            }
            // A track with no sound in it would go round for ever.
            if (got == 0 && m_loop && m_soundSinceStart && m_file->rewind()) {
                // Cleared for each new round, so a round that yields no sound ends the track. The
                // converter is not flushed here, so the start of the next round follows the end of
                // this one without a break.
                m_soundSinceStart = false;
                continue;
            }
            return false;
        }
    }

    std::unique_ptr<VorbisFile> m_file;
    StreamHandle m_stream;
    bool m_loop;
    bool m_drained = false;
    bool m_soundSinceStart = false;
};

} // namespace

std::unique_ptr<SoundClip> loadSoundClip(const std::string& fullPath, int rate)
{
    return hasVorbisSignature(fullPath) ? loadVorbisClip(fullPath, rate) : loadWaveClip(fullPath, rate);
}

bool isPlayableMusic(const std::string& fullPath)
{
    // Opens the file far enough to read its headers and closes it again at the end of the
    // expression.
    return hasVorbisSignature(fullPath) && VorbisFile(fullPath).usable();
}

std::unique_ptr<MusicSource> openMusic(const std::string& fullPath, int rate, bool loop)
{
    if (!hasVorbisSignature(fullPath)) {
        return nullptr;
    }
    auto file = std::make_unique<VorbisFile>(fullPath);
    if (!file->usable()) {
        return nullptr;
    }
    // The output is stereo whatever the file holds, because VorbisMusic::read counts two samples
    // to a frame.
    StreamHandle stream = converter(file->channels(), file->rate(), 2, rate);
    if (!stream) {
        return nullptr;
    }
    return std::make_unique<VorbisMusic>(std::move(file), std::move(stream), loop);
}

} // namespace engine::sdl
