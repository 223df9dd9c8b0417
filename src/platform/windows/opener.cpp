#include <windows.h>
#include <shellapi.h>

#include "platform/opener.hpp"
#include "platform/windows/win_text.hpp"

namespace tvk310_exporter::platform {

std::expected<void, std::string> open_with_default_app(const std::filesystem::path& file) {
    // The shell's "open" verb on the file itself: no command line is built from the path.
    HINSTANCE result = ShellExecuteW(nullptr, L"open", file.wstring().c_str(), nullptr, nullptr,
                                     SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32) return {};
    return std::unexpected(win::error_text(GetLastError()));
}

}  // namespace tvk310_exporter::platform
