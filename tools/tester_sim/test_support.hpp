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
// flooding, vanishing mid-reply) are in sim::Behaviour; own packages in sim::Packages
// (identity_package() builds identity packages). A simulator that vanishes leaves its link
// dangling, pointing at a path that never exists, so opening the name reports the device as gone.
#include "tester_sim/simulator.hpp"
