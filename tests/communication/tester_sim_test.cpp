// The simulator's built-in data must be what the record readers accept, after the link has
// cut it from the reply: the whole program is run against it by hand.
#include <gtest/gtest.h>

#include <set>

#include "communication/packages.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::test {
namespace {

namespace sim = tester_sim;
using communication::split_packages;

TEST(TesterSimData, BuiltInPackagesReadAsTheirRecords) {
    const sim::Packages p = sim::default_packages("TVK-310", "42");

    auto identity = split_packages(sim::reply_bytes(p.identity));
    ASSERT_EQ(identity.size(), 1u);
    auto info = models::tester_info::read_package(identity[0]);
    ASSERT_TRUE(info) << info.error().to_string();
    ASSERT_EQ(info->package.package.size(), 1u);
    EXPECT_EQ(info->package.package[0].tester_info.model_name, "TVK-310");
    EXPECT_EQ(info->package.package[0].tester_info.serial_number, "42");

    auto clients = split_packages(sim::reply_bytes(p.clients));
    ASSERT_EQ(clients.size(), 1u);
    auto holder = models::clients::read_package(clients[0]);
    ASSERT_TRUE(holder) << holder.error().to_string();
    std::set<std::string> machine_codes;
    std::size_t client_count = 0;
    for (const auto& h : holder->package.package)
        for (const auto& c : h.client_holder.client_holder) {
            ++client_count;
            for (const auto& d : c.client.device) machine_codes.insert(d.device.code);
        }
    EXPECT_EQ(client_count, 2u);

    auto tests = split_packages(sim::reply_bytes(p.test_results));
    ASSERT_EQ(tests.size(), p.test_results.size());
    std::set<std::string> functions;
    for (const auto& text : tests) {
        auto autos = models::autos::read_package(text);
        ASSERT_TRUE(autos) << autos.error().to_string();
        for (const auto& a : autos->package.package) {
            // Every auto test belongs to one of the clients' machines.
            EXPECT_TRUE(machine_codes.contains(a.auto_.device_code)) << a.auto_.device_code;
            for (const auto& s : a.auto_.step_holder) functions.insert(s.step.function);
        }
    }
    EXPECT_GE(functions.size(), 6u);
}

}  // namespace
}  // namespace tvk310_exporter::test
