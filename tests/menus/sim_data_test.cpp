// The simulator's large data set reads as the screens need it.
#include <gtest/gtest.h>

#include "communication/uart.hpp"
#include "download/download.hpp"
#include "lang/lookup.hpp"
#include "menus/sim_data.hpp"
#include "support/data_folder.hpp"

namespace tvk310_exporter::menus {
namespace {

TEST(LargeDataSet, ThreeHundredClientsAThousandAutoTestsOneOfFiveHundredSteps) {
    lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"}});
    testing::internal::CaptureStdout();  // the auto test collection prints a line per test
    const auto data = test::screen_data(tester_sim::large_packages());
    const auto all = data.autos();
    const auto first = data.autos(1);
    const auto second = data.autos(2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(data.clients.size(), 301u) << "300 clients and the default one";
    EXPECT_EQ(all.size(), 1000u);
    EXPECT_EQ(first.size(), 701u);
    EXPECT_EQ(second.size(), 1u);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().auto_.code, "1");
    EXPECT_EQ(first.front().auto_.step_holder.size(), 500u);
    ASSERT_TRUE(first.front().machine);
    EXPECT_EQ(first.front().machine->code, "M-0001");
}

// The same set through the serial link, as the simulator sends it from its files.
TEST(LargeDataSet, DownloadsWholeThroughTheSerialLink) {
    lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"}});
    const auto& home = test::process_data_folder();
    const auto packages = tester_sim::large_packages();
    tester_sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    auto download = download::download_from_tester("COM3");
    communication::uart::close_port();
    ASSERT_TRUE(download.has_value()) << download.error().message;
    EXPECT_EQ(download->autos.size(), 1000u);
    ASSERT_EQ(download->clients.size(), 1u);
    EXPECT_EQ(selection::parse_clients(download->clients).second.size(), 301u);
}

}  // namespace
}  // namespace tvk310_exporter::menus
