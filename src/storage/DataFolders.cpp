/*
 * Chooses the paths of the data files. In portable mode every read and write uses the program
 * folder. Otherwise writes go to the user folder, creating it first, and each read takes whichever
 * of the two copies was modified later.
 */
#include "DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "FileSystem.h"
#include "ProgramFolders.h"

namespace {

// Modification time in nanoseconds, or -1 when there is no such file.
long long ModifiedAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    // Nanoseconds, so two saves within the same second still compare as different.
    return static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
}

}  // namespace

DataFolders::DataFolders(std::string programFolder, std::string userFolder)
    : DataFolders(programFolder, std::move(userFolder),
                  ::access(programFolder.c_str(), W_OK) == 0) {}

DataFolders::DataFolders(std::string programFolder, std::string userFolder, bool programWritable)
    : programFolder_(std::move(programFolder)),
      userFolder_(std::move(userFolder)),
      portable_(programWritable || userFolder_.empty()) {}

DataFolders DataFolders::ForThisProgram() {
    const std::string config = GetUserConfigFolder();
    // Without a configuration folder the user folder is empty, which forces portable mode.
    return DataFolders(GetProgramFolder(), config.empty() ? std::string() : config + "RssScroda/");
}

std::string DataFolders::PathToRead(const std::string& fileName) const {
    if (portable_) return programFolder_ + fileName;
    const std::string beside = programFolder_ + fileName;
    const std::string own = userFolder_ + fileName;
    // A missing file counts as -1, so an existing copy wins over a missing one. On equal times,
    // including both missing, the user's copy is chosen.
    return ModifiedAt(beside) > ModifiedAt(own) ? beside : own;
}

std::string DataFolders::PathToWrite(const std::string& fileName) const {
    if (portable_) return programFolder_ + fileName;
    MakeFolders(userFolder_);
    return userFolder_ + fileName;
}
