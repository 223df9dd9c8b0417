/*
 * Looks for a file first in the working folder, then beside the executable. When neither holds it,
 * the bare name is returned, so a failure names the working folder's path.
 */
#include "platform/program_dir.hpp"

namespace tvk310_exporter::platform {

std::filesystem::path find_in_working_or(const std::filesystem::path& program,
                                         const std::filesystem::path& name, const Holds& holds) {
    if (holds(name)) return name;
    if (!program.empty()) {
        auto beside = program / name;
        if (holds(beside)) return beside;
    }
    return name;
}

std::filesystem::path find_beside_program(const std::filesystem::path& name, const Holds& holds) {
    return find_in_working_or(program_dir(), name, holds);
}

}  // namespace tvk310_exporter::platform
