/*
 * The POSIX steps of write_file and of the sweep's process checks. write_temporary creates a fresh
 * temporary beside the target, writes it whole, fsyncs and closes it; rename_over then renames it
 * over the target and syncs the folder so the new entry is lasting. process_started tells whether
 * an id runs now and when it started, read from /proc and tagged with the boot id, which is read
 * once per process.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/file_writer.hpp"

namespace tvk310_exporter::platform {
namespace {

// For example `Cannot replace "a.txt": Permission denied`, the errno text coming from the generic
// category.
std::string failure(const char* step, const std::filesystem::path& path, int error) {
    return std::string(step) + " \"" + path.string() +
           "\": " + std::error_code(error, std::generic_category()).message();
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // false result leaves errno for the caller's message.
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

namespace detail {

std::optional<std::string> process_started(std::uint64_t id) {
    // kill with 0, or with an id that turns negative as pid_t, would address a process group, so
    // such ids count as not running.
    if (id == 0 || id > 0x7FFFFFFF) return std::nullopt;
    // EPERM: it runs, under another user.
    if (::kill(static_cast<pid_t>(id), 0) != 0 && errno != EPERM) return std::nullopt;
    // The start in clock ticks since the boot (the 22nd field; the name before it, in
    // parentheses, may hold blanks), with the boot's id, for the ticks start again at each boot.
    static const std::string boot = [] {
        auto id = read_file("/proc/sys/kernel/random/boot_id", 64);
        return id ? id->substr(0, id->find('\n')) : std::string();
    }();
    auto stat = read_file("/proc/" + std::to_string(id) + "/stat", 4096);
    // A process that runs but whose start cannot be read gives "", not none.
    if (boot.empty() || !stat) return std::string();
    // The last ')' ends the name, since the name itself may hold one.
    const std::size_t name_end = stat->rfind(')');
    if (name_end == std::string::npos) return std::string();
    std::string_view rest = std::string_view(*stat).substr(name_end + 1);
    // Field 3 is the first after the name; each pass skips blanks and steps over one field until
    // the 22nd.
    for (int field = 3; field <= 22; ++field) {
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::string();
        rest.remove_prefix(begin);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) return boot + "/" + std::string(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return std::string();
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace detail

namespace detail {

std::expected<std::filesystem::path, std::string> write_temporary(const std::filesystem::path& file,
                                                                  std::string_view content) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL never reuses an existing file: a taken name moves to the next attempt, any other
    // error stops at once. Mode 0666 is narrowed by the umask.
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = temporary_name(file, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return std::unexpected(failure("Cannot create a file in", folder, errno));

    auto abandon = [&](const char* step) {
        // Saved first, because close and unlink may change errno.
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(failure(step, temp, error));
    };
    before_step();
    if (!write_all(fd, content)) return abandon("Cannot write");
    if (::fsync(fd) != 0) return abandon("Cannot flush");
    int closed = ::close(fd);
    fd = -1;
    // close can report a write error that was deferred, so a failed close also fails the write.
    if (closed != 0) return abandon("Cannot write");
    return temp;
}

std::expected<void, std::string> rename_over(const std::filesystem::path& from,
                                             const std::filesystem::path& file) {
    if (::rename(from.c_str(), file.c_str()) != 0)
        return std::unexpected(failure("Cannot replace", file, errno));
    // The rename itself reaches the disk with the folder's entry; a folder that cannot be synced
    // (some file systems refuse) still holds the whole new file.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void discard_temporary(const std::filesystem::path& temp) { ::unlink(temp.c_str()); }

}  // namespace detail

std::FILE* open_binary(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tvk310_exporter::platform
