#pragma once
// The simulated testers of a case, named by port and mode, so that one case body runs on both
// systems: `require({{"COM3", "quiet"}, {"COM4", "silent"}})`, then `received("COM3", n)`.
//
// - POSIX: require() starts each simulator in-process on a pseudo-terminal linked as its port in
//   the ports folder of the current data folder (the fixture's test::DataFolder), and tester()
//   gives the simulator itself (clears, commands, vanish).
// - Windows (under Wine): a Windows program cannot start the simulators; scripts/check-windows
//   starts them for each case as its table says, links dosdevices/comN to each, and tells the
//   case in TVK_SIM_PORTS ("COM3=quiet,COM4=silent") and TVK_SIM_RECORD (the folder of each
//   simulator's received_<port>.bin). require() checks that the case was started with exactly the
//   simulators it names and enters their ports in the registry's SERIALCOMM list.
//
// The modes: the MODES table of scripts/check-windows (tester_sim options) and sim_mode() in
// support/sim_testers_posix.hpp (the same behaviour as a sim::Behaviour).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace tvk310_exporter::test {

using SimPorts = std::map<std::string, std::string>;  // port name -> mode

inline std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace tvk310_exporter::test

#ifdef _WIN32
#include "support/sim_testers_windows.hpp"
#else
#include "support/sim_testers_posix.hpp"
#endif

namespace tvk310_exporter::test {

class SimTest : public ::testing::Test {
  protected:
    // Before the members of a derived fixture go (its data folder on POSIX).
    void TearDown() override { testers_.stop(); }

    void require(const SimPorts& wanted) { testers_.require(wanted); }

    // Every byte the simulator on `port` received, once at least `at_least` bytes are there or
    // two seconds have passed.
    std::string received(const std::string& port, std::size_t at_least = 1) {
        return testers_.received(port, at_least);
    }

    // Once the simulator on `port` has written `bytes` in all to the line, so that they wait in
    // the port's input; under Wine, where its count is out of reach, after a while.
    void wait_sent(const std::string& port, std::size_t bytes) {
#ifdef _WIN32
        (void)port;
        (void)bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
#else
        for (int i = 0; i < 400 && tester(port).sent() < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(tester(port).sent(), bytes) << "the simulator on " << port << " fell behind";
#endif
    }

#ifndef _WIN32
    tester_sim::SimulatedTester& tester(const std::string& port) { return testers_.tester(port); }
#endif

  private:
    SimTesters testers_;
};

}  // namespace tvk310_exporter::test
