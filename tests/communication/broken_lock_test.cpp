// A connection lock left broken by a failing holder. One scenario per process: nothing repairs
// the lock.
#include <future>
#include <thread>

#include "link_fixture.hpp"
#include "support/link_events.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using communication::BreakableMutex;

void fail_while_holding(BreakableMutex& mutex) {
    try {
        auto guard = mutex.lock();
        throw std::runtime_error("holder fails");
    } catch (const std::runtime_error&) {
    }
}

TEST(BreakableMutex, IsLeftBrokenOnlyByAFailingHolder) {
    BreakableMutex mutex;
    {
        auto guard = mutex.lock();
        ASSERT_TRUE(guard);
    }
    {
        // An exception that is caught while the guard lives does not break it.
        auto guard = mutex.lock();
        try {
            throw 1;
        } catch (int) {
        }
    }
    EXPECT_FALSE(mutex.is_broken());
    EXPECT_TRUE(mutex.lock().has_value());

    fail_while_holding(mutex);
    EXPECT_TRUE(mutex.is_broken());
    EXPECT_FALSE(mutex.lock().has_value());
    // Left free: another thread gets its answer at once, again and again.
    auto other = std::async(std::launch::async, [&] { return mutex.lock().has_value(); });
    ASSERT_EQ(other.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(other.get());
    EXPECT_FALSE(mutex.lock().has_value());
}

class BrokenConnection : public LinkTest {};

// Whether `done` holds within two seconds: the simulator sees a clearing on its own thread.
template <class Done>
bool soon(Done done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(5ms);
    return done();
}

TEST_F(BrokenConnection, EveryOperationGivesItsOwnAnswer) {
    sim::SimulatedTester held(home.ports_dir(), "COM3", sim::default_packages());
    sim::SimulatedTester other(home.ports_dir(), "COM4", sim::default_packages());
    ASSERT_TRUE(uart::open_port("COM3", 300));
    ASSERT_TRUE(soon([&] { return held.clears() >= 1; }));
    const std::size_t held_clears = held.clears();

    fail_while_holding(uart::CONNECTION().mutex);
    LinkEvents link;

    EXPECT_FALSE(uart::is_connected());
    uart::close_port();

    auto opened = uart::open_port("COM4", 300);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "Failed to lock the connection mutex!");
    soon([&] { return other.clears() >= 1; });
    EXPECT_GE(other.clears(), 1u);  // it was opened (and cleared) before the lock was tried

    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, "Failed to lock serial mutex!");
    EXPECT_TRUE(uart::read_pending().empty());

    auto tests = uart::export_test_results();
    ASSERT_TRUE(tests);
    EXPECT_TRUE(tests->empty());
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "Failed to read from the serial. Failed to lock serial mutex!"});
    EXPECT_EQ(recorder.boxes().size(), 1u);

    // The port held when the lock broke was never closed or touched: the link cleared only the
    // port it opened, so the simulator has no clearing of the held one still to see.
    EXPECT_EQ(link.cleared(), std::vector<std::string>{"COM4"});
    EXPECT_EQ(held.clears(), held_clears);

    // The scan's trial opens fail at the lock, so nothing is asked.
    auto found = uart::scan_ports();
    EXPECT_EQ(found, uart::ScanResult{});
    EXPECT_EQ(held.received(), "");
    EXPECT_EQ(other.received(), "");
}

}  // namespace
}  // namespace tvk310_exporter::test
