/*
 * Implements the serial port on Windows through a comm handle opened as \\.\COMn. open sets 8N1
 * with no flow control and DTR and RTS off. apply_timeout makes reads return on the first byte or
 * after the time-out, so read needs no polling loop of its own. After an empty read, read asks
 * ClearCommError whether the device has gone; after a failed read, it sleeps out the time-out.
 * list_serial_ports reads port names from the registry and sorts them by number.
 */
#include "platform/serial_port.hpp"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>

#include "platform/com_name.hpp"
#include "platform/windows/win_text.hpp"

namespace tvk310_exporter::platform {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Holds the handle, closed when the port or a failed open is destroyed, and the time-out that read
// uses for its deadline.
struct SerialPort::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
    milliseconds timeout{0};
    ~Impl() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

namespace {

// Must be called right after the failing call, before anything else can change GetLastError.
SerialError last_error() { return SerialError{win::error_text(GetLastError()), false}; }

SerialError timed_out() { return SerialError{"Operation timed out", true}; }

// The errors of a port whose device has gone. A pulled USB adapter's driver fails reads and
// ClearCommError with one of the first six (which one depends on the driver); Wine fails
// ClearCommError with ERROR_NOT_READY once the terminal behind the port has hung up.
bool device_gone(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_BAD_COMMAND:
        case ERROR_DEVICE_REMOVED:
        case ERROR_OPERATION_ABORTED:
        case ERROR_GEN_FAILURE:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_NOT_READY:
            return true;
        default:
            return false;
    }
}

// Reads return as soon as one byte is there, or after the time-out with none.
bool apply_timeout(HANDLE handle, milliseconds timeout) {
    // With both read fields at MAXDWORD, a read returns on the first byte only if the constant
    // lies strictly between 0 and MAXDWORD. The clamp keeps it there, so 0 ms becomes 1 ms.
    DWORD ms = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 1, MAXDWORD - 1));
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = ms;
    // Every write gets the same total limit, whatever its length.
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = ms;
    return SetCommTimeouts(handle, &t) != 0;
}

}  // namespace

SerialPort::SerialPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SerialPort::SerialPort(SerialPort&&) noexcept = default;
SerialPort& SerialPort::operator=(SerialPort&&) noexcept = default;
SerialPort::~SerialPort() = default;

std::expected<SerialPort, SerialError> SerialPort::open(const std::string& name,
                                                        std::uint32_t baud_rate,
                                                        milliseconds timeout) {
    // Only the name is checked here; whether the port exists is left to CreateFileW.
    if (!com_number(name))
        return std::unexpected(SerialError{"Not a serial port name: " + name, false});
    auto impl = std::make_unique<Impl>();
    impl->timeout = timeout;
    std::wstring path = L"\\\\.\\" + win::widen(name);
    // A share mode of 0 opens the port exclusively.
    impl->handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (impl->handle == INVALID_HANDLE_VALUE) return std::unexpected(last_error());

    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(impl->handle, &dcb)) return std::unexpected(last_error());
    // The baud rate is passed through unchecked; SetCommState fails if the driver refuses it.
    dcb.BaudRate = baud_rate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    // With fAbortOnError off, a line error does not stop later reads and writes until it is
    // cleared.
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (!SetCommState(impl->handle, &dcb)) return std::unexpected(last_error());
    if (!apply_timeout(impl->handle, timeout)) return std::unexpected(last_error());
    return SerialPort(std::move(impl));
}

std::expected<std::size_t, SerialError> SerialPort::read(std::span<std::uint8_t> buffer) {
    // Taken before ReadFile, so the sleep after a failure ends at the time-out counted from the
    // start of the call.
    const auto deadline = Clock::now() + impl_->timeout;
    DWORD got = 0;
    // ReadFile takes a DWORD count, so the request is capped at MAXDWORD; the read may return
    // fewer bytes.
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    if (ReadFile(impl_->handle, buffer.data(), want, &got, nullptr)) {
        if (got > 0) return static_cast<std::size_t>(got);
        // Nothing came: silence, unless the port's status says that the device has gone (some
        // drivers and Wine keep reads quiet then).
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(impl_->handle, &errors, &status)) {
            const DWORD error = GetLastError();
            if (device_gone(error))
                return std::unexpected(SerialError{win::error_text(error), false});
        }
        // An error from ClearCommError that device_gone does not list still counts as silence.
        return std::unexpected(timed_out());
    }
    // A removed adapter fails every read at once; waiting out the time-out keeps the caller's
    // loops, which are timed by it, from spinning.
    SerialError error = last_error();
    // The system error was captured before this sleep, which could otherwise change GetLastError.
    std::this_thread::sleep_until(deadline);
    return std::unexpected(error);
}

std::expected<void, SerialError> SerialPort::write_all(std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD written = 0;
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, MAXDWORD));
        if (!WriteFile(impl_->handle, data.data() + done, want, &written, nullptr))
            return std::unexpected(last_error());
        // With the write time-out set, a WriteFile that succeeds with nothing written means the
        // time-out passed.
        if (written == 0) return std::unexpected(timed_out());
        done += written;
    }
    return {};
}

std::expected<void, SerialError> SerialPort::flush() {
    // Waits until the driver has sent the output, with no bound from the port's time-out.
    if (!FlushFileBuffers(impl_->handle)) return std::unexpected(last_error());
    return {};
}

std::expected<void, SerialError> SerialPort::clear() {
    // Besides discarding both buffers, this aborts any pending read or write.
    if (!PurgeComm(impl_->handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT))
        return std::unexpected(last_error());
    return {};
}

milliseconds SerialPort::timeout() const { return impl_->timeout; }

std::expected<void, SerialError> SerialPort::set_timeout(milliseconds timeout) {
    // The stored time-out changes only after the driver accepts it, so timeout() keeps matching
    // the port.
    if (!apply_timeout(impl_->handle, timeout)) return std::unexpected(last_error());
    impl_->timeout = timeout;
    return {};
}

std::expected<std::vector<SerialPortInfo>, SerialError> list_serial_ports() {
    HKEY key = nullptr;
    LONG rc =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key);
    if (rc == ERROR_FILE_NOT_FOUND) return std::vector<SerialPortInfo>{};  // no port at all
    if (rc != ERROR_SUCCESS) return std::unexpected(SerialError{win::error_text(rc), false});
    std::vector<SerialPortInfo> result;
    for (DWORD i = 0;; ++i) {
        wchar_t value_name[256];
        DWORD name_len = 256;
        wchar_t data[256];
        // The data size is given in bytes, as RegEnumValueW expects.
        DWORD data_len = sizeof(data);
        DWORD type = 0;
        rc = RegEnumValueW(key, i, value_name, &name_len, nullptr, &type,
                           reinterpret_cast<BYTE*>(data), &data_len);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        // Failed and non-string values are skipped, including any too long for these buffers.
        if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
        // data_len is in bytes, so it is divided into wchar_t units; trailing terminators are
        // trimmed below.
        std::wstring port(data, data_len / sizeof(wchar_t));
        while (!port.empty() && port.back() == L'\0') port.pop_back();
        std::string name = win::narrow(port);
        result.push_back({name, "\\\\.\\" + name});
    }
    RegCloseKey(key);
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        auto na = com_number(a.name), nb = com_number(b.name);
        // Names without a COM number sort after every numbered one, and std::sort leaves their
        // order among themselves unspecified.
        return na.value_or(1000) < nb.value_or(1000);
    });
    return result;
}

}  // namespace tvk310_exporter::platform
