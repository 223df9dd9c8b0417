/*
 * Implements the serial port on POSIX with a non-blocking descriptor, and leaves all waiting to
 * poll. open maps a COMn name to a device, then sets raw 8N1 at one of the listed baud rates. The
 * device is a link in serial_ports_dir() when that folder exists, and otherwise the n-th USB or
 * ACM adapter. read and write_all each fix one deadline from the port's time-out and poll only for
 * what is left of it, so retries inside a call do not extend its wait. list_serial_ports draws
 * names from the same two sources as device_of, so a listed name opens the device shown beside it.
 */
#include "platform/serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/com_name.hpp"
#include "platform/data_dir.hpp"

namespace tvk310_exporter::platform {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Holds the descriptor (-1 until opened) and the time-out that read and write_all turn into a
// deadline. The destructor closes the descriptor, so an open that fails after ::open and returns
// early still releases it.
struct SerialPort::Impl {
    int fd = -1;
    milliseconds timeout{0};
    ~Impl() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Carries the system text for an errno value with timed_out false, so callers can tell a real
// failure from silence.
SerialError errno_error(int code) { return SerialError{std::strerror(code), false}; }

// The one failure with timed_out set, returned when poll reports that the deadline has passed.
SerialError timed_out() { return SerialError{"Operation timed out", true}; }

// /dev/ttyUSB* by number, then /dev/ttyACM* by number.
std::vector<fs::path> usb_and_acm_devices() {
    std::vector<fs::path> result;
    for (std::string_view prefix : {"ttyUSB", "ttyACM"}) {
        std::vector<std::pair<long, fs::path>> found;
        std::error_code ec;
        // A directory error ends the scan quietly and keeps what was found so far; an unreadable
        // /dev yields no devices.
        for (fs::directory_iterator it("/dev", ec), end; !ec && it != end; it.increment(ec)) {
            std::string file = it->path().filename().string();
            if (!file.starts_with(prefix)) continue;
            std::string_view rest = std::string_view(file).substr(prefix.size());
            long n = 0;
            auto [p, err] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
            // Only names whose whole suffix is a number count: ttyUSB0 and ttyUSB12 do, while
            // ttyUSB and ttyUSB1a do not.
            if (err == std::errc() && p == rest.data() + rest.size() && !rest.empty())
                found.emplace_back(n, it->path());
        }
        // Pairs sort by number first, so ttyUSB2 comes before ttyUSB10, which a sort by name would
        // not give.
        std::sort(found.begin(), found.end());
        for (auto& [n, path] : found) result.push_back(std::move(path));
    }
    return result;
}

// Maps a COM name to its device path; a name that com_number rejects fails before any lookup.
std::expected<fs::path, SerialError> device_of(const std::string& name) {
    std::optional<int> n = com_number(name);
    if (!n) return std::unexpected(SerialError{"Not a serial port name: " + name, false});
    std::error_code ec;
    fs::path links = serial_ports_dir();
    // When the links folder exists it is the only source, so a missing link fails even while
    // adapters are plugged in.
    if (fs::is_directory(links, ec)) {
        fs::path link = links / name;
        // A dangling link is kept: opening it reports that the device has gone.
        if (!fs::exists(fs::symlink_status(link, ec)))
            return std::unexpected(
                SerialError{name + " is not linked in " + links.string(), false});
        return link;
    }
    std::vector<fs::path> devices = usb_and_acm_devices();
    // COMn is 1-based. With two adapters, COM2 gives devices[1] and COM3 fails here.
    if (static_cast<std::size_t>(*n) > devices.size())
        return std::unexpected(SerialError{
            name + " is not present (" + std::to_string(devices.size()) + " USB or ACM adapters)",
            false});
    return devices[static_cast<std::size_t>(*n - 1)];
}

// termios takes speed constants rather than numbers, so only these rates are accepted; any other
// rate fails open before the device is opened.
std::optional<speed_t> speed_of(std::uint32_t baud) {
    switch (baud) {
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return std::nullopt;
    }
}

// Gives the milliseconds left, rounded up so that 0.4 ms waits 1 ms instead of polling without a
// wait. The result is clamped to 0 once the deadline has passed, and to 2^30 so it fits poll's
// int.
int poll_ms(Clock::time_point deadline) {
    auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

}  // namespace

SerialPort::SerialPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SerialPort::SerialPort(SerialPort&&) noexcept = default;
SerialPort& SerialPort::operator=(SerialPort&&) noexcept = default;
SerialPort::~SerialPort() = default;

std::expected<SerialPort, SerialError> SerialPort::open(const std::string& name,
                                                        std::uint32_t baud_rate,
                                                        milliseconds timeout) {
    auto device = device_of(name);
    if (!device) return std::unexpected(device.error());
    std::optional<speed_t> speed = speed_of(baud_rate);
    if (!speed)
        return std::unexpected(
            SerialError{"Unsupported baud rate " + std::to_string(baud_rate), false});

    auto impl = std::make_unique<Impl>();
    impl->timeout = timeout;
    // O_NONBLOCK makes reads and writes return at once, so poll does all the waiting. O_NOCTTY
    // keeps the port from becoming the controlling terminal.
    impl->fd = ::open(device->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (impl->fd < 0) return std::unexpected(errno_error(errno));

    termios tio{};
    if (::tcgetattr(impl->fd, &tio) != 0) return std::unexpected(errno_error(errno));
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // Clears parity, the second stop bit, the size bits and RTS/CTS flow control, so that CS8
    // below gives plain 8N1.
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8;
    // Software flow control is off, so XON and XOFF bytes pass through as data.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at zero, read returns what is already there; poll enforces the time-out.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, *speed);
    ::cfsetospeed(&tio, *speed);
    // TCSANOW: no implicit flush here; the caller decides when to clear the buffers.
    if (::tcsetattr(impl->fd, TCSANOW, &tio) != 0) return std::unexpected(errno_error(errno));
    return SerialPort(std::move(impl));
}

std::expected<std::size_t, SerialError> SerialPort::read(std::span<std::uint8_t> buffer) {
    // One deadline bounds the whole call. With a 500 ms time-out and 200 ms spent on a retry, the
    // next poll waits 300 ms.
    const auto deadline = Clock::now() + impl_->timeout;
    int hangup_errno = 0;
    for (;;) {
        pollfd p{impl_->fd, POLLIN, 0};
        int r = ::poll(&p, 1, poll_ms(deadline));
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno_error(errno));
        }
        // poll returning 0 means the deadline passed with no data, the only case that gives
        // timed_out.
        if (r == 0) return std::unexpected(timed_out());
        if (p.revents & POLLIN) {
            ssize_t n = ::read(impl_->fd, buffer.data(), buffer.size());
            if (n > 0) return static_cast<std::size_t>(n);
            // Readiness that yields nothing yet is retried against the same deadline.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // A read of 0 bytes or a real error after POLLIN means the other end is gone; the
            // errno, if any, is kept for the message after the wait.
            hangup_errno = n < 0 ? errno : 0;
        } else if (!(p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // Neither data nor a hangup flag came back, so poll is called again.
            continue;
        }
        // Reached only on a hangup, an error or an invalid descriptor.
        break;
    }
    // The other end has hung up: every further read would fail at once. Waiting out the
    // time-out makes this look like silence to the caller, whose loops are timed by it.
    std::this_thread::sleep_until(deadline);
    if (hangup_errno != 0) return std::unexpected(errno_error(hangup_errno));
    return std::unexpected(SerialError{"The device has hung up", false});
}

// Writes as much as the kernel takes each time and polls for room only when it takes nothing, all
// within one deadline.
std::expected<void, SerialError> SerialPort::write_all(std::span<const std::uint8_t> data) {
    const auto deadline = Clock::now() + impl_->timeout;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(impl_->fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN means the output buffer is full; that case, like a write of 0, falls through to
        // wait in poll.
        if (n < 0 && errno != EAGAIN) return std::unexpected(errno_error(errno));
        pollfd p{impl_->fd, POLLOUT, 0};
        int r = ::poll(&p, 1, poll_ms(deadline));
        // An EINTR from poll loops back and tries the write again.
        if (r < 0 && errno != EINTR) return std::unexpected(errno_error(errno));
        if (r == 0) return std::unexpected(timed_out());
    }
    return {};
}

std::expected<void, SerialError> SerialPort::flush() {
    // tcdrain is not bounded by the port's time-out; an EINTR restarts it.
    while (::tcdrain(impl_->fd) != 0) {
        if (errno != EINTR) return std::unexpected(errno_error(errno));
    }
    return {};
}

std::expected<void, SerialError> SerialPort::clear() {
    // TCIOFLUSH drops both the unread input and the unsent output.
    if (::tcflush(impl_->fd, TCIOFLUSH) != 0) return std::unexpected(errno_error(errno));
    return {};
}

milliseconds SerialPort::timeout() const { return impl_->timeout; }

std::expected<void, SerialError> SerialPort::set_timeout(milliseconds timeout) {
    // The value is only stored, and each read or write takes it when it starts, so a change
    // applies from the next call.
    impl_->timeout = timeout;
    return {};
}

std::expected<std::vector<SerialPortInfo>, SerialError> list_serial_ports() {
    std::vector<SerialPortInfo> result;
    std::error_code ec;
    fs::path links = serial_ports_dir();
    if (fs::is_directory(links, ec)) {
        std::vector<std::pair<int, SerialPortInfo>> found;
        for (fs::directory_iterator it(links, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            std::optional<int> n = com_number(name);
            // Entries that are not COM names are skipped.
            if (!n) continue;
            std::error_code link_ec;
            fs::path target = fs::read_symlink(it->path(), link_ec);
            // A link that cannot be read is listed by its own path instead of its target.
            found.push_back({*n, {name, (link_ec ? it->path() : target).string()}});
        }
        // An error during iteration fails the whole list rather than returning part of it.
        if (ec) return std::unexpected(SerialError{ec.message(), false});
        // Entries are sorted by number only, so COM2 comes before COM10.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [n, info] : found) result.push_back(std::move(info));
        return result;
    }
    std::vector<fs::path> devices = usb_and_acm_devices();
    // Names run COM1, COM2, … in adapter order, matching device_of's index, and stop at 256.
    for (std::size_t i = 0; i < devices.size() && i < 256; ++i)
        result.push_back({"COM" + std::to_string(i + 1), devices[i].string()});
    return result;
}

}  // namespace tvk310_exporter::platform
