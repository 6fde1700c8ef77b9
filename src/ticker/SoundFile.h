#pragma once

#include <cstdint>
#include <string>

#include <sndfile.h>

// A sound file opened for reading through libsndfile (WAV, MP3 through
// libmpg123, and the other formats it knows), closed when the object goes.
class SoundFile {
public:
    // Opens `path` (a UTF-8 path); IsOpen() tells whether it worked. Only a
    // regular file is opened, so a FIFO or a device never blocks the caller.
    explicit SoundFile(const std::string& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    int SampleRate() const { return info_.samplerate; }
    int Channels() const { return info_.channels; }
    // The length the file claims, in frames; a guess for some MP3 files.
    std::int64_t Frames() const { return info_.frames; }

    // Reads up to `frames` frames as interleaved signed 16-bit samples into
    // `out` (room for frames * Channels() samples); returns the frames read,
    // 0 at the end or on an error.
    std::int64_t ReadFrames(std::int16_t* out, std::int64_t frames);

private:
    int fd_ = -1;  // ours: libsndfile is told not to close it
    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
};
