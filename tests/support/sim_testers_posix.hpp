/*
 * Turns each mode name into packages and a behaviour for a simulator, and keeps one running
 * simulator per port name for the case. require() builds the simulators from sim_mode(),
 * received() and tester() reach them by port, and stop() destroys them all. The fixture calls
 * stop() in its TearDown, so the simulators go before its data folder does.
 */
#pragma once
// The POSIX side of support/sim_test.hpp: each simulator in-process, linked in the ports folder
// of the data folder that is current when require() is called.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/data_dir.hpp"
#include "support/files.hpp"
#include "tester_sim/test_support.hpp"

namespace tvk310_exporter::test {

// Starts from the default packages and a default-built behaviour; each mode below changes only the
// fields it names.
struct SimMode {
    tester_sim::Packages packages = tester_sim::default_packages();
    tester_sim::Behaviour behaviour;
};

// The MODES table of scripts/check-windows, row by row, as packages and behaviour.
inline SimMode sim_mode(const std::string& name) {
    using std::chrono::milliseconds;
    using Set = void (*)(SimMode&);
    // The lambdas capture nothing, so each converts to the plain function pointer Set; the table
    // is built once, at the first call.
    static const std::map<std::string, Set> modes = {
        {"plain", [](SimMode&) {}},
        {"quiet", [](SimMode& m) { m.behaviour.greet = false; }},
        {"silent", [](SimMode& m) { m.behaviour.silent = true; }},
        {"after-end",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.after_end = "def";
         }},
        {"chunks",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.chunk_size = 64;
             m.behaviour.pause = milliseconds(120);
             m.behaviour.reply_delay = milliseconds(200);
         }},
        {"long-pause",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.chunk_size = 64;
             m.behaviour.pause = milliseconds(900);
         }},
        {"invalid-utf8",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.invalid_utf8 = true;
         }},
        {"vanish-early",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.vanish_after = 5;
         }},
        {"vanish-mid",
         [](SimMode& m) {
             m.behaviour.greet = false;
             m.behaviour.vanish_after = 100;
         }},
        {"vanish-300", [](SimMode& m) { m.behaviour.vanish_after = 300; }},
        {"model-m", [](SimMode& m) { m.packages = tester_sim::default_packages("M", "S"); }},
        {"two-records",
         [](SimMode& m) {
             m.packages.identity = {tester_sim::identity_package({{"", "S2"}, {" ", "S3"}})};
         }},
        {"flood", [](SimMode& m) { m.behaviour.flood = true; }},
        {"fixtures",
         [](SimMode& m) {
             // read_file gives empty text for a file it cannot read, so a missing fixture becomes
             // an empty package rather than an error.
             const auto dir = std::filesystem::path(TVK_FIXTURES_DIR) / "download";
             m.packages.test_results = {read_file(dir / "results_1.json"),
                                        read_file(dir / "results_2.json"),
                                        read_file(dir / "results_3.json")};
             m.packages.clients = {read_file(dir / "clients.json")};
         }},
    };
    SimMode m;
    // An unknown name records a non-fatal test failure and leaves the defaults, so the case goes
    // on with the plain mode.
    auto found = modes.find(name);
    if (found == modes.end())
        ADD_FAILURE() << "no simulator mode " << name;
    else
        found->second(m);
    return m;
}

class SimTesters {
  public:
    // The ports folder is looked up at each call, so the links go into whichever data folder is
    // current then. Requiring a port again replaces its simulator and destroys the old one.
    void require(const SimPorts& wanted) {
        for (const auto& [port, mode] : wanted) {
            SimMode m = sim_mode(mode);
            testers_[port] = std::make_unique<tester_sim::SimulatedTester>(
                platform::serial_ports_dir(), port, std::move(m.packages), m.behaviour);
        }
    }

    std::string received(const std::string& port, std::size_t at_least) {
        std::string got;
        // Up to 100 reads 20 ms apart, about two seconds; the last read is returned even when it
        // is shorter than at_least.
        for (int i = 0; i < 100; ++i) {
            got = tester(port).received();
            if (got.size() >= at_least) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }

    tester_sim::SimulatedTester& tester(const std::string& port) {
        auto found = testers_.find(port);
        // A port that require() never named throws instead of failing a check.
        if (found == testers_.end()) throw std::logic_error("no simulator required on " + port);
        return *found->second;
    }

    void stop() { testers_.clear(); }

  private:
    std::map<std::string, std::unique_ptr<tester_sim::SimulatedTester>> testers_;
};

}  // namespace tvk310_exporter::test
