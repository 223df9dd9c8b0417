#pragma once
// Points XDG_DATA_HOME (and TMPDIR) at a fresh folder before any test of the binary runs, so that
// the data folder, created once per process, lives there.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace tvk310_exporter::test {

// Removes the folder when the process ends.
struct RemovedAtExit {
    std::filesystem::path dir;
    ~RemovedAtExit() {
        std::error_code ec;
        std::filesystem::permissions(dir / "data" / "share" / "SW-TVK-310",
                                     std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
};

inline const std::filesystem::path& test_home() {
    static const RemovedAtExit home{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvk_state.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::filesystem::path dir(pattern);
        std::filesystem::create_directories(dir / "tmp");
        // A parent that does not exist yet, so that its creation is part of what is tested.
        ::setenv("XDG_DATA_HOME", (dir / "data" / "share").c_str(), 1);
        ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
        return dir;
    }()};
    return home.dir;
}

// Runs before main.
inline const bool test_home_ready = (test_home(), true);

}  // namespace tvk310_exporter::test
