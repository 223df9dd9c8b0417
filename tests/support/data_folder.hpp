#pragma once
// The data folder of a test: XDG_DATA_HOME pointed at a fresh temporary folder for the lifetime
// of a DataFolder, which then restores the variables it changed and removes the folder.
//
//   test::DataFolder home;                         // app_dir() and ports_dir() made
//   sim::SimulatedTester tester(home.ports_dir(), "COM3", sim::default_packages());
//
// The program fixes its data folder at first use; a binary whose tests all share it takes
// test::process_data_folder() before that use (a test suite's set-up, or a static before main).
// Make every DataFolder before starting threads that read the environment.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.hpp"

namespace tvk310_exporter::test {

struct DataFolderLayout {
    // The program's data folder and its "ports" folder made at once; with the ports folder
    // present only its links count as COM ports, so a test never touches real adapters.
    bool ports = true;
    // XDG_DATA_HOME two levels below the temporary folder ("data/share"), neither made, so that
    // making the data folder's parents is part of what runs (no ports folder then).
    bool unmade_parents = false;
    // TMPDIR pointed at the folder "tmp" of the temporary folder as well.
    bool temp_dir = false;
};

class DataFolder {
  public:
    explicit DataFolder(DataFolderLayout layout = {}) {
        data_home_ = layout.unmade_parents ? root() / "data" / "share" : root();
        keep("XDG_DATA_HOME", xdg_);
        ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
        if (layout.temp_dir) {
            std::filesystem::create_directories(root() / "tmp");
            keep("TMPDIR", tmpdir_.emplace());
            ::setenv("TMPDIR", (root() / "tmp").c_str(), 1);
        }
        if (layout.ports && !layout.unmade_parents)
            std::filesystem::create_directories(ports_dir());
    }
    ~DataFolder() {
        restore("XDG_DATA_HOME", xdg_);
        if (tmpdir_) restore("TMPDIR", *tmpdir_);
        std::error_code ec;
        // A test may have taken the write permission away to make writing fail.
        std::filesystem::permissions(app_dir(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        // The folder itself goes with `root_`.
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The temporary folder.
    const std::filesystem::path& root() const { return root_.path(); }
    // What XDG_DATA_HOME points at.
    const std::filesystem::path& data_home() const { return data_home_; }
    std::filesystem::path app_dir() const { return data_home_ / "SW-TVK-310"; }
    std::filesystem::path ports_dir() const { return app_dir() / "ports"; }

  private:
    using Saved = std::optional<std::string>;
    static void keep(const char* name, Saved& saved) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    static void restore(const char* name, const Saved& saved) {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    TempDir root_;
    std::filesystem::path data_home_;
    Saved xdg_;
    std::optional<Saved> tmpdir_;  // set when TMPDIR was changed
};

// One data folder for the whole process, made at the first call and removed when the process
// ends. Later calls get the same folder, whatever layout they ask for.
inline const DataFolder& process_data_folder(DataFolderLayout layout = {}) {
    static const DataFolder folder(layout);
    return folder;
}

}  // namespace tvk310_exporter::test
