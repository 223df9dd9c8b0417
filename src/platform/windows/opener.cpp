// windows.h first: the headers below it need its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "platform/opener.hpp"
#include "platform/windows/win_text.hpp"

namespace tvk310_exporter::platform {

std::expected<void, std::string> open_with_default_app(const std::filesystem::path& file) {
    // The shell may hand the file to an extension, which needs COM on this thread.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring path = file.wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Done before returning: the caller may be a thread that ends right after.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();  // the file itself: no command line is built from the path
    info.nShow = SW_SHOWNORMAL;
    BOOL started = ShellExecuteExW(&info);
    DWORD error = started ? ERROR_SUCCESS : GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (started) return {};
    return std::unexpected(win::error_text(error));
}

}  // namespace tvk310_exporter::platform
