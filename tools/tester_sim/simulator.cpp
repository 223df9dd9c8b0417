/*
 * Simulates a tester on a pseudo-terminal. The constructor opens a master and slave pair with the
 * master in packet mode, links the slave's device path into the ports folder and starts a thread
 * running State::run. That thread polls the master and an eventfd. Incoming data is split into CR
 * LF lines that are compared with three exact command texts; a match queues a reply as timed
 * pieces, and a flush-read status counts a clear and may queue the greeting. Counters read by the
 * test thread sit behind one mutex, while the piece queue belongs to the thread alone.
 */
#include "tester_sim/simulator.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tvk310_exporter::tester_sim {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// A received line, with its CR LF already cut off, must equal one of these texts byte for byte to
// get a reply; any other line is still recorded in commands.
constexpr std::string_view TESTER_INFO_LINE = R"({"command":{"type":"testerInfo","property":""}})";
constexpr std::string_view TEST_RESULT_LINE =
    R"({"command":{"type":"export","property":"testResult","optionalParameter":""}})";
constexpr std::string_view CLIENT_MACHINE_LINE =
    R"({"command":{"type":"export","property":"clientMachine","optionalParameter":""}})";

// Lines of a GPS receiver, which never sends the end byte.
std::string flood_text() {
    return "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
           "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
}

// Reads errno while building the message, so it has to be called right after the failing system
// call.
void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

struct SimulatedTester::State {
    fs::path ports_dir, link, device;
    std::string port_name;
    Packages packages;
    Behaviour behaviour;

    // A value of -1 marks a closed descriptor; disappear sets master and slave to -1 so the
    // destructor does not close them again.
    int master = -1, slave = -1, wake = -1;
    std::thread thread;

    mutable std::mutex mutex;  // guards what follows
    std::string received;
    std::vector<std::string> commands;
    std::size_t clears = 0;
    std::size_t sent = 0;
    bool vanished = false;
    bool stop = false;
    bool vanish_now = false;

    // Owned by the thread.
    struct Piece {
        std::string bytes;
        Clock::time_point due;
        bool vanish_after = false;
    };
    // Pieces go out strictly in order, and a front piece that is not yet due holds back every
    // piece behind it.
    std::deque<Piece> out;
    std::string line;
    bool flooding = false;
    Clock::time_point flood_due;  // when the next piece of a flood goes out
    std::size_t replies = 0;      // replies queued so far

    // With flood set, the list is ignored and run keeps feeding flood text. Example: 10 bytes,
    // chunk_size 4, vanish_after 6 gives pieces of 4 and 2 bytes, each due one pause after the one
    // before, and the 2-byte piece is marked to vanish.
    void queue_reply(const std::vector<std::string>& list) {
        if (behaviour.flood) {
            flooding = true;
            flood_due = Clock::now();
            return;
        }
        std::string bytes = reply_bytes(list);
        if (!behaviour.after_end.empty()) bytes += behaviour.after_end;
        if (behaviour.invalid_utf8) {
            // Into the first string value (after the first '": "'), so the JSON stays whole.
            std::size_t at = bytes.find("\": \"");
            if (at != std::string::npos) bytes.insert(at + 4, "\xFF\xE2\x82");
        }
        auto due = Clock::now() + behaviour.reply_delay;
        // Compares the count before the increment, so vanish_in_reply 0 means the first reply; the
        // count only advances while vanish_after is set.
        const bool vanishing = behaviour.vanish_after && replies++ == behaviour.vanish_in_reply;
        std::size_t limit = vanishing ? *behaviour.vanish_after : bytes.size();
        std::size_t step = behaviour.chunk_size == 0 ? bytes.size() : behaviour.chunk_size;
        for (std::size_t at = 0; at < bytes.size() && at < limit; at += step) {
            std::size_t n = std::min({step, bytes.size() - at, limit - at});
            out.push_back({bytes.substr(at, n), due, false});
            due += behaviour.pause;
        }
        if (vanishing) {
            // With vanish_after 0 no piece is made, so an empty piece carries the vanish mark; run
            // treats it as fully written.
            if (out.empty()) out.push_back({"", due, true});
            out.back().vanish_after = true;
        }
    }

    void on_command(const std::string& text) {
        // Commands are still recorded by on_data; only the reply is skipped.
        if (behaviour.silent) return;
        if (text == TESTER_INFO_LINE)
            queue_reply(packages.identity);
        else if (text == TEST_RESULT_LINE)
            queue_reply(packages.test_results);
        else if (text == CLIENT_MACHINE_LINE)
            queue_reply(packages.clients);
    }

