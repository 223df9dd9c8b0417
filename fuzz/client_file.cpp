// Fuzz target for the ".client" reader. Every input must load or give one error, never crash or
// raise a sanitizer report; what loads must save to a text that loads again equal (client text
// and tester name with line breaks as blanks, absent machines as none, an absent tester as an
// empty name) and saves again the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "open_save/client_file.hpp"
#include "round_trip.hpp"

using namespace tvk310_exporter;

namespace {

using tvk310_exporter::fuzz::fail;

std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first = open_save::read_client_text(text);
    if (!first) {
        if (first.error().empty()) fail("error without text");
        return 0;
    }
    const std::string tester = first->tester ? first->tester->name : std::string();
    const auto machines = first->machines.value_or(std::vector<models::clients::Device>{});
    const std::string saved =
        open_save::client_file_text(first->client, tester, first->autos, machines);
    const auto second = open_save::read_client_text(saved);
    if (!second) fail("saved text does not load");
    if (second->client != one_line(first->client)) fail("client text");
    if (!second->tester || second->tester->name != one_line(tester) ||
        !second->tester->path.empty())
        fail("tester");
    if (second->autos != first->autos) fail("auto tests");
    if (second->machines != machines) fail("machines");
    if (open_save::client_file_text(second->client, second->tester->name, second->autos,
                                    *second->machines) != saved)
        fail("second save");
    return 0;
}
