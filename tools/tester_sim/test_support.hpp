#pragma once
// Starting simulated testers from a test (link `tvk_tester_sim`, include
// "tester_sim/test_support.hpp"):
//
//   namespace sim = tvk310_exporter::tester_sim;
//   sim::DataHome home;                       // XDG_DATA_HOME -> a fresh temporary folder
//   sim::SimulatedTester tester(home.ports_dir(), "COM3", sim::default_packages());
//   // the serial layer now opens "COM3" on the simulator's terminal:
//   uart::open_port("COM3", 1000); ... tester.received(), tester.commands()
//
// Behaviour switches (silence, chunks and pauses, bytes after the end byte, invalid UTF-8,
// flooding, vanishing mid-reply) are in sim::Behaviour; own packages in sim::Packages
// (identity_package() builds identity packages). Create every DataHome before starting threads
// that read the environment. A simulator that vanishes leaves its link dangling, pointing at a
// path that never exists, so opening the name reports the device as gone.
// With the ports folder present, only its links count as COM ports, so a test never touches
// real adapters.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "platform/data_dir.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::tester_sim {

// Points XDG_DATA_HOME at a new temporary folder for its lifetime, with the program's data
// folder and its empty "ports" folder in it; restores the variable and removes the folder.
class DataHome {
public:
    DataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("tvk-sim-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(root_);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        std::filesystem::create_directories(ports_dir());
    }
    ~DataHome() {
        if (previous_) ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path app_dir() const { return root_ / "SW-TVK-310"; }
    std::filesystem::path ports_dir() const { return app_dir() / "ports"; }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

}  // namespace tvk310_exporter::tester_sim
