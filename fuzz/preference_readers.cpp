// Fuzz target for the TOML readers of both preference records ("config.toml") and the reader
// of ".cprefs" files. Every input must give a record or one error, never a crash or a
// sanitizer report; what reads must write back to a text that reads again equal and writes
// again the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/preferences.hpp"
#include "round_trip.hpp"
#include "text/utf8.hpp"

using namespace tvk310_exporter::report;

namespace {

template <class Read, class Write>
void check_round_trip(std::string_view text, Read read, Write write, const char* what) {
    tvk310_exporter::fuzz::check_round_trip(
        text, read, write, what, [](const std::string& error) { return !error.empty(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The loaders read only UTF-8 text; the readers alone must still survive anything.
    if (!tvk310_exporter::text::is_valid_utf8(text)) {
        (void)read_report_preferences_toml(text);
        (void)read_client_preferences_toml(text);
        (void)read_client_preferences_cprefs(text);
        return 0;
    }
    check_round_trip(text, read_report_preferences_toml, report_preferences_toml, "config.toml");
    // The client record read as TOML is saved as RON, which the RON codec's own tests cover;
    // here its texts must come back through the ".cprefs" form.
    if (auto client = read_client_preferences_toml(text)) {
        check_round_trip(client_preferences_cprefs(*client), read_client_preferences_cprefs,
                         client_preferences_cprefs, "client TOML");
    }
    check_round_trip(text, read_client_preferences_cprefs, client_preferences_cprefs, ".cprefs");
    return 0;
}
