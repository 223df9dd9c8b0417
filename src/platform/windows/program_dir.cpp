#include "platform/program_dir.hpp"

#include <windows.h>

#include <string>

namespace tvk310_exporter::platform {

std::filesystem::path program_dir() {
    // The length is not known beforehand: a path may be longer than MAX_PATH.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return {};
        if (length < size) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        if (buffer.size() >= 32768) return {};  // the longest path Windows has
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tvk310_exporter::platform
