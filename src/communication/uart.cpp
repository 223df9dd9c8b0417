/*
 * Runs the serial link to a tester. It opens and closes the one port held in CONNECTION, runs
 * single command exchanges that read until the end byte, silence or the bounds, runs the two
 * exports that cut a reply into packages, and scans COM1 to COM256 for testers. Each port access
 * takes CONNECTION's breakable mutex, while a scan, a probe or an open_session holds LINK_SESSION
 * for its whole run. A failed export writes what it read to error.json and shows a box with a
 * translated reason. Limits, time-outs and test hooks live in function-local statics that the
 * testing setters replace.
 */
#include "communication/uart.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "communication/error_file.hpp"
#include "communication/packages.hpp"
#include "communication/reply_shape.hpp"
#include "communication/text.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "models/tester_info.hpp"
#include "platform/message_box.hpp"
#include "state/state.hpp"
#include "text/debug_quote.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::communication::uart {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto& logger = log::of<log::target::UART>;

// Every link error box has the FAILED_TO_FIND title; only the body varies.
void show_error_box(const std::string& text) {
    platform::show_message_box(platform::BoxKind::Error, lang::tr("FAILED_TO_FIND"), text);
}

// How an open tells of a port whose device has gone.
enum class GonePort { Tell, Skip };
// Declared here because probe calls it before its definition further down.
std::expected<void, Error> open_port(const std::string& name, std::uint64_t timeout_ms,
                                     GonePort gone);

// Views the command's chars as bytes for the port write, without copying them.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Stops an exchange with a device that never sends the end byte.
struct Bounds {
    // A reply longer than this many bytes is given up.
    std::size_t max_bytes;
    // Measured from just after the command is written and flushed.
    std::optional<milliseconds> max_duration;
    // When not 0: a reply whose first this many bytes, or whose first `marker_time` from its
    // first byte, hold no package marker is given up.
    std::size_t marker_window = 0;
    milliseconds marker_time{0};
};

std::atomic<std::size_t>& export_reply_limit() {
    static std::atomic<std::size_t> limit{EXPORT_REPLY_LIMIT};
    return limit;
}

std::atomic<milliseconds::rep>& export_marker_time() {
    static std::atomic<milliseconds::rep> time{EXPORT_MARKER_TIME.count()};
    return time;
}

std::atomic<std::uint64_t>& download_timeout() {
    static std::atomic<std::uint64_t> timeout{DOWNLOAD_TIMEOUT_MS};
    return timeout;
}

// Called under their own lock, so that a test's hook never runs after it was removed; looked up
// only once a test set them.
struct Hooks {
    // While this is false, tell returns without taking the lock.
    std::atomic<bool> set{false};
    std::mutex mutex;
    LinkHooks hooks;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

template <class Member, class... Args>
void tell(Member member, const Args&... args) {
    Hooks& h = hooks();
    // The acquire pairs with the release in set_link_hooks_for_testing, so hooks stored before set
    // became true are seen here.
    if (!h.set.load(std::memory_order_acquire)) return;
    std::lock_guard lock(h.mutex);
    if (const auto& hook = h.hooks.*member) hook(args...);
}

// LINK_SESSION, taken; a wait for it is told first.
std::unique_lock<std::mutex> take_link_session() {
    // It tries first so that session_waits fires only when another task really holds the session.
    std::unique_lock session(LINK_SESSION, std::try_to_lock);
    if (!session.owns_lock()) {
        tell(&LinkHooks::session_waits);
        session.lock();
    }
    return session;
}

// The bytes of a reply in blocks, so that a long reply is never copied while it grows.
class ReplyBuffer {
  public:
    // At least EXPORT_MARKER_WINDOW: the marker test reads the first block alone.
    static constexpr std::size_t BLOCK = 1 << 20;

