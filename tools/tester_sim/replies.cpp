// The replies' bytes, apart from the pseudo-terminal, so that the Windows tests expect the same.
#include <nlohmann/json.hpp>

#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::tester_sim {
namespace {

std::string pretty(const std::string& text) {
    auto value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded()) return text;
    std::string dumped = value.dump(4);
    std::string out;
    for (char c : dumped) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

std::string reply_bytes(const std::vector<std::string>& packages) {
    std::string out = "QZ-4410\r\n";
    for (const auto& p : packages) out += pretty(p) + "\r\n";
    out += '\x04';
    return out;
}

}  // namespace tvk310_exporter::tester_sim
