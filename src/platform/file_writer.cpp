#include "platform/file_writer.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>
#include <string>
#include <system_error>

namespace tvk310_exporter::platform {
namespace {
WriteHooks& hooks() {
    static WriteHooks installed;
    return installed;
}
}  // namespace

void set_write_hooks_for_testing(WriteHooks installed) { hooks() = std::move(installed); }

}  // namespace tvk310_exporter::platform

namespace tvk310_exporter::platform::detail {

void before_step() {
    if (hooks().before_step) hooks().before_step();
}

std::filesystem::path resolve_target(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    // A loop of links ends here and fails later, when the file behind it is written.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) break;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt) {
    // Unique within the process by the counter, across running processes by the process id,
    // which also tells a later cleaner whether the writer is still there.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name(".");
    name += target.filename();
    name += ".tmp-" + std::to_string(current_process_id()) + "-" +
            std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return target.parent_path() / name;
}

}  // namespace tvk310_exporter::platform::detail

namespace tvk310_exporter::platform {
namespace {

constexpr std::string_view TEMP_MARK = ".tmp-";

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

struct TemporaryName {
    std::string target;  // the file name it was written for
    std::string writer;  // the process id (or, from older versions, another number)
};

// "." target ".tmp-" digits "-" digits "-" digits, or nothing.
std::optional<TemporaryName> parse_temporary(std::string_view name) {
    if (!name.starts_with('.')) return std::nullopt;
    const std::size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string_view::npos || mark < 2) return std::nullopt;
    std::string_view numbers = name.substr(mark + TEMP_MARK.size());
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dash = i < 2 ? numbers.find('-') : numbers.size();
        if (dash == std::string_view::npos) return std::nullopt;
        parts[i] = numbers.substr(0, dash);
        if (!all_digits(parts[i])) return std::nullopt;
        numbers.remove_prefix(i < 2 ? dash + 1 : dash);
    }
    return TemporaryName{std::string(name.substr(1, mark - 1)), std::string(parts[0])};
}

bool writer_gone(const TemporaryName& name) {
    std::uint64_t id = 0;
    const auto* end = name.writer.data() + name.writer.size();
    const auto [at, ec] = std::from_chars(name.writer.data(), end, id);
    // Older versions named their files by a clock reading, far above any process id.
    if (ec != std::errc() || at != end || id > 0x7FFFFFFF) return true;
    // A file of this process may be a write in flight on another thread. Its time stamp cannot
    // tell it from an earlier process's of the same id: the file system's tick is coarser than
    // the clock, so a file made just after the start looks older than the process.
    return id != detail::current_process_id() && !detail::process_running(id);
}

}  // namespace

std::size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                     const std::filesystem::path* target) {
    std::size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return 0;
    const std::string wanted = target ? target->filename().string() : std::string();
    for (const auto& entry : entries) {
        const std::filesystem::path path = entry.path();
        const auto name = parse_temporary(path.filename().string());
        if (!name || (target && name->target != wanted)) continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        if (!writer_gone(*name)) continue;
        detail::before_step();
        if (std::filesystem::remove(path, error)) ++removed;
    }
    return removed;
}

}  // namespace tvk310_exporter::platform

namespace tvk310_exporter::platform {

std::expected<void, std::string> write_file(const std::filesystem::path& target,
                                            std::string_view content) {
    const FileContent file{target, content};
    if (auto written = write_files({&file, 1}); !written)
        return std::unexpected(std::move(written.error().message));
    return {};
}

namespace {

// A target as it was before the renames: kept under a temporary name (a second link to the same
// file, or a copy where links are refused), to be put back when a later rename fails.
struct Previous {
    std::filesystem::path file;
    std::optional<std::filesystem::path> kept;  // none: there was no file
};

Previous keep_previous(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {file, std::nullopt};
    const std::filesystem::path kept = detail::temporary_name(file, 0);
    detail::before_step();
    if (hooks().refuse_links)
        error = std::make_error_code(std::errc::operation_not_permitted);
    else
        std::filesystem::create_hard_link(file, kept, error);
    if (error && hooks().refuse_copies)
        error = std::make_error_code(std::errc::no_space_on_device);
    else if (error)
        std::filesystem::copy_file(file, kept, error);
    if (error) return {file, std::nullopt};
    return {file, kept};
}

void put_back(const Previous& previous) {
    detail::before_step();
    if (previous.kept) {
        (void)detail::move_into_place(*previous.kept, previous.file);
    } else {
        std::error_code error;
        std::filesystem::remove(previous.file, error);
    }
}

}  // namespace

std::expected<void, FilesFailure> write_files(std::span<const FileContent> files) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> written;  // temp, file
    for (const FileContent& f : files) {
        const std::filesystem::path file = detail::resolve_target(f.target);
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        remove_stale_temporaries(folder, &file);
        detail::before_step();
        auto temp = detail::write_temporary(file, f.content);
        if (!temp) {
            for (const auto& done : written) detail::discard_temporary(done.first);
            return std::unexpected(FilesFailure{written.size(), std::move(temp.error())});
        }
        written.emplace_back(std::move(*temp), file);
    }
    if (written.size() == 1) {
        detail::before_step();
        if (auto moved = detail::move_into_place(written[0].first, written[0].second); !moved)
            return std::unexpected(FilesFailure{0, std::move(moved.error())});
        return {};
    }
    std::vector<Previous> previous;
    for (const auto& w : written) previous.push_back(keep_previous(w.second));
    for (std::size_t i = 0; i < written.size(); ++i) {
        detail::before_step();
        if (auto moved = detail::move_into_place(written[i].first, written[i].second); !moved) {
            for (std::size_t j = i + 1; j < written.size(); ++j)
                detail::discard_temporary(written[j].first);
            for (std::size_t j = 0; j < i; ++j) put_back(previous[j]);
            for (std::size_t j = i; j < written.size(); ++j)
                if (previous[j].kept) detail::discard_temporary(*previous[j].kept);
            return std::unexpected(FilesFailure{i, std::move(moved.error())});
        }
    }
    for (const Previous& p : previous) {
        detail::before_step();
        if (p.kept) detail::discard_temporary(*p.kept);
    }
    return {};
}

std::expected<std::string, std::string> read_file(const std::filesystem::path& path,
                                                  std::size_t at_most) {
    const auto failure = [](int error) {
        return std::unexpected("Failed to read file: " +
                               std::error_code(error, std::generic_category()).message());
    };
    std::FILE* file = open_binary(path);
    if (file == nullptr) return failure(errno);
    std::string content;
    char buffer[64 * 1024];
    std::size_t got = 0;
    // A bounded read asks for no more than is still wanted.
    while (content.size() < at_most) {
        got = std::fread(buffer, 1, std::min(sizeof buffer, at_most - content.size()), file);
        if (got == 0) break;
        content.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) return failure(error);
    return content;
}

}  // namespace tvk310_exporter::platform
