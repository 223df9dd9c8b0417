/*
 * Converts between UTF-8 and UTF-16 with a size query followed by the real conversion, and turns
 * Win32 error codes into text.
 */
#pragma once
// UTF-8 <-> UTF-16 and system error texts for the Win32 implementations.
#include <windows.h>

#include <string>
#include <string_view>

namespace tvk310_exporter::platform::win {

inline std::wstring widen(std::string_view text) {
    // Empty input returns at once, because a size query for it would return 0, the same as a
    // failure.
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

inline std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// The system's own text for an error code, without its trailing line break.
inline std::string error_text(DWORD code) {
    wchar_t* raw = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    std::wstring text = n != 0 && raw != nullptr ? std::wstring(raw, n) : std::wstring();
    // FormatMessageW allocated the buffer, so LocalFree releases it.
    if (raw != nullptr) LocalFree(raw);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    // A code with no system text falls back to its number, for example "Windows error 12345".
    if (text.empty()) return "Windows error " + std::to_string(code);
    return narrow(text);
}

}  // namespace tvk310_exporter::platform::win
