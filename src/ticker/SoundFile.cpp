#include "ticker/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SoundFile::SoundFile(const std::string& path) {
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer; the file is
    // then checked through the descriptor, so nothing can swap it in between.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    file_ = sf_open_fd(fd_, SFM_READ, &info_, SF_FALSE);
}

SoundFile::~SoundFile() {
    if (file_) sf_close(file_);
    if (fd_ >= 0) ::close(fd_);
}

std::int64_t SoundFile::ReadFrames(std::int16_t* out, std::int64_t frames) {
    if (!file_ || frames <= 0) return 0;
    const sf_count_t got = sf_readf_short(file_, out, frames);
    return got > 0 ? got : 0;
}
