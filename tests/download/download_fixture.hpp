#pragma once
// The download against simulated testers: one data folder for the process, fixed translations of
// the box texts, a recorder of the boxes, and the fixture packages.
#include <mutex>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "state/state.hpp"
#include "support/data_folder.hpp"
#include "support/files.hpp"
#include "support/translations.hpp"
#include "tester_sim/test_support.hpp"
#include "download/download.hpp"

namespace tvk310_exporter {
namespace {

namespace sim = tester_sim;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::read_file;

using test::write_file;

[[maybe_unused]] std::string fixture(const std::string& name) {
    return read_file(fs::path(TVK_FIXTURES_DIR) / "download" / name);
}

const std::string TEST_RESULT_LINE =
    R"({"command":{"type":"export","property":"testResult","optionalParameter":""}})";
const std::string CLIENT_MACHINE_LINE =
    R"({"command":{"type":"export","property":"clientMachine","optionalParameter":""}})";

class Download : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // One data folder for the whole process: the program's data folder is fixed at first use.
        const auto& home = test::process_data_folder();
        home_ = &home;
        ASSERT_EQ(state::APP_DATA_DIR(), home.app_dir());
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
        communication::uart::close_port();
        platform::set_message_box_handler(std::move(previous_));
    }

    static fs::path dir() { return home_->app_dir(); }
    static fs::path ports() { return home_->ports_dir(); }

    std::vector<std::string> boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

    static sim::Packages fixture_packages() {
        sim::Packages p;
        p.test_results = {fixture("results_1.json"), fixture("results_2.json"),
                          fixture("results_3.json")};
        p.clients = {fixture("clients.json")};
        return p;
    }

    inline static const test::DataFolder* home_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> boxes_;
    platform::BoxHandler previous_;
};

}  // namespace
}  // namespace tvk310_exporter
