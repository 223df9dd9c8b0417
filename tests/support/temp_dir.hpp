/*
 * Creates a unique folder under the system temporary directory when constructed and removes it
 * recursively when destroyed; copies are deleted so one object owns each folder.
 */
#pragma once
// A fresh temporary folder, removed with everything in it when the object goes.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace tvk310_exporter::test {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvk_test.XXXXXX").string();
        // mkdtemp rewrites the trailing X characters in place, so pattern then names the folder it
        // made.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace tvk310_exporter::test
