#pragma once
// Starting simulated testers from a test (link `tvk_tester_sim`, include
// "tester_sim/test_support.hpp"):
//
//   namespace sim = tvk310_exporter::tester_sim;
//   test::DataFolder home;                    // tests/support/data_folder.hpp
//   sim::SimulatedTester tester(home.ports_dir(), "COM3", sim::default_packages());
//   // the serial layer now opens "COM3" on the simulator's terminal:
//   uart::open_port("COM3", 1000); ... tester.received(), tester.commands()
//
// Behaviour switches (silence, chunks and pauses, bytes after the end byte, invalid UTF-8,
// flooding, vanishing mid-reply, a reply going on across a reopen) are in sim::Behaviour; own
// packages in sim::Packages (identity_package() builds identity packages). A simulator that
// vanishes leaves its link dangling, pointing at a path that never exists, so opening the name
// reports the device as gone.
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/serial_port.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::tester_sim {

// A program that writes `command` to the simulator's port and ends before it reads the answer:
// the port opened and cleared as the link opens it, the command written, and the port closed
// once the simulator has sent `sent` bytes in all, what it sent till then read. False when the port
// did not open, the write failed or the simulator fell behind.
inline bool ask_and_quit(const SimulatedTester& tester, std::string_view command,
                         std::size_t sent) {
    auto port =
        platform::SerialPort::open(tester.port_name(), 115200, std::chrono::milliseconds(100));
    if (!port) return false;
    (void)port->clear();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(command.data()), command.size());
    if (!port->write_all(bytes)) return false;
    // What comes is read, as the program reads a reply, so that the line never fills.
    std::vector<std::uint8_t> buffer(8192);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (tester.sent() < sent && std::chrono::steady_clock::now() < deadline)
        (void)port->read(buffer);
    return tester.sent() >= sent;
}

}  // namespace tvk310_exporter::tester_sim
