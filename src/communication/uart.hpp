#pragma once
// The one serial link to the tester: the port slot CONNECTION, the command exchange, the two
// downloads and the search for testers.
//
// Locks: CONNECTION's lock is held by each single open, close, query or exchange. LINK_SESSION
// spans a whole session on the line (a scan, or a download from its open through both exports),
// so that a scan and a download never close or take over each other's port: the second waits for
// the first. It is always taken before CONNECTION's, and never while holding it.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "communication/breakable_mutex.hpp"
#include "platform/serial_port.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::communication::uart {

struct Error {
    std::string message;
    bool operator==(const Error&) const = default;
};

inline constexpr std::uint32_t BAUD_RATE = 115200;
inline constexpr std::uint8_t END_BYTE = 0x04;
inline constexpr std::chrono::milliseconds EXCHANGE_READ_TIMEOUT{100};
inline constexpr std::size_t EXCHANGE_BUFFER_SIZE = 8192;
inline constexpr std::chrono::milliseconds PENDING_TIMEOUT{1000};
inline constexpr std::size_t PENDING_BUFFER_SIZE = 1024;
inline constexpr std::uint64_t SCAN_TIMEOUT_MS = 100;
inline constexpr std::uint64_t DOWNLOAD_TIMEOUT_MS = 15000;
// DOWNLOAD_TIMEOUT_MS, or what a test put in its place.
std::uint64_t download_timeout_ms();
// For tests: another download time-out, so that a case need not wait 15 s of silence; 0 restores
// DOWNLOAD_TIMEOUT_MS.
void set_download_timeout_for_testing(std::chrono::milliseconds timeout);
// The search gives up on a device that answers the identity question with more than this, or
// for longer, without an end byte (a GPS receiver talks forever).
inline constexpr std::size_t PROBE_REPLY_LIMIT = 64 * 1024;
inline constexpr std::chrono::milliseconds PROBE_TIME_LIMIT{5000};
// What a port sends by itself is dropped before it is asked, until it has been quiet this long
// (a tester streams a reply; a pause this long means it is done); PROBE_TIME_LIMIT bounds that
// wait and the identity exchange together. A port that goes on sending for PROBE_BUSY_AFTER what
// reads as a tester's reply (reply_shape.hpp) is a tester still busy with an earlier reply (the
// program ended during a download): it is not asked, and reported busy.
inline constexpr std::chrono::milliseconds PROBE_QUIET{300};
inline constexpr std::chrono::milliseconds PROBE_BUSY_AFTER{1000};
// An export reply is given up past this (far above any tester's memory; 97 minutes of line
// time), or when its first EXPORT_MARKER_WINDOW bytes, or its first EXPORT_MARKER_TIME from its
// first byte, hold no package marker (another instrument on the port, which may talk slowly):
// the exchange fails and the port is closed.
inline constexpr std::size_t EXPORT_REPLY_LIMIT = 64 * 1024 * 1024;
inline constexpr std::size_t EXPORT_MARKER_WINDOW = 64 * 1024;
inline constexpr std::chrono::milliseconds EXPORT_MARKER_TIME{15000};
inline constexpr std::string_view DEFAULT_MODEL_NAME = "TVK";

inline constexpr std::string_view TESTER_INFO_COMMAND =
    "{\"command\":{\"type\":\"testerInfo\",\"property\":\"\"}}\r\n";
inline constexpr std::string_view EXPORT_TEST_RESULT_COMMAND =
    "{\"command\":{\"type\":\"export\",\"property\":\"testResult\",\"optionalParameter\":\"\"}}"
    "\r\n";
inline constexpr std::string_view EXPORT_CLIENT_MACHINE_COMMAND =
    "{\"command\":{\"type\":\"export\",\"property\":\"clientMachine\",\"optionalParameter\":\"\"}}"
    "\r\n";

struct Connection {
    BreakableMutex mutex;
    std::optional<platform::SerialPort> port;  // guarded by `mutex`
};

// The slot of the one open port; created empty at first use, lives until the process ends.
Connection& CONNECTION();

// Held for a whole session on the line; see the top of this file.
inline std::mutex LINK_SESSION;

