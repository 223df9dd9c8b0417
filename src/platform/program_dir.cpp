#include "platform/program_dir.hpp"

#include <system_error>

namespace tvk310_exporter::platform {

std::filesystem::path find_in_working_or(const std::filesystem::path& program,
                                         const std::filesystem::path& name) {
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) return name;
    if (!program.empty()) {
        auto beside = program / name;
        if (std::filesystem::exists(beside, ec)) return beside;
    }
    return name;
}

std::filesystem::path find_beside_program(const std::filesystem::path& name) {
    return find_in_working_or(program_dir(), name);
}

}  // namespace tvk310_exporter::platform
