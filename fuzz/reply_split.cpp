// Fuzz target for the cutting of a tester reply: arbitrary bytes, as a broken line or a device
// that is no tester may send them. Every package text must begin with the package marker and
// hold no CR, LF or EOT, and each must read as a package of every family or fail with a message
// and a place, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "communication/packages.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"

using namespace tvk310_exporter;

namespace {

[[noreturn]] void fail(const char* what) {
    __builtin_printf("broken: %s\n", what);
    std::abort();
}

template <class Result>
void expect_clean(const Result& result) {
    if (!result && (result.error().message.empty() || result.error().line == 0))
        fail("a package failed without message or line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const std::string& package : communication::split_packages(reply)) {
        if (!package.starts_with(communication::PACKAGE_MARKER)) fail("package without marker");
        if (package.find_first_of("\r\n\x04") != std::string::npos) fail("CR, LF or EOT left");
        expect_clean(models::autos::read_package(package));
        expect_clean(models::clients::read_package(package));
        expect_clean(models::tester_info::read_package(package));
    }
    return 0;
}
