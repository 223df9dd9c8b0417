// Fuzz target for the package readers of the three record families. Every input must give
// records or one error, never a crash or a sanitizer report; what reads as a written record
// (an auto-test wrapper, a machine) must write back to a text that reads again equal and writes
// again the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"
#include "round_trip.hpp"

using namespace tvk310_exporter::models;

namespace {

using tvk310_exporter::fuzz::fail;

// A reading error names its place.
template <class Read, class Write>
void check_round_trip(std::string_view text, Read read, Write write, const char* what) {
    tvk310_exporter::fuzz::check_round_trip(text, read, write, what, [](const auto& error) {
        return !error.message.empty() && error.line != 0;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Results are dropped; the readers must come back with a value or an error.
    (void)clients::read_package(text);
    (void)tester_info::read_package(text);
    if (const auto package = autos::read_package(text)) {
        for (const auto& holder : package->package.package) {
            const autos::AutoWrapper wrapper{holder.auto_, std::nullopt};
            const auto back = autos::read_auto_wrapper(autos::to_pretty_json(wrapper));
            if (!back || !(*back == wrapper)) fail("auto test of a package");
        }
    }

    check_round_trip(
        text, [](std::string_view t) { return autos::read_auto_wrapper_list(t); },
        [](const auto& v) { return autos::to_pretty_json(v); }, "auto-test wrappers");
    check_round_trip(
        text, [](std::string_view t) { return autos::read_auto_wrapper(t); },
        [](const auto& v) { return autos::to_pretty_json(v); }, "auto-test wrapper");
    check_round_trip(
        text, [](std::string_view t) { return clients::read_device_list(t); },
        [](const auto& v) { return clients::to_pretty_json(v); }, "machines");
    check_round_trip(
        text, [](std::string_view t) { return clients::read_device(t); },
        [](const auto& v) { return clients::to_pretty_json(v); }, "machine");
    return 0;
}
