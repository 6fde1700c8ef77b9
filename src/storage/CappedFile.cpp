#include "CappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

CappedFile::Status CappedFile::Read(const std::string& path, std::size_t maxBytes,
                                    std::string& out) {
    out.clear();
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer; the type is
    // then checked on the descriptor, so nothing can be swapped in between.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return Status::Unreadable;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return Status::Unreadable;
    if (!S_ISREG(info.st_mode)) return Status::NotARegularFile;
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return Status::TooLarge;

    // The cap also holds when the file grows after fstat.
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > maxBytes) {
            const Status status = n < 0 ? Status::Unreadable : Status::TooLarge;
            out.clear();
            return status;
        }
        if (n == 0) return Status::Ok;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}
