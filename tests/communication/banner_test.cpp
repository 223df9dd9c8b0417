// The instrument's banner inside the tester's own texts.
#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

class BannerInTexts : public LinkTest {};

TEST_F(BannerInTexts, AModelNamedAfterTheBannerIsFoundWhole) {
    sim::Packages packages = sim::default_packages();
    packages.identity = {sim::identity_package({{"QZ-4410A", "QZ-4410"}})};
    sim::SimulatedTester tester(home.ports_dir(), "COM2", packages);
    EXPECT_EQ(uart::probe_testers({"COM2"}), (uart::ScanResult{{{"QZ-4410A - QZ-4410", "COM2"}}}));
}

}  // namespace
}  // namespace tvk310_exporter::test
