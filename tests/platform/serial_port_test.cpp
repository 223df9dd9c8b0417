/*
 * POSIX-only tests of where the program keeps its data and how COM port names are resolved. The
 * data folder is checked against XDG_DATA_HOME, HOME and the account's home in the password
 * database, with ScopedEnv changing one variable at a time and putting it back afterwards. Ports
 * are links named like COM9 inside the ports folder of a test::DataFolder, some made by simulated
 * testers. Open failures are told apart by whether the message carries the system text for a
 * missing file, which only a link whose target has gone may produce.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/data_dir.hpp"
#include "serial_fixture.hpp"
#include "support/data_folder.hpp"
#include "tester_sim/test_support.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace sim = tester_sim;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The system's text for a missing file; the tests below expect it in an open error only when a
// link exists but its target does not.
constexpr const char* GONE = "No such file or directory";

// Both folders are read right after the DataFolder is made, so each call has to see that fixture's
// root rather than a value found earlier.
TEST(DataDir, FollowsXdgDataHomeAtEachCall) {
    test::DataFolder home;
    EXPECT_EQ(app_data_dir(), home.root() / "SW-TVK-310");
    EXPECT_EQ(serial_ports_dir(), home.root() / "SW-TVK-310" / "ports");
}

// Sets or unsets an environment variable for its lifetime.
class ScopedEnv {
  public:
    // The previous value is saved before the change so the destructor can restore it, or unset the
    // variable if it had none; a null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(DataDir, WithoutXdgDataHomeOrHomeTheAccountsHomeIsUsed) {
    const passwd* account = ::getpwuid(::getuid());
    // The expected folder comes from the password database, so the test is skipped when the
    // account gives no home.
    if (account == nullptr || account->pw_dir[0] == '\0') GTEST_SKIP() << "no home in the account";
    const std::filesystem::path expected =
        std::filesystem::path(account->pw_dir) / ".local" / "share";
    // XDG_DATA_HOME stays unset for the whole test, and each inner block then changes HOME alone.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    {
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(user_data_dir(), expected);
    }
    {
        // An empty HOME has to be treated like an unset one, falling through to the account's
        // home.
        ScopedEnv home("HOME", "");
        EXPECT_EQ(user_data_dir(), expected);
    }
    {
        // A relative value is no data folder; HOME stands in for it.
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(user_data_dir(), std::filesystem::path("/home/someone/.local/share"));
    }
}

TEST(SerialPortNames, OnlyALinkWhoseDeviceHasGoneSaysNoSuchFile) {
    test::DataFolder home;
    // No link of that name: nothing behind the name.
    auto missing = SerialPort::open("COM7", BAUD, 100ms);
    // A COM name with no link behind it fails without the missing-file text, so it is not reported
    // as a vanished device.
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message.find(GONE), std::string::npos) << missing.error().message;

    // Not a COM name at all.
    for (const char* name : {"COM0", "COM257", "COM07", "LPT1", "COM"}) {
        // Each of these must fail the same way as a missing link, never with the missing-file
        // text.
        auto bad = SerialPort::open(name, BAUD, 100ms);
        ASSERT_FALSE(bad) << name;
        EXPECT_EQ(bad.error().message.find(GONE), std::string::npos) << name;
    }

    // A link to a device that is no more.
    std::filesystem::create_symlink("/dev/pts/999999", home.ports_dir() / "COM8");
    // The link exists but its target does not, so this is the one open here whose error carries
    // the missing-file text.
    auto gone = SerialPort::open("COM8", BAUD, 100ms);
    ASSERT_FALSE(gone);
    EXPECT_NE(gone.error().message.find(GONE), std::string::npos) << gone.error().message;
}

TEST(SerialPortNames, WithoutPortsFolderAMissingAdapterSaysNotPresent) {
    test::DataFolder home;
    // Without the ports folder, opening COM256 must still fail with no missing-file text, so a
    // missing folder is not reported as a device that has gone.
    std::filesystem::remove(home.ports_dir());
    // The 256th USB or ACM adapter: no machine has it.
    auto missing = SerialPort::open("COM256", BAUD, 100ms);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message.find(GONE), std::string::npos) << missing.error().message;
}

TEST(SerialPortNames, ListsTheLinksInNumberOrder) {
    test::DataFolder home;
    // COM10 is made before COM9: sorted as text, COM10 would come first, so the expected order
    // shows that the list is sorted by number.
    sim::SimulatedTester com10(home.ports_dir(), "COM10", {});
    sim::SimulatedTester com9(home.ports_dir(), "COM9", {});
    // A link whose name is not a COM name is left out, which is why exactly two ports are
    // expected.
    std::filesystem::create_symlink("/dev/null", home.ports_dir() / "not-a-port");
    auto ports = list_serial_ports();
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 2u);
    EXPECT_EQ((*ports)[0].name, "COM9");
    EXPECT_EQ((*ports)[0].device, com9.device().string());
    EXPECT_EQ((*ports)[1].name, "COM10");
}

TEST(SerialPort, HungUpDeviceFailsOnlyAfterTheTimeOut) {
    test::DataFolder home;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", {});
    auto port = SerialPort::open("COM3", BAUD, 200ms);
    ASSERT_TRUE(port);
    // Once the tester vanishes, each read must last the whole 200 ms time-out (190 ms allows for
    // timer slack) instead of failing at once, and the second read must behave the same way.
    tester.vanish();
    std::uint8_t buffer[16];
    for (int i = 0; i < 2; ++i) {  // the second read must not fail at once either
        auto start = Clock::now();
        auto got = port->read(buffer);
        auto took = Clock::now() - start;
        ASSERT_FALSE(got);
        EXPECT_GE(took, 190ms) << i;
        EXPECT_LT(took, 2000ms) << i;
    }
    // The link is left dangling: reopening reports the device as gone.
    auto again = SerialPort::open("COM3", BAUD, 200ms);
    // After the vanish the link points nowhere, so reopening the port reports the missing-file
    // text.
    ASSERT_FALSE(again);
    EXPECT_NE(again.error().message.find(GONE), std::string::npos);
}

}  // namespace
}  // namespace tvk310_exporter::platform
