/*
 * Base fixture for the Windows link tests: SetUp pins the box texts and TearDown closes the serial
 * port before SimCase tears down, so no case inherits an open connection. Helpers read the
 * captured log of the link target at one level each, and held_timeout reads the open port's
 * time-out under the connection lock. packages and identity_reply give each test the replies the
 * default simulated tester sends.
 */
#pragma once
// The tester link's Windows tests: simulated testers from the script, fixed translations of the
// box texts, recorded boxes and log, a clean slot.
#include "communication/packages.hpp"
#include "communication/uart.hpp"
#include "sim_case.hpp"
#include "support/capture_sink.hpp"
#include "support/translations.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::test {

namespace uart = communication::uart;
namespace sim = tester_sim;

// The logger target that trace, debug and errors filter on.
inline const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class WinLinkTest : public SimCase {
  protected:
    void SetUp() override { pin_link_box_texts(); }
    void TearDown() override {
        uart::close_port();
        SimCase::TearDown();
    }

    std::vector<std::string> trace() { return log->messages(LINK_TARGET, spdlog::level::trace); }
    std::vector<std::string> debug() { return log->messages(LINK_TARGET, spdlog::level::debug); }
    std::vector<std::string> errors() { return log->messages(LINK_TARGET, spdlog::level::err); }

    static std::chrono::milliseconds held_timeout() {
        // Holds the lock while reading, so the port cannot be replaced mid-read; a port must be
        // open, since it is dereferenced.
        auto guard = uart::CONNECTION().mutex.lock();
        return uart::CONNECTION().port->timeout();
    }

    const sim::Packages packages = sim::default_packages();
    // Declared after packages, so it is built from packages already filled.
    const std::string identity_reply = sim::reply_bytes(packages.identity);
    BoxRecorder recorder;
    ScopedCapture log;
};

}  // namespace tvk310_exporter::test
