/*
 * Checks CappedFile::Read with a 64-byte cap against a small file, an empty one, one of exactly 64
 * bytes, one of 65, a missing name, the folder itself and a FIFO. Each case reports its status and
 * how many bytes it left in the output.
 */
#include "storage/CappedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestFolder.h"

TEST(CappedFile, ReadsOnlyRegularFilesUpToTheCap) {
    TestFolder folder;
    folder.Write("small", "12345");
    folder.Write("empty", "");
    folder.Write("at-cap", std::string(64, 'x'));
    folder.Write("over-cap", std::string(65, 'x'));
    // The FIFO gets no writer, so Read must turn it away without blocking.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    using Status = CappedFile::Status;
    struct Case {
        const char* name;
        Status want;
        std::size_t size;
    } cases[] = {
        {"small", Status::Ok, 5},
        {"empty", Status::Ok, 0},
        {"at-cap", Status::Ok, 64},
        {"over-cap", Status::TooLarge, 0},
        {"missing", Status::Unreadable, 0},
        {"", Status::NotARegularFile, 0},      // the folder itself
        {"fifo", Status::NotARegularFile, 0},  // no writer: a blocking open would hang here
    };
    for (const Case& c : cases) {
        // The output starts non-empty, so each case shows Read replaces it: emptied on failure,
        // not appended to.
        std::string bytes = "left over";
        EXPECT_EQ(CappedFile::Read(folder / c.name, 64, bytes), c.want) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
    }
    std::string bytes;
    CappedFile::Read(folder / "small", 64, bytes);
    EXPECT_EQ(bytes, "12345");
}