    void append(std::span<const std::uint8_t> bytes) {
        const char* data = reinterpret_cast<const char*>(bytes.data());
        std::size_t left = bytes.size();
        while (left > 0) {
            // A new block starts only when the last one is full, so every block but the last holds
            // exactly BLOCK bytes. For example, appending one and a half blocks' worth to an empty
            // buffer gives one full block and one half block.
            if (blocks_.empty() || blocks_.back().size() == BLOCK) blocks_.emplace_back();
            std::string& block = blocks_.back();
            const std::size_t n = std::min(left, BLOCK - block.size());
            block.append(data, n);
            data += n;
            left -= n;
            size_ += n;
        }
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Reads only the first block, which is why BLOCK must be at least the marker window.
    std::string_view head(std::size_t n) const {
        return blocks_.empty() ? std::string_view()
                               : std::string_view(blocks_.front()).substr(0, n);
    }
    // The reply as text, each invalid UTF-8 sequence replaced; each block is released once
    // copied.
    std::string take_text() {
        std::string out;
        // A single block is moved out whole, with no copy.
        if (blocks_.size() == 1) {
            out = std::move(blocks_.front());
        } else {
            out.reserve(size_);
            for (std::string& block : blocks_) {
                out.append(block);
                // Swapping with an empty string frees each block as soon as it is copied, so at
                // most one block is held beside the growing text.
                std::string().swap(block);
            }
        }
        blocks_.clear();
        size_ = 0;
        // Valid text is returned as it is; otherwise each invalid sequence is replaced.
        if (text::is_valid_utf8(out)) return out;
        return text::decode_utf8_lossy(out);
    }

  private:
    std::vector<std::string> blocks_;
    std::size_t size_ = 0;
};
static_assert(ReplyBuffer::BLOCK >= EXPORT_MARKER_WINDOW);

struct ExchangeFailure {
    Error error;
    bool gave_up = false;      // the bounds were passed
    std::string partial = {};  // what was read before the failure
    // What the user is told: a LINK_REASON_ key, and the byte count its text holds.
    std::string_view reason = "LINK_REASON_NOT_SENT";
    std::size_t bytes = 0;
};

// A reply as it came: `ended` when the end byte came, false when the line fell silent first.
struct Reply {
    std::string text;
    bool ended = false;
    // The port's own time-out, which served as this exchange's silence limit; the no-answer and
    // silent messages report it.
    milliseconds silence_limit{0};
};

std::expected<Reply, ExchangeFailure> run_exchange(std::string_view command,
                                                   std::optional<Bounds> bounds) {
    const auto& log = logger();
    log->trace("Writing to serial...");
    // An empty guard means an earlier exception broke the mutex, and the exchange does not touch
    // the port.
    auto guard = CONNECTION().mutex.lock();
    if (!guard) return std::unexpected(ExchangeFailure{{"Failed to lock serial mutex!"}});
    log->trace("Connected");
    auto& slot = CONNECTION().port;
    if (!slot) return std::unexpected(ExchangeFailure{{"No serial currently open!"}});
    log->trace("Port exists");
    platform::SerialPort& port = *slot;

    if (auto w = port.write_all(bytes_of(command)); !w)
        return std::unexpected(ExchangeFailure{{w.error().message}});
    log->trace("Data written");
    if (auto f = port.flush(); !f) return std::unexpected(ExchangeFailure{{f.error().message}});
    log->trace("Data flushed");

    // The port's configured time-out becomes the silence limit. Each single read waits only
    // EXCHANGE_READ_TIMEOUT, so the bounds and the marker test are checked between reads, and the
    // port's time-out is put back after the loop.
    const milliseconds silence_limit = port.timeout();
    (void)port.set_timeout(EXCHANGE_READ_TIMEOUT);
    const auto start = Clock::now();
    auto last_data = start;
    std::optional<Clock::time_point> first_data;
    std::vector<std::uint8_t> buffer(EXCHANGE_BUFFER_SIZE, 0);
    ReplyBuffer reply;
    bool gave_up = false;
    bool ended = false;
    // Without bounds or a marker window there is nothing to check, so the marker test counts as
    // done.
    bool marker_checked = !bounds || bounds->marker_window == 0;
    bool hung_up = false;  // a read failed for another reason than time: the device is gone

    // A tester's reply starts with a package; another instrument's never has one.
    auto check_marker = [&](Clock::time_point now) {
        // Decided once only, and only after data has come.
        if (marker_checked || !first_data) return;
        const bool full = reply.size() >= bounds->marker_window;
        // Nothing is decided until marker_window bytes have come or marker_time has passed since
        // the first byte.
        if (!full && now - *first_data <= bounds->marker_time) return;
        marker_checked = true;
        // Only the first marker_window bytes are searched, with line breaks and indentation
        // ignored.
        if (!holds_package_marker(reply.head(bounds->marker_window))) gave_up = true;
    };

    log->trace("Reading from the port...");
    for (;;) {
        auto got = port.read(buffer);
        if (got) {  // never empty: the port layer makes silence a failure
            const std::size_t n = *got;
            log->trace("num: {}", n);
            const std::span<const std::uint8_t> chunk(buffer.data(), n);
            reply.append(chunk);
            last_data = Clock::now();
            if (!first_data) first_data = last_data;
            // An end byte anywhere in the chunk ends the read; bytes after it in the same chunk
            // stay in the reply.
            if (std::find(chunk.begin(), chunk.end(), END_BYTE) != chunk.end()) {
                log->trace("EOT reached!");
                ended = true;
                break;
            }
            check_marker(last_data);
            // The byte limit is passed once the total exceeds max_bytes; the duration counts from
            // the start, not from the first byte.
            if (bounds && (reply.size() > bounds->max_bytes ||
                           (bounds->max_duration && last_data - start > *bounds->max_duration)))
                gave_up = true;
            if (gave_up) break;
            continue;
        }
        log->trace("Failed reading \"{}\", returning!", got.error().message);
        // A device that has gone answers no more: waiting out the silence limit only holds the
        // line.
        if (!got.error().timed_out) {
            hung_up = true;
            break;
        }
        const auto now = Clock::now();
        check_marker(now);
        if (gave_up) break;
        // Silence counts from the last data, or from the start when nothing has come, so a steady
        // trickle keeps the exchange open until its bounds end it.
        if (now - last_data > silence_limit) break;
        if (bounds && bounds->max_duration && now - start > *bounds->max_duration) {
            gave_up = true;
            break;
        }
    }
    (void)port.set_timeout(silence_limit);
    const std::size_t size = reply.size();
    // Both failures carry the text read so far, for error.json, and its size, for the reason text.
    if (gave_up)
        return std::unexpected(ExchangeFailure{
            {fmt::format("Gave up after {} bytes in {} ms without an end byte", size,
                         std::chrono::duration_cast<milliseconds>(Clock::now() - start).count())},
            true,
            reply.take_text(),
            "LINK_REASON_GAVE_UP",
            size});
    // A reply cut off by a device that went away is not the whole reply.
    if (hung_up)
        return std::unexpected(ExchangeFailure{
            {fmt::format("The device hung up after {} bytes, before the end of its reply", size)},
            false,
            reply.take_text(),
            "LINK_REASON_HUNG_UP",
            size});
    // Reached on the end byte or on silence; ended tells which, and an empty text means nothing
    // came at all.
    Reply whole{reply.take_text(), ended, silence_limit};
    log->trace("Reading from the port finished!");
    return whole;
}

std::expected<std::vector<std::string>, Error> export_packages(std::string_view command,
                                                               std::string_view success_line) {
    const auto& log = logger();
    // Exports get the byte limit and the marker test but no overall duration.
    auto reply = run_exchange(
        command, Bounds{export_reply_limit().load(), std::nullopt, EXPORT_MARKER_WINDOW,
                        milliseconds(export_marker_time().load())});
    std::expected<std::vector<std::string>, Error> result;
    std::string reason;
    if (!reply) {
        ExchangeFailure& failure = reply.error();
        // The byte count is filled into the text of the reason key.
        reason = lang::tr_filled(failure.reason, std::to_string(failure.bytes));
        if (!failure.partial.empty())
            if (auto written = write_error_file(failure.partial); !written)
                log->error("{}", written.error());
        // What the device goes on sending must not reach the next exchange; the download's
        // session ends without this port.
        if (failure.gave_up) close_port();
        result = std::unexpected(std::move(failure.error));
    } else {
        log->trace("{}", success_line);
        // An empty text here means the silence limit passed before any byte came.
        if (reply->text.empty()) {
            log->trace("Didn't get a response.");
            reason = lang::tr_filled("LINK_REASON_NO_ANSWER",
                                     fmt::format("{:g}", reply->silence_limit.count() / 1000.0));
            result = std::unexpected(
                Error{fmt::format("Nothing came within {} ms", reply->silence_limit.count())});
        } else if (!reply->ended) {
            // Silence in the middle of a reply: what came is not the whole reply.
            write_error_file(reply->text);
            reason = lang::tr_filled("LINK_REASON_SILENT", std::to_string(reply->text.size()));
            result = std::unexpected(Error{fmt::format(
                "Silent for more than {} ms after {} bytes, before the end of its reply",
                reply->silence_limit.count(), reply->text.size())});
        } else {
            log->trace("Got a response.");
            remove_banner_lines(reply->text);
            log->trace("Parsing packages from the retrieved data...");
            // The reply's memory moves into take_packages, so a long reply is not held twice.
            result = take_packages(std::move(reply->text));
            if (result->empty()) {
                result = std::unexpected(Error{"The reply held no package"});
                reason = lang::tr("LINK_REASON_UNREADABLE");
            }
        }
    }
    // Every failure branch sets a reason, which the box shows under the debugging steps.
    if (!result) {
        log->error("Failed to read from the serial. {}", result.error().message);
        show_no_answer_box(reason);
    }
    return result;
}

std::expected<std::vector<std::string>, Error> session_export_test_results() {
    // The second argument is only the trace line logged when an answer comes.
    return export_packages(EXPORT_TEST_RESULT_COMMAND, "Wrote to serial and got a response...");
}

std::expected<std::vector<std::string>, Error> session_export_client_machines() {
    return export_packages(EXPORT_CLIENT_MACHINE_COMMAND, "Wrote to serial...");
}

// Renders the entries as [(name, path), ...] for the debug log.
std::string debug_entries(const std::vector<state::QzSerialInfo>& entries) {
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (const auto& entry : entries)
        items.push_back(fmt::format("({}, {})", text::debug_quoted(entry.name),
                                    text::debug_quoted(entry.path)));
    return fmt::format("[{}]", fmt::join(items, ", "));
}

// Gives Err(message) or Ok([SerialPortInfo {...}, ...]) for the trace log.
std::string debug_port_list(
    const std::expected<std::vector<platform::SerialPortInfo>, platform::SerialError>& ports) {
    if (!ports) return fmt::format("Err({})", text::debug_quoted(ports.error().message));
    std::vector<std::string> items;
    for (const auto& p : *ports)
        items.push_back(fmt::format("SerialPortInfo {{ port_name: {}, device: {} }}",
                                    text::debug_quoted(p.name), text::debug_quoted(p.device)));
    return fmt::format("Ok([{}])", fmt::join(items, ", "));
}

// What a port that talked by itself did next.
enum class Talk {
    Quiet,  // fell quiet: it may be asked
    Busy,   // went on sending a tester's reply (ReplyShape): an earlier one, not yet done
    Flood,  // went on sending until the deadline, and not a tester's reply
};

struct Drained {
    Talk talk = Talk::Quiet;
    std::size_t bytes = 0;
    // The time spent draining, reported in the flood message.
    milliseconds took{0};
};

// Reads and drops what the held port goes on sending after `seen` (what read_pending gave):
// bytes that came before the question are no part of its answer (an old reply's tail, a late
// answer to an earlier search). The port's time-out is left as it was found.
Drained drain_before_asking(std::span<const std::uint8_t> seen, Clock::time_point deadline) {
    Drained drained;
    // With a broken mutex or no open port, the default Quiet result comes back, and the exchange
    // that follows fails on its own.
    auto guard = CONNECTION().mutex.lock();
    if (!guard) return drained;
    auto& slot = CONNECTION().port;
    if (!slot) return drained;
    platform::SerialPort& port = *slot;
    const milliseconds limit = port.timeout();
    (void)port.set_timeout(PROBE_QUIET);
    ReplyShape shape;
    // The bytes read_pending already took are fed first, so the shape is judged over everything
    // the port sent before it was asked.
    shape.feed({reinterpret_cast<const char*>(seen.data()), seen.size()});
    std::vector<std::uint8_t> buffer(EXCHANGE_BUFFER_SIZE, 0);
    const auto start = Clock::now();
    for (;;) {
        // A failure is quiet for PROBE_QUIET, or a device gone, which the exchange then finds.
        auto got = port.read(buffer);
        if (!got) break;
        const auto now = Clock::now();
        drained.bytes += *got;
        shape.feed({reinterpret_cast<const char*>(buffer.data()), *got});
        // Busy is reported only after PROBE_BUSY_AFTER. A short burst that looks like a reply and
        // then falls quiet still lets the port be asked.
        if (shape.looks_like_reply() && now - start >= PROBE_BUSY_AFTER) {
            drained.talk = Talk::Busy;
            break;
        }
        // The port is still talking at the deadline: a reply shape makes it Busy, anything else
        // Flood.
        if (now >= deadline) {
            drained.talk = shape.looks_like_reply() ? Talk::Busy : Talk::Flood;
            break;
        }
    }
    drained.took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    (void)port.set_timeout(limit);
    return drained;
}

// Called with LINK_SESSION held.
ScanResult probe(std::vector<std::string> names) {
    const auto& log = logger();
    ScanResult result;
    std::vector<state::QzSerialInfo>& entries = result.testers;
    close_port();
    for (const std::string& name : names) {
        log->debug("Testing port {}", name);
        if (!open_port(name, SCAN_TIMEOUT_MS, GonePort::Skip)) {
            log->debug("Unable to open {}", name);
            continue;
        }
        log->debug("Opened port {}", name);
        const std::vector<std::uint8_t> pending = read_pending();
        log->debug("Read from port {}", name);
        if (pending.empty()) {
            log->debug("Port {} did not send any data", name);
            continue;
        }
        // One deadline covers both the drain and the identity exchange of this port.
        const auto deadline = Clock::now() + PROBE_TIME_LIMIT;
        const Drained drained = drain_before_asking(pending, deadline);
        if (drained.talk == Talk::Busy) {
            log->debug("Port {} is still sending an earlier reply, reported busy", name);
            result.busy.push_back(name);
            close_port();
            continue;
        }
        if (drained.talk == Talk::Flood) {
            log->debug(
                "Port {} keeps sending without an end byte, skipped: {} bytes in {} ms "
                "before it was asked",
                name, drained.bytes, drained.took.count());
            close_port();
            continue;
        }
        // At least 1 ms, so a drain that used up the whole limit still leaves a positive duration;
        // the ceiling keeps a fraction of a millisecond from rounding down to 0.
        const auto left =
            std::max(milliseconds(1), std::chrono::ceil<milliseconds>(deadline - Clock::now()));
        // There is no marker window here; only the byte limit and the remaining time bound the
        // identity reply.
        auto reply = run_exchange(TESTER_INFO_COMMAND, Bounds{PROBE_REPLY_LIMIT, left});
        if (!reply && reply.error().gave_up) {
            log->debug("Port {} keeps sending without an end byte, skipped: {}", name,
                       reply.error().error.message);
        } else if (!reply) {
            log->debug("Failed to read the response!");
        } else {
            log->debug("Received response from port {}", name);
            std::vector<std::string> packages = split_packages(reply->text);
            if (packages.empty())
                log->debug("The response contained no packages: {}",
                           text::debug_quoted(reply->text));
            else
                log->debug("The response contained {} packages!", packages.size());
            for (const std::string& text : packages) {
                auto holder = models::tester_info::read_package(text);
                if (!holder) {
                    log->error("{}", text::debug_quoted(text));
                    log::print_err("[communication/uart] identity package of {}: {}", name,
                                   holder.error().to_string());
                    continue;
                }
                auto& records = holder->package.package;
                if (records.empty()) {
                    log->error("There was no tester info returned");
                    continue;
                }
                log->debug("Received tester info from port {}", name);
                for (auto& record : records) {
                    auto& info = record.tester_info;
                    log::print_err("[communication/uart] tester info of {} = {}", name,
                                   models::tester_info::debug_text(info));
                    if (info.model_name.empty()) {
                        // An entry reads the model name, " - " and the serial number, so a record
                        // without a model name is listed under DEFAULT_MODEL_NAME.
                        info.model_name = DEFAULT_MODEL_NAME;
                        log::print_err("[communication/uart] tester info of {} = {}", name,
                                       models::tester_info::debug_text(info));
                    }
                    log->debug("Adding port {} to the dropdown", name);
                    entries.push_back({info.model_name + " - " + info.serial_number, name});
                }
            }
        }
        // The port is closed after its exchange, whatever came of it.
        close_port();
    }
    log->debug("Added {} ports to the dropdown: {}", entries.size(), debug_entries(entries));
    return result;
}

}  // namespace

// The reason follows the debugging steps on a line of its own; an empty reason adds nothing.
void show_no_answer_box(std::string_view reason) {
    std::string text = lang::tr("DEBUGGING_STEPS");
    if (!reason.empty()) text.append("\n").append(reason);
    show_error_box(text);
}

// One connection for the whole program, made on first use.
Connection& CONNECTION() {
    static Connection connection;
    return connection;
}

namespace {

std::expected<void, Error> open_port(const std::string& name, std::uint64_t timeout_ms,
                                     GonePort gone) {
    // Only one port is held at a time: a port already open is closed first.
    if (is_connected()) close_port();
    const auto timeout = milliseconds(
        static_cast<milliseconds::rep>(std::min<std::uint64_t>(timeout_ms, 1ULL << 40)));
    auto opened = platform::SerialPort::open(name, BAUD_RATE, timeout);
    if (!opened) {
        // Only an open that fails because the device file is gone gets this handling; other
        // failures are returned without a box.
        if (opened.error().message.find("No such file or directory") != std::string::npos) {
            if (gone == GonePort::Skip) {
                // A name left behind by a device the user never chose: nothing to tell.
                logger()->debug("Port {} is gone, skipped: {}", name, opened.error().message);
            } else {
                logger()->error("The device of port {} is gone: {}", name, opened.error().message);
                show_error_box(lang::tr("DEVICE_NO_LONGER_PRESENT"));
            }
        }
        return std::unexpected(Error{opened.error().message});
    }
    (void)opened->flush();
    (void)opened->clear();
    tell(&LinkHooks::port_cleared, name);
    auto guard = CONNECTION().mutex.lock();
    if (!guard) return std::unexpected(Error{"Failed to lock the connection mutex!"});
    auto& slot = CONNECTION().port;
    slot.reset();  // a port another task opened meanwhile is closed first
    slot.emplace(std::move(*opened));
    return {};
}

}  // namespace

std::expected<void, Error> open_port(const std::string& name, std::uint64_t timeout_ms) {
    return open_port(name, timeout_ms, GonePort::Tell);
}

void close_port() {
    auto guard = CONNECTION().mutex.lock();
    if (!guard) return;
    auto& slot = CONNECTION().port;
    if (!slot) return;
    // The port is moved out first, so the slot is already empty when the port is flushed and
    // cleared; the moved-out port ends with this function.
    platform::SerialPort port = std::move(*slot);
    slot.reset();
    (void)port.flush();
    (void)port.clear();
    // An empty name tells tests that no port is held any more.
    tell(&LinkHooks::port_cleared, std::string());
}

bool is_connected() {
    auto guard = CONNECTION().mutex.lock();
    // A broken mutex reads as not connected.
    return guard && CONNECTION().port.has_value();
}

// No bounds apply: only the end byte, silence or a device failure ends it, and a failure brings no
// box and no error file.
std::expected<std::string, Error> write_and_read(std::string_view command) {
    auto reply = run_exchange(command, std::nullopt);
    if (!reply) return std::unexpected(reply.error().error);
    return std::move(reply->text);
}

// Passing 0 to this setter or the next two restores the default.
void set_export_reply_limit_for_testing(std::size_t bytes) {
    export_reply_limit().store(bytes == 0 ? EXPORT_REPLY_LIMIT : bytes);
}

void set_export_marker_time_for_testing(milliseconds time) {
    export_marker_time().store(time.count() == 0 ? EXPORT_MARKER_TIME.count() : time.count());
}

std::uint64_t download_timeout_ms() { return download_timeout().load(); }

void set_download_timeout_for_testing(milliseconds timeout) {
    download_timeout().store(timeout.count() == 0 ? DOWNLOAD_TIMEOUT_MS
                                                  : static_cast<std::uint64_t>(timeout.count()));
}

// Hooks are replaced under the lock, so a hook that is already running finishes before its removal
// returns. set stays true only while a hook is present.
void set_link_hooks_for_testing(LinkHooks replacement) {
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    const bool any = replacement.session_waits || replacement.port_cleared;
    h.hooks = std::move(replacement);
    h.set.store(any, std::memory_order_release);
}

// Waits at most PENDING_TIMEOUT per read and returns only the first non-empty read, at most
// PENDING_BUFFER_SIZE bytes. A failed read or a time-out gives an empty result.
std::vector<std::uint8_t> read_pending() {
    const auto& log = logger();
    std::vector<std::uint8_t> result;
    log->trace("Reading from serial...");
    auto guard = CONNECTION().mutex.lock();
    if (!guard) return result;
    log->trace("Connected");
    auto& slot = CONNECTION().port;
    if (!slot) return result;
    (void)slot->set_timeout(PENDING_TIMEOUT);
    std::vector<std::uint8_t> buffer(PENDING_BUFFER_SIZE, 0);
    for (;;) {
        auto got = slot->read(buffer);
        if (!got) return result;
        // A zero-byte read is tried again rather than taken as silence.
        if (*got == 0) continue;
        log->trace("num: {}", *got);
        result.assign(buffer.begin(), buffer.begin() + static_cast<long>(*got));
        log->trace("data: {}", debug_bytes(result));
        return result;
    }
}

// A failed export gives an empty list here; export_packages has already logged it and shown its
// box.
std::expected<std::vector<std::string>, Error> export_test_results() {
    return session_export_test_results().value_or(std::vector<std::string>{});
}

std::expected<std::vector<std::string>, Error> export_client_machines() {
    return session_export_client_machines().value_or(std::vector<std::string>{});
}

// The whole scan holds LINK_SESSION, so no other session's exchange runs between its opens.
ScanResult scan_ports() {
    auto session = take_link_session();
    const auto& log = logger();
    // The port listing is built only when trace logging is on.
    if (log->should_log(spdlog::level::trace))
        log->trace("{}", debug_port_list(platform::list_serial_ports()));
    std::vector<std::string> names;
    // Each name from COM1 to COM256 is tried by opening it; the names that open go to probe, which
    // opens each one again to ask it.
    for (int n = 1; n <= 256; ++n) {
        std::string name = fmt::format("COM{}", n);
        log->trace("Trying to open port {}", name);
        if (open_port(name, SCAN_TIMEOUT_MS, GonePort::Skip)) names.push_back(std::move(name));
    }
    return probe(std::move(names));
}

// The session lock is taken before the port opens and is handed to the Session; a failed open
// releases it as the lock goes out of scope.
std::expected<Session, Error> open_session(const std::string& name, std::uint64_t timeout_ms) {
    auto session = take_link_session();
    if (auto opened = open_port(name, timeout_ms); !opened) return std::unexpected(opened.error());
    return Session(std::move(session));
}

// Unlike the free export functions, an error comes back here as an error.
std::expected<std::vector<std::string>, Error> Session::export_test_results() const {
    return session_export_test_results();
}

std::expected<std::vector<std::string>, Error> Session::export_client_machines() const {
    return session_export_client_machines();
}

// Like scan_ports without the sweep over COM names: the given names are probed under the session
// lock.
ScanResult probe_testers(std::vector<std::string> names) {
    auto session = take_link_session();
    return probe(std::move(names));
}

}  // namespace tvk310_exporter::communication::uart
