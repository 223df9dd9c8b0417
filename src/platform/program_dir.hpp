#pragma once
// Where the files that come with the program are found: in the working folder, as always, and
// where they are not there, in the program's own folder, so that a start from elsewhere (a
// prompt, a shortcut that starts in another folder) still finds them.
#include <filesystem>
#include <functional>

namespace tvk310_exporter::platform {

// The folder of the running program's executable (the .exe's on Windows); empty when the system
// cannot tell.
std::filesystem::path program_dir();

// Whether a path holds what the program reads there. A place where only something of that name
// stands (a source folder of the same name, an empty file) must not hide the program's own.
using Holds = std::function<bool(const std::filesystem::path&)>;

// `name` (relative) as it stands when `holds` it in the working folder, else `program` / `name`
// when that holds it, else `name` as it stands, so that a failure names the working folder's.
// Looks only; creates nothing (`holds` must not either).
std::filesystem::path find_in_working_or(const std::filesystem::path& program,
                                         const std::filesystem::path& name, const Holds& holds);

// find_in_working_or with program_dir().
std::filesystem::path find_beside_program(const std::filesystem::path& name, const Holds& holds);

}  // namespace tvk310_exporter::platform