    // The line buffer lives across reads, so a command split over several packets still matches.
    // The lock is released before on_command, which touches only thread-owned state.
    void on_data(const char* data, std::size_t n) {
        {
            std::lock_guard lock(mutex);
            received.append(data, n);
        }
        for (std::size_t i = 0; i < n; ++i) {
            line += data[i];
            // Only CR followed by LF ends a line, so a lone LF stays inside the text: "a\n\r\n"
            // yields the command "a\n".
            if (line.size() >= 2 && line.ends_with("\r\n")) {
                std::string text = line.substr(0, line.size() - 2);
                line.clear();
                {
                    std::lock_guard lock(mutex);
                    commands.push_back(text);
                }
                on_command(text);
            }
        }
    }

    // Example: with keep_sending and pieces still queued, the clear is counted and the partial
    // line dropped, but flooding goes on and no greeting is queued.
    void on_clear() {
        {
            std::lock_guard lock(mutex);
            ++clears;
        }
        const bool busy = behaviour.keep_sending && (flooding || !out.empty());
        if (!busy) flooding = false;
        line.clear();
        if (!behaviour.silent && behaviour.greet && !busy)
            out.push_back({behaviour.greeting, Clock::now(), false});
    }

    // Runs on the simulator's thread after run has left its loop, so nothing else uses the
    // descriptors it closes.
    void disappear() {
        // Give the reader the bytes already sent before the terminal goes.
        std::this_thread::sleep_for(milliseconds(30));
        ::close(master);
        ::close(slave);
        master = slave = -1;
        // The link is left dangling, as by an unplugged adapter; it must not point at the freed
        // terminal number, which the next terminal of any process may get.
        std::error_code ec;
        // Building the new link under a temporary name and renaming it over the old one replaces
        // the link in one step; if that fails, the old link stays.
        fs::path temporary = link;
        temporary += ".vanishing";
        fs::remove(temporary, ec);
        fs::create_symlink(gone_target(), temporary, ec);
        if (!ec) fs::rename(temporary, link, ec);
        std::lock_guard lock(mutex);
        vanished = true;
    }

    // A dot-prefixed name in the ports folder that this code never creates.
    fs::path gone_target() const { return ports_dir / (".vanished-" + port_name); }

    // A stop request returns without disappear; a vanish request or a piece marked to vanish
    // breaks out of the loop to disappear.
    void run() {
        char buffer[4096];
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) return;
                if (vanish_now) break;
            }
            // Keeps at most four flood pieces queued. With a pause of 100 ms, pieces fall due at
            // t, t+100 and t+200; with no pause, each is due at once.
            if (flooding && out.size() < 4) {
                const auto due = behaviour.pause.count() > 0 ? flood_due : Clock::now();
                flood_due = due + behaviour.pause;
                out.push_back({behaviour.flood_text.empty() ? flood_text() : behaviour.flood_text,
                               due, false});
            }
            // The 50 ms cap makes the loop recheck the flags and the flood queue at least that
            // often. If the front piece is due in 20 ms, poll waits 20 ms.
            int timeout = 50;
            bool want_write = false;
            if (!out.empty()) {
                auto wait = std::chrono::ceil<milliseconds>(out.front().due - Clock::now()).count();
                if (wait <= 0)
                    want_write = true;
                else
                    timeout = static_cast<int>(std::min<long long>(wait, 50));
            }
            pollfd fds[2] = {{master, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0},
                             {wake, POLLIN, 0}};
            if (::poll(fds, 2, want_write ? 50 : timeout) < 0 && errno != EINTR) return;
            // Reading drains the eventfd counter so the next poll does not wake at once, and
            // continue goes straight back to the flag check.
            if (fds[1].revents & POLLIN) {
                std::uint64_t v;
                (void)!::read(wake, &v, sizeof v);
                continue;
            }
            if (fds[0].revents & POLLIN) {
                ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    // Packet mode: a status byte first; 0 means data follows.
                    if (buffer[0] == TIOCPKT_DATA)
                        on_data(buffer + 1, static_cast<std::size_t>(n - 1));
                    else if (buffer[0] & TIOCPKT_FLUSHREAD)
                        on_clear();
                }
            }
            // A partial write erases only the written prefix; the rest stays at the front for the
            // next turn.
            if ((fds[0].revents & POLLOUT) && !out.empty() && out.front().due <= Clock::now()) {
                Piece& piece = out.front();
                ssize_t n = piece.bytes.empty()
                                ? 0
                                : ::write(master, piece.bytes.data(), piece.bytes.size());
                if (n > 0) {
                    piece.bytes.erase(0, static_cast<std::size_t>(n));
                    std::lock_guard lock(mutex);
                    sent += static_cast<std::size_t>(n);
                }
                if (piece.bytes.empty()) {
                    bool vanish = piece.vanish_after;
                    out.pop_front();
                    if (vanish) break;
                }
            }
        }
        disappear();
    }
};

