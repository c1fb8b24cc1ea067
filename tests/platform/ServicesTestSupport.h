#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace stage::test {

// A fresh directory under the system temporary folder, removed when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-platform-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        mPath = made != nullptr ? std::string(made) : std::string();
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

} // namespace stage::test
