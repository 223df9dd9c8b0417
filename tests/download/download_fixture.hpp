#pragma once
// The download against simulated testers, on both systems: one data folder for the process (on
// POSIX a temporary one, under Wine the Local AppData folder), the simulated testers of the case
// (support/sim_test.hpp), fixed translations of the box texts, a recorder of the boxes, and the
// fixture packages.
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "communication/uart.hpp"
#include "download/download.hpp"
#include "lang/lookup.hpp"
#include "platform/data_dir.hpp"
#include "platform/message_box.hpp"
#include "state/state.hpp"
#include "support/files.hpp"
#include "support/sim_test.hpp"
#include "support/translations.hpp"
#include "tester_sim/simulator.hpp"
#ifndef _WIN32
#include "support/data_folder.hpp"
#endif

namespace tvk310_exporter {

namespace sim = tester_sim;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::read_file;
using test::write_file;

inline std::string fixture(const std::string& name) {
    return read_file(fs::path(TVK_FIXTURES_DIR) / "download" / name);
}

inline const std::string TEST_RESULT_LINE =
    R"({"command":{"type":"export","property":"testResult","optionalParameter":""}})";
inline const std::string CLIENT_MACHINE_LINE =
    R"({"command":{"type":"export","property":"clientMachine","optionalParameter":""}})";
// What the tester receives from a whole download.
inline const std::string BOTH_EXPORT_LINES =
    TEST_RESULT_LINE + "\r\n" + CLIENT_MACHINE_LINE + "\r\n";

class Download : public test::SimTest {
  protected:
    static void SetUpTestSuite() {
#ifndef _WIN32
        // One data folder for the whole process: the program's data folder is fixed at first use.
        test::process_data_folder();
#endif
        ASSERT_EQ(state::APP_DATA_DIR(), platform::app_data_dir());
    }

    void SetUp() override {
        test::pin_link_box_texts();
        previous_ = platform::set_message_box_handler(
            [this](platform::BoxKind kind, const std::string& title, const std::string& text) {
                std::lock_guard lock(mutex_);
                boxes_.push_back(fmt::format("{}|{}|{}",
                                             kind == platform::BoxKind::Error ? "error" : "warning",
                                             title, text));
            });
        for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
            fs::remove_all(dir() / name);
    }

    void TearDown() override {
        communication::uart::set_download_timeout_for_testing(0ms);
        communication::uart::close_port();
        platform::set_message_box_handler(std::move(previous_));
        SimTest::TearDown();
    }

    static fs::path dir() { return state::APP_DATA_DIR(); }
#ifndef _WIN32
    static fs::path ports() { return test::process_data_folder().ports_dir(); }
#endif

    std::vector<std::string> boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

#ifndef _WIN32
    // The packages of the simulator mode "fixtures", for a simulator a case arranges itself.
    static sim::Packages fixture_packages() { return test::sim_mode("fixtures").packages; }
#endif

    std::mutex mutex_;
    std::vector<std::string> boxes_;
    platform::BoxHandler previous_;
};

}  // namespace tvk310_exporter