SimulatedTester::SimulatedTester(fs::path ports_dir, std::string port_name, Packages packages,
                                 Behaviour behaviour)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.ports_dir = std::move(ports_dir);
    s.port_name = std::move(port_name);
    s.packages = std::move(packages);
    s.behaviour = std::move(behaviour);

    s.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s.master < 0) fail("posix_openpt");
    if (::grantpt(s.master) != 0 || ::unlockpt(s.master) != 0) fail("unlockpt");
    char name[128];
    if (::ptsname_r(s.master, name, sizeof name) != 0) fail("ptsname");
    s.device = name;
    // Our own end of the terminal stays open, so the line keeps its settings and what is sent
    // while the port is closed waits in it (to be cleared by the next opening).
    s.slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s.slave < 0) fail("open terminal");
    termios tio{};
    ::tcgetattr(s.slave, &tio);
    ::cfmakeraw(&tio);  // no echo, no line editing
    ::tcsetattr(s.slave, TCSANOW, &tio);
    int on = 1;
    if (::ioctl(s.master, TIOCPKT, &on) != 0) fail("TIOCPKT");  // to see the buffers cleared
    ::fcntl(s.master, F_SETFL, ::fcntl(s.master, F_GETFL) | O_NONBLOCK);
    s.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    fs::create_directories(s.ports_dir);
    s.link = s.ports_dir / s.port_name;
    std::error_code ec;
    // An older link of the same name is removed first; create_symlink without an error code throws
    // if it still fails.
    fs::remove(s.link, ec);
    fs::create_symlink(s.device, s.link);
    // The thread starts last, after every descriptor and the link exist. It holds a reference to
    // State, whose heap address stays fixed under unique_ptr.
    s.thread = std::thread([&s] { s.run(); });
}

// The stop flag is set and the eventfd written before the join, and the descriptors are closed
// only after it, so the thread never polls a closed descriptor.
SimulatedTester::~SimulatedTester() {
    State& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    std::uint64_t one = 1;
    (void)!::write(s.wake, &one, sizeof one);
    s.thread.join();
    std::error_code ec;
    fs::path target = fs::read_symlink(s.link, ec);
    // The link is removed only while it still points at this terminal or at its gone target, so a
    // link made since by another simulator of the same name is left alone.
    if (!ec && (target == s.device || target == s.gone_target())) fs::remove(s.link, ec);
    if (s.master >= 0) ::close(s.master);
    if (s.slave >= 0) ::close(s.slave);
    ::close(s.wake);
}

const std::string& SimulatedTester::port_name() const { return state_->port_name; }
const fs::path& SimulatedTester::device() const { return state_->device; }
const fs::path& SimulatedTester::link() const { return state_->link; }

// Returns a copy taken under the lock, so the caller never reads while the thread appends.
std::string SimulatedTester::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::vector<std::string> SimulatedTester::commands() const {
    std::lock_guard lock(state_->mutex);
    return state_->commands;
}

std::size_t SimulatedTester::clears() const {
    std::lock_guard lock(state_->mutex);
    return state_->clears;
}

std::size_t SimulatedTester::sent() const {
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}

bool SimulatedTester::vanished() const {
    std::lock_guard lock(state_->mutex);
    return state_->vanished;
}

// Blocks, checking every millisecond, until the thread has finished disappear and set vanished.
void SimulatedTester::vanish() {
    {
        std::lock_guard lock(state_->mutex);
        state_->vanish_now = true;
    }
    std::uint64_t one = 1;
    (void)!::write(state_->wake, &one, sizeof one);
    while (!vanished()) std::this_thread::sleep_for(milliseconds(1));
}

}  // namespace tvk310_exporter::tester_sim
