#include "platform/data_dir.hpp"

// windows.h first: the headers below it need its types.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace tvk310_exporter::platform {

std::filesystem::path user_data_dir() {
    PWSTR raw = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &raw))) {
        result = std::filesystem::path(raw);
    }
    CoTaskMemFree(raw);
    return result;
}

std::filesystem::path temp_dir() { return std::filesystem::temp_directory_path(); }

}  // namespace tvk310_exporter::platform
