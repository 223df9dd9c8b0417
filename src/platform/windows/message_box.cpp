#include <windows.h>

#include "platform/native_box.hpp"
#include "platform/windows/win_text.hpp"

namespace tvk310_exporter::platform::detail {

bool show_native_box(BoxKind kind, const std::string& title, const std::string& text) {
    UINT style = MB_OK | MB_SETFOREGROUND | MB_TASKMODAL |
                 (kind == BoxKind::Error ? MB_ICONERROR : MB_ICONWARNING);
    // No owner window; MessageBoxW runs its own loop, so any thread may call it.
    return MessageBoxW(nullptr, win::widen(text).c_str(), win::widen(title).c_str(), style) != 0;
}

bool has_native_box() { return true; }

}  // namespace tvk310_exporter::platform::detail
