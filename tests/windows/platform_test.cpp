// The Win32 platform layer under Wine: data folder, serial ports against simulated testers, the
// registry's port list and the message box seam.
#include <thread>

#include <algorithm>

#include "platform/com_name.hpp"
#include "platform/data_dir.hpp"
#include "platform/serial_fixture.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WinDataDir, IsTheLocalAppDataKnownFolder) {
    const char* local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    const auto dir = user_data_dir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_TRUE(std::filesystem::equivalent(dir, local)) << dir << " / " << local;
    EXPECT_EQ(app_data_dir(), dir / "SW-TVK-310");
    EXPECT_EQ(serial_ports_dir(), dir / "SW-TVK-310" / "ports");
    EXPECT_FALSE(temp_dir().empty());
    EXPECT_TRUE(std::filesystem::is_directory(temp_dir()));
}

TEST(WinMessageBox, RecorderGetsBoxesFromAnyThread) {
    test::BoxRecorder recorder;
    std::thread([] { show_message_box(BoxKind::Error, "Titel ä", "Text ß"); }).join();
    show_message_box(BoxKind::Warning, "W", "w");
    auto boxes = recorder.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(boxes[0].title, "Titel ä");
    EXPECT_EQ(boxes[0].text, "Text ß");
    EXPECT_EQ(boxes[1].kind, BoxKind::Warning);
}

TEST(WinSerialNames, NamesWithoutAPortFailWithoutTheWordsOfAVanishedDevice) {
    for (const char* name : {"COM7", "COM256", "COM0", "COM257", "COM07", "LPT1", "COM"}) {
        auto port = SerialPort::open(name, BAUD, 100ms);
        ASSERT_FALSE(port) << name;
        EXPECT_EQ(port.error().message.find("No such file or directory"), std::string::npos)
            << name;
        EXPECT_FALSE(port.error().message.empty()) << name;
    }
    EXPECT_EQ(SerialPort::open("LPT1", BAUD, 100ms).error().message,
              "Not a serial port name: LPT1");
}

class WinSerial : public SimulatedPort {};

// Under Wine a device that has gone keeps reads quiet, but the port's status (ClearCommError)
// and writes fail with ERROR_NOT_READY: a read fails after the time-out, not as one; the port
// cannot be opened again, with the same error as a name that never had a port.
TEST_F(WinSerial, VanishedDeviceFailsReadsAndWritesAndLooksLikeAMissingName) {
    require({{"COM5", "vanish-early"}});
    auto port = SerialPort::open("COM5", BAUD, 200ms);
    ASSERT_TRUE(port) << port.error().message;
    ASSERT_TRUE(port->write_all(bytes(IDENTITY_COMMAND)));
    EXPECT_EQ(read_some(*port, 5), "QZ-44");
    std::this_thread::sleep_for(300ms);  // gone now
    std::uint8_t buffer[16];
    for (int i = 0; i < 2; ++i) {
        auto start = Clock::now();
        auto got = port->read(buffer);
        auto took = Clock::now() - start;
        ASSERT_FALSE(got) << i;
        EXPECT_FALSE(got.error().timed_out) << i;
        EXPECT_EQ(got.error().message, win::error_text(ERROR_NOT_READY)) << i;
        EXPECT_GE(took, 190ms) << i;
        EXPECT_LT(took, 2000ms) << i;
    }
    auto write = port->write_all(bytes(IDENTITY_COMMAND));
    ASSERT_FALSE(write);
    EXPECT_EQ(write.error().message, win::error_text(ERROR_NOT_READY));

    auto again = SerialPort::open("COM5", BAUD, 200ms);
    auto never = SerialPort::open("COM6", BAUD, 200ms);
    ASSERT_FALSE(again);
    ASSERT_FALSE(never);
    EXPECT_EQ(again.error().message, never.error().message);
    EXPECT_EQ(again.error().message, win::error_text(ERROR_FILE_NOT_FOUND));
}

// Wine lists the ports it found at start-up (COM1 for /dev/ttyS0) besides those the case enters.
TEST_F(WinSerial, ListsTheRegisteredPortsInNumberOrder) {
    require({{"COM9", "plain"}, {"COM10", "plain"}});
    auto ports = list_serial_ports();
    ASSERT_TRUE(ports) << ports.error().message;
    EXPECT_TRUE(std::is_sorted(ports->begin(), ports->end(), [](const auto& a, const auto& b) {
        return com_number(a.name).value_or(1000) < com_number(b.name).value_or(1000);
    }));
    std::vector<SerialPortInfo> ours;
    for (const auto& p : *ports)
        if (p.name == "COM9" || p.name == "COM10") ours.push_back(p);
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].name, "COM9");
    EXPECT_EQ(ours[0].device, "\\\\.\\COM9");
    EXPECT_EQ(ours[1].name, "COM10");
    auto port = SerialPort::open(ours[1].name, BAUD, 300ms);
    ASSERT_TRUE(port) << port.error().message;
    ASSERT_TRUE(port->clear());  // the simulator greets on clearing, as on opening
    EXPECT_EQ(read_some(*port, 9), "QZ-4410\r\n");
}

}  // namespace
}  // namespace tvk310_exporter::platform
