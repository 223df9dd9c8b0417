#pragma once
// A serial port opened by its system name ("COM1".."COM256"), raw 8 data bits, no parity, one
// stop bit, no flow control.
//
// Reads wait at most the port's time-out and give at least one byte: a read that gets nothing in
// time is a failure, never an empty read, and so is a read from a device that has hung up (after
// the time-out has passed, so that no caller's retry loop can spin).
//
// Name to device: on Windows "\\.\COMn". Here, when the folder serial_ports_dir() exists,
// "COMn" is the symbolic link of that name in it (a simulator or a developer links a device
// there); otherwise COMn is the n-th USB or ACM adapter (/dev/ttyUSB* in number order, then
// /dev/ttyACM*). A name with nothing behind it fails with a text that says so without the words
// "No such file or directory"; a link whose device has gone fails with the system's ENOENT text,
// which holds them (the tester link tells the user only about the latter).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tvk310_exporter::platform {

struct SerialError {
    std::string message;
    bool timed_out = false;  // nothing came (or could be sent) within the time-out
};

class SerialPort {
  public:
    // Opens and configures the port; the time-out applies to reads and writes, not to opening.
    static std::expected<SerialPort, SerialError> open(const std::string& name,
                                                       std::uint32_t baud_rate,
                                                       std::chrono::milliseconds timeout);

    SerialPort(SerialPort&&) noexcept;
    SerialPort& operator=(SerialPort&&) noexcept;
    ~SerialPort();  // closes the port

    // At least one byte, at most buffer.size(); see the top of this file for failures.
    std::expected<std::size_t, SerialError> read(std::span<std::uint8_t> buffer);
    // Every byte, or a failure.
    std::expected<void, SerialError> write_all(std::span<const std::uint8_t> data);
    // Waits until what was written has left the port.
    std::expected<void, SerialError> flush();
    // Discards what was received and not read, and what was written and not sent.
    std::expected<void, SerialError> clear();

    std::chrono::milliseconds timeout() const;
    std::expected<void, SerialError> set_timeout(std::chrono::milliseconds timeout);

    struct Impl;

  private:
    explicit SerialPort(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct SerialPortInfo {
    std::string name;    // "COM3"
    std::string device;  // what it stands for ("/dev/pts/4", "\\.\COM3")
};

// The serial ports the system knows of, by name.
std::expected<std::vector<SerialPortInfo>, SerialError> list_serial_ports();

}  // namespace tvk310_exporter::platform
