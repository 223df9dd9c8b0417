/*
 * Opens a file in the desktop's default application through Gio by turning its path into a file
 * URI, and returns any Glib error as text.
 */
#include <giomm/appinfo.h>
#include <giomm/file.h>
#include <giomm/init.h>

#include <mutex>

#include "platform/opener.hpp"

namespace tvk310_exporter::platform {

std::expected<void, std::string> open_with_default_app(const std::filesystem::path& file) {
    // Gio::init runs once per process, however many threads ask to open files.
    static std::once_flag once;
    std::call_once(once, [] { Gio::init(); });  // callers may be on any thread
    try {
        Gio::AppInfo::launch_default_for_uri(Gio::File::create_for_path(file.string())->get_uri());
    } catch (const Glib::Error& e) {
        return std::unexpected(std::string(e.what()));
    }
    return {};
}

}  // namespace tvk310_exporter::platform
