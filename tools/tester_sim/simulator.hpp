#pragma once
// A simulated tester on a pseudo-terminal, for tests and for running the program without a
// tester. It links its terminal as "COMn" in a ports folder (the program's data folder's
// "ports", where the serial layer looks for COM names), sends some data by itself each time the
// port's buffers are cleared (as on opening), and answers the three commands with pretty-printed
// packages between the banner line and the end byte 0x04. It records every byte it receives.
// It runs on a thread of its own; the destructor stops it and removes its link.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvk310_exporter::tester_sim {

// Package texts (JSON objects {"Package": ...}) of the three replies. Each is pretty-printed
// when sent; a text that is no JSON goes out as it stands.
struct Packages {
    std::vector<std::string> identity;
    std::vector<std::string> test_results;
    std::vector<std::string> clients;
};

// Two clients with machines and auto tests of several test functions, and one identity.
Packages default_packages(const std::string& model_name = "TVK-310",
                          const std::string& serial_number = "31000042");

// 300 clients and 1,000 auto tests (one machine each) made from the built-in ones; auto test "1"
// has 500 steps. Client 1 holds the machines of 701 auto tests, every other client one.
Packages large_packages();

// An identity package with one record per (model, serial) pair.
std::string identity_package(const std::vector<std::pair<std::string, std::string>>& testers);

struct Behaviour {
    bool silent = false;                       // sends nothing at all, answers nothing
    bool greet = true;                         // talks by itself when the buffers are cleared
    std::string greeting = "QZ-4410\r\n";      // what it says then
    std::chrono::milliseconds reply_delay{0};  // before the first byte of a reply
    std::size_t chunk_size = 0;                // 0: a reply in one piece
    std::chrono::milliseconds pause{0};        // between chunks, and between flood texts
    std::string after_end;                     // bytes right after the end byte, same write
    bool invalid_utf8 = false;                 // invalid UTF-8 inside the first string value
    bool flood = false;                        // answers a command with text that never ends
    std::string flood_text;                    // what it floods with (empty: the lines of a GPS)
    std::optional<std::size_t> vanish_after;   // disappears after this many bytes of a reply
    std::size_t vanish_in_reply = 0;           // ... of this reply (0: the first one it sends)
    // A reply (or a flood) under way goes on when the port is closed and opened again, with no
    // greeting for that opening: a tester whose reply the program's end cut off. Commands that
    // come meanwhile are answered after it.
    bool keep_sending = false;
};

class SimulatedTester {
  public:
    SimulatedTester(std::filesystem::path ports_dir, std::string port_name, Packages packages,
                    Behaviour behaviour = {});
    ~SimulatedTester();
    SimulatedTester(const SimulatedTester&) = delete;
    SimulatedTester& operator=(const SimulatedTester&) = delete;

    const std::string& port_name() const;
    const std::filesystem::path& device() const;  // "/dev/pts/N"
    const std::filesystem::path& link() const;    // ports_dir / port_name

    std::string received() const;               // every byte received so far
    std::vector<std::string> commands() const;  // the lines received, without CR LF
    std::size_t clears() const;                 // how often the other end cleared its buffers
    std::size_t sent() const;                   // bytes written to the line so far
    bool vanished() const;

    // Disappears now, as an unplugged adapter: the terminal goes, the link stays behind.
    void vanish();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// The bytes of a reply: "QZ-4410\r\n", each package pretty-printed (four-blank indent, CR LF
// line ends) and followed by CR LF, then the end byte.
std::string reply_bytes(const std::vector<std::string>& packages);

}  // namespace tvk310_exporter::tester_sim