// Closes a held port, opens `name` at 115200 8N1 with `timeout_ms` as the read time-out, clears
// its buffers and holds it. A port whose device has gone is logged with its name and raises the
// FAILED_TO_FIND / DEVICE_NO_LONGER_PRESENT error box before the error returns. The scan opens
// without the box: a gone port there is skipped with a debug line, as a silent one is.
std::expected<void, Error> open_port(const std::string& name, std::uint64_t timeout_ms);
// One caller's session on the line: LINK_SESSION taken and the port it opened held, until the
// guard goes (the port stays open after it). A scan waits for it, so it cannot close the port
// between two exports.
class Session {
  public:
    Session(Session&&) = default;
    Session& operator=(Session&&) = default;

    // The exports below, on this session's port, except that a failed export is an error: the
    // exchange failed (the device hung up, a bound was passed), nothing came, the line fell
    // silent before the end byte, or the reply held no package. The error is the reason; it is
    // logged and the box shown as below.
    std::expected<std::vector<std::string>, Error> export_test_results() const;
    std::expected<std::vector<std::string>, Error> export_client_machines() const;

  private:
    friend std::expected<Session, Error> open_session(const std::string&, std::uint64_t);
    explicit Session(std::unique_lock<std::mutex> lock) : lock_(std::move(lock)) {}
    std::unique_lock<std::mutex> lock_;
};

// Waits for LINK_SESSION, then opens `name` as open_port does; fails as open_port fails, and
// then holds nothing.
std::expected<Session, Error> open_session(const std::string& name, std::uint64_t timeout_ms);

// Takes the held port out of the slot, flushes and clears it, and closes it.
void close_port();
// Whether the slot can be locked and holds a port.
bool is_connected();

// Writes `command` as it stands and reads the reply up to the chunk holding the end byte, or
// until the port has been silent for longer than its time-out; the reply decoded lossily. A
// read that fails for another reason than time (the device hung up) ends the exchange at once,
// as a failure.
std::expected<std::string, Error> write_and_read(std::string_view command);
// What the port sends by itself within 1 s: one chunk, empty when nothing came or on any
// failure. Leaves the port's time-out at 1 s.
std::vector<std::uint8_t> read_pending();

// The package texts of the test results / of the clients with their machines, on the held port.
// Every failure is logged with its reason ("Failed to read from the serial. " and the reason) and
// shown (FAILED_TO_FIND / DEBUGGING_STEPS) and gives an empty list; what a failed exchange read
// is written to "error.json" (error_file.hpp).
std::expected<std::vector<std::string>, Error> export_test_results();
std::expected<std::vector<std::string>, Error> export_client_machines();

// The FAILED_TO_FIND / DEBUGGING_STEPS error box, with `reason` (translated, may be empty) as
// its second line: why the exchange failed.
void show_no_answer_box(std::string_view reason);

// For tests: another bound for export replies; 0 restores EXPORT_REPLY_LIMIT.
void set_export_reply_limit_for_testing(std::size_t bytes);
// For tests: another EXPORT_MARKER_TIME, so that a case need not wait 15 s; 0 restores it.
void set_export_marker_time_for_testing(std::chrono::milliseconds time);

// For tests: what the link tells of its own steps, so that a case checks that something did not
// happen once the other side is known to have got that far, not after a quiet while. Each hook
// runs on the thread that took the step; unset, each costs one atomic load.
struct LinkHooks {
    // A session (a scan, a probe or open_session) found LINK_SESSION held and now waits for it.
    std::function<void()> session_waits;
    // The link cleared a port's buffers: `opening` is the name of the port being opened, empty
    // when it is the held port being closed.
    std::function<void(const std::string& opening)> port_cleared;
};
// Replaces the hooks; LinkHooks{} removes them.
void set_link_hooks_for_testing(LinkHooks hooks);

// What a search found: the testers, each its label ("model - serial") and its port name, and
// the ports whose tester was still sending an earlier reply when the search came to ask
// (PROBE_BUSY_AFTER), in port order.
struct ScanResult {
    std::vector<state::QzSerialInfo> testers;
    std::vector<std::string> busy = {};
    bool operator==(const ScanResult&) const = default;
};

// Tries COM1..COM256 and asks every port that talks by itself for its identity. Holds
// LINK_SESSION for the whole scan.
ScanResult scan_ports();
// The identity probe of `names`, in order; holds LINK_SESSION while it runs.
ScanResult probe_testers(std::vector<std::string> names);

}  // namespace tvk310_exporter::communication::uart
