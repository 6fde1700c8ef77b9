/*
 * Gives each test its own scratch folder under the system temp directory, which is deleted with
 * everything in it when the object goes out of scope. It also offers byte-exact reads and writes
 * inside that folder, and reads of the fixture files under RSSSCRODA_FIXTURES.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <cstdlib>

// A fresh folder per test, removed afterwards. Paths end in "/", like the
// program's own folders.
class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rssscroda-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place. If it fails, path_ stays empty and every name then
        // resolves against the working directory.
        path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TestFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    // Plain concatenation, which works because path_ ends in a slash.
    std::string operator/(const std::string& name) const { return path_ + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps \r\n line ends byte for byte. A failed write is not reported.
        std::ofstream(path_ + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        // A missing file reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

// The name is appended directly to RSSSCRODA_FIXTURES, so that prefix has to end in a separator.
inline std::string FixturePath(const std::string& name) { return RSSSCRODA_FIXTURES + name; }

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
