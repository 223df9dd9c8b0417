#include "platform/file_writer.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

ProcessIdentity current_process() {
    if (hooks().this_process) return *hooks().this_process;
    // Read once per process; a child made by fork has an id, and a start, of its own.
    static std::mutex guard;
    static ProcessIdentity self;
    const std::lock_guard lock(guard);
    if (self.id != current_process_id()) {
        self.id = current_process_id();
        self.started = process_started(self.id).value_or(std::string());
    }
    return self;
}

std::optional<std::string> started_process(std::uint64_t id) {
    if (hooks().process_started) return hooks().process_started(id);
    return process_started(id);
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

std::filesystem::path numbered_name(const std::filesystem::path& target, std::string_view mark,
                                    unsigned attempt) {
    // Unique within the process by the counter, across running processes by the process id,
    // which also tells a later cleaner whether the writer is still there.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name(".");
    name += target.filename();
    name += std::string(mark) + std::to_string(current_process().id) + "-" +
            std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return target.parent_path() / name;
}

std::expected<void, std::string> rename_or_refuse(const std::filesystem::path& from,
                                                  const std::filesystem::path& file) {
    if (hooks().refuse_rename && hooks().refuse_rename(file)) {
        const std::u8string name = file.u8string();
        return std::unexpected(
            "Cannot replace \"" + std::string(name.begin(), name.end()) +
            "\": " + std::make_error_code(std::errc::operation_not_permitted).message());
    }
    return rename_over(from, file);
}

std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt) {
    return numbered_name(target, ".tmp-", attempt);
}

std::expected<void, std::string> move_into_place(const std::filesystem::path& temp,
                                                 const std::filesystem::path& file) {
    auto moved = rename_or_refuse(temp, file);
    if (!moved) discard_temporary(temp);
    return moved;
}

}  // namespace tvk310_exporter::platform::detail

namespace tvk310_exporter::platform {
namespace {

constexpr std::string_view TEMP_MARK = ".tmp-";
// The record of a swap of several files in flight: "." first target ".pair-" and the numbers.
constexpr std::string_view SWAP_MARK = ".pair-";

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

struct TemporaryName {
    std::string target;  // the file name it was written for
    std::string writer;  // the process id (or, from older versions, another number)
};

// "." target `kind` digits "-" digits "-" digits, or nothing.
std::optional<TemporaryName> parse_temporary(std::string_view name,
                                             std::string_view kind = TEMP_MARK) {
    if (!name.starts_with('.')) return std::nullopt;
    const std::size_t mark = name.rfind(kind);
    if (mark == std::string_view::npos || mark < 2) return std::nullopt;
    std::string_view numbers = name.substr(mark + kind.size());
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

enum class Writer { THIS, LIVE, GONE };

// The writer of a file or record by the id in its name and, where it was recorded, its start.
Writer writer_of(const std::string& id_text, const std::string& started) {
    std::uint64_t id = 0;
    const auto* end = id_text.data() + id_text.size();
    const auto [at, ec] = std::from_chars(id_text.data(), end, id);
    // Older versions named their files by a clock reading, far above any process id.
    if (ec != std::errc() || at != end || id > 0x7FFFFFFF) return Writer::GONE;
    // A file of this process may be a write in flight on another thread. Its time stamp cannot
    // tell it from an earlier process's of the same id: the file system's tick is coarser than
    // the clock, so a file made just after the start looks older than the process. A recorded
    // start can.
    const ProcessIdentity self = detail::current_process();
    if (id == self.id)
        return started.empty() || self.started.empty() || started == self.started ? Writer::THIS
                                                                                  : Writer::GONE;
    const auto running = detail::started_process(id);
    if (!running) return Writer::GONE;
    // Another process given the id since: its start is not the writer's.
    return started.empty() || running->empty() || *running == started ? Writer::LIVE : Writer::GONE;
}

bool writer_gone(const TemporaryName& name) {
    return writer_of(name.writer, std::string()) == Writer::GONE;
}

// One file of a swap: the target (links followed) and its previous content, kept under a
// temporary name (a second link to the same file, or a copy where links are refused); none when
// there was no file.
struct Swapped {
    std::filesystem::path file;
    std::optional<std::filesystem::path> kept;
    bool taken_over = false;  // kept by an earlier, unfinished swap
};

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return a.lexically_normal() == b.lexically_normal() || std::filesystem::equivalent(a, b, error);
}

// The record of a swap, each field ended by a NUL, which no path holds: an empty field, the
// writer's start, the swap's place in the order of swaps, then each file's target and kept name
// (empty for none). Older versions wrote only the targets and kept names.
std::string swap_record(const std::string& started, std::uint64_t order,
                        const std::vector<Swapped>& swaps) {
    std::string text(1, '\0');
    text += started + '\0' + std::to_string(order) + '\0';
    for (const Swapped& s : swaps) {
        text += utf8(s.file) + '\0';
        text += (s.kept ? utf8(*s.kept) : std::string()) + '\0';
    }
    return text;
}

struct SwapRecord {
    std::filesystem::path path;
    Writer writer = Writer::GONE;
    std::optional<std::uint64_t> order;  // none in the older form
    std::filesystem::file_time_type time;
    std::optional<std::vector<Swapped>> swaps;  // none when it cannot be read
};

void read_swap_record(SwapRecord& record, const std::string& writer_id) {
    std::string started;
    const auto readable = [&]() -> bool {
        auto text = read_file(record.path, 1 << 20);
        if (!text || text->empty() || text->back() != '\0') return false;
        std::vector<std::string_view> fields;
        for (std::string_view rest = *text; !rest.empty();) {
            const std::size_t end = rest.find('\0');
            fields.push_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        std::size_t first = 0;
        if (fields.front().empty()) {
            std::uint64_t order = 0;
            if (fields.size() < 3 || !all_digits(fields[2])) return false;
            std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), order);
            started = fields[1];
            record.order = order;
            first = 3;
        }
        if ((fields.size() - first) % 2 != 0) return false;
        std::vector<Swapped> swaps;
        for (std::size_t i = first; i < fields.size(); i += 2) {
            if (fields[i].empty()) return false;
            swaps.push_back({from_utf8(fields[i]), fields[i + 1].empty()
                                                       ? std::nullopt
                                                       : std::optional(from_utf8(fields[i + 1]))});
        }
        record.swaps = std::move(swaps);
        return true;
    };
    if (!readable()) record.order.reset();
    record.writer = writer_of(writer_id, started);
}

// The folders to look in, each once.
void add_folder(std::vector<std::filesystem::path>& folders, const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (const auto& f : folders)
        if (same_file(f, folder)) return;
    folders.push_back(folder);
}

// The records of swaps in `folders`, the newest first: those with an order by it, then those of
// older versions by their time.
std::vector<SwapRecord> swap_records(const std::vector<std::filesystem::path>& folders) {
    std::vector<SwapRecord> records;
    for (const auto& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const auto name = parse_temporary(entry.path().filename().string(), SWAP_MARK);
            if (!name || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
            SwapRecord record;
            record.path = entry.path();
            record.time = entry.last_write_time(error);
            read_swap_record(record, name->writer);
            records.push_back(std::move(record));
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const SwapRecord& a, const SwapRecord& b) {
        if (a.order.has_value() != b.order.has_value()) return a.order.has_value();
        return a.order ? *a.order > *b.order : a.time > b.time;
    });
    return records;
}

// Every file of an unfinished swap as it was before it: each kept file back in its place, each
// file that was not there removed. A kept file already put back is gone; one that is still the
// same file as its target is only dropped. Whether every file is back: a kept file that cannot
// be put back stays, with the record, for the next start to try again. Counts what it removed.
bool roll_back(const std::vector<Swapped>& swaps, std::size_t& removed) {
    bool back = true;
    for (const Swapped& s : swaps) {
        std::error_code error;
        if (!s.kept) {
            // A folder in the target's place was there before; only the swap's file goes.
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(s.file, error)))
                continue;
            detail::before_step();
            std::filesystem::remove(s.file, error);
            continue;
        }
        if (!std::filesystem::exists(std::filesystem::symlink_status(*s.kept, error))) continue;
        if (!std::filesystem::equivalent(*s.kept, s.file, error)) {
            detail::before_step();
            if (!detail::rename_or_refuse(*s.kept, s.file)) {
                back = false;
                continue;
            }
        }
        detail::before_step();
        detail::discard_temporary(*s.kept);
        ++removed;
    }
    return back;
}

// A swap whose writer is gone ends as it began: every file back as it was before it (its
// record is written only once every new file and every kept one is whole, and removed only once
// every new file is in place). Newest first, so that of two swaps of the same files the older
// one's files are those that stay. Leaves in `records` those still there.
std::size_t finish_interrupted_swaps(std::vector<SwapRecord>& records) {
    std::size_t removed = 0;
    std::vector<SwapRecord> left;
    for (SwapRecord& record : records) {
        std::error_code error;
        if (record.writer == Writer::GONE && (!record.swaps || roll_back(*record.swaps, removed))) {
            detail::before_step();
            if (std::filesystem::remove(record.path, error)) {
                ++removed;
                continue;
            }
        }
        left.push_back(std::move(record));
    }
    records = std::move(left);
    return removed;
}

// The names of the kept files that `records` still need: no sweep takes them for temporaries.
std::vector<std::string> kept_names(const std::vector<SwapRecord>& records) {
    std::vector<std::string> names;
    for (const SwapRecord& record : records)
        for (const Swapped& s : record.swaps.value_or(std::vector<Swapped>()))
            if (s.kept) names.push_back(s.kept->filename().string());
    return names;
}

std::size_t remove_temporaries(const std::filesystem::path& folder,
                               const std::filesystem::path* target,
                               const std::vector<std::string>& needed) {
    std::size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return removed;
    const std::string wanted = target ? target->filename().string() : std::string();
    for (const auto& entry : entries) {
        const std::filesystem::path path = entry.path();
        const std::string file_name = path.filename().string();
        const auto name = parse_temporary(file_name);
        if (!name || (target && name->target != wanted)) continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        if (!writer_gone(*name)) continue;
        if (std::find(needed.begin(), needed.end(), file_name) != needed.end()) continue;
        detail::before_step();
        if (std::filesystem::remove(path, error)) ++removed;
    }
    return removed;
}

}  // namespace

std::size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                     const std::filesystem::path* target) {
    std::vector<std::filesystem::path> folders{folder};
    // At the start, also where the folder's links lead, where older versions kept their records.
    std::error_code error;
    if (!target)
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_symlink(error) && entry.is_regular_file(error))
                add_folder(folders, detail::resolve_target(entry.path()));
    // First the swaps a kill interrupted, whose kept files are the old ones to put back.
    auto records = swap_records(folders);
    const std::size_t removed = finish_interrupted_swaps(records);
    return removed + remove_temporaries(folder, target, kept_names(records));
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

std::string keep_failure(const std::filesystem::path& file, const std::string& reason) {
    return "Cannot keep a copy of \"" + utf8(file) + "\": " + reason;
}

// The file as it is before the swap, kept under a temporary name; fails when it is there but
// can be kept neither by a link nor by a copy, for then it could not be put back.
std::expected<Swapped, std::string> keep_previous(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
        return Swapped{file, std::nullopt};
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path kept = detail::temporary_name(file, attempt);
        detail::before_step();
        if (hooks().refuse_links)
            error = std::make_error_code(std::errc::operation_not_permitted);
        else
            std::filesystem::create_hard_link(file, kept, error);
        if (!error) return Swapped{file, kept};
        if (error != std::errc::file_exists) break;
    }
    // Where links are refused (FAT, some network folders), a copy, flushed like any new file.
    if (hooks().refuse_copies)
        return std::unexpected(
            keep_failure(file, std::make_error_code(std::errc::no_space_on_device).message()));
    auto content = read_file(file);
    if (!content) return std::unexpected(keep_failure(file, content.error()));
    auto copy = detail::write_temporary(file, *content);
    if (!copy) return std::unexpected(std::move(copy.error()));
    return Swapped{file, std::move(*copy)};
}

// The multi-file swaps of this process, one at a time: any other record of this process is then
// that of a swap that has ended.
std::mutex& swap_lock() {
    static std::mutex lock;
    return lock;
}

bool of_these_files(const SwapRecord& record, const std::vector<Swapped>& swaps) {
    if (record.writer == Writer::LIVE || !record.swaps) return false;
    return std::any_of(record.swaps->begin(), record.swaps->end(), [&swaps](const Swapped& o) {
        return std::any_of(swaps.begin(), swaps.end(),
                           [&o](const Swapped& s) { return same_file(s.file, o.file); });
    });
}

// A file that an earlier swap of these files left unfinished (its roll-back refused) was, before
// it, that swap's kept file: this swap keeps that one instead of its own, so that undoing this
// swap also undoes that one, and ending it may drop that record. The oldest such file wins.
void take_over_unfinished(std::vector<Swapped>& swaps,
                          const std::vector<std::filesystem::path>& folders) {
    const auto records = swap_records(folders);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!of_these_files(*record, swaps)) continue;
        for (const Swapped& o : *record->swaps) {
            std::error_code error;
            if (!o.kept ||
                !std::filesystem::exists(std::filesystem::symlink_status(*o.kept, error)) ||
                std::filesystem::equivalent(*o.kept, o.file, error))
                continue;
            for (std::size_t i = 0; i < swaps.size(); ++i) {
                if (swaps[i].taken_over || !same_file(swaps[i].file, o.file)) continue;
                if (swaps[i].kept) {
                    detail::before_step();
                    detail::discard_temporary(*swaps[i].kept);
                }
                swaps[i].kept = o.kept;
                swaps[i].taken_over = true;
            }
        }
    }
}

// Once this swap's files are all in place, the records of earlier swaps of them (a roll-back
// refused, or a writer gone) would put older files back over them: each goes, then the kept
// files it alone named. A live writer's record is not this swap's business.
void supersede_unfinished(const std::filesystem::path& own, const std::vector<Swapped>& swaps,
                          const std::vector<std::filesystem::path>& folders) {
    for (const SwapRecord& record : swap_records(folders)) {
        if (same_file(record.path, own) || !of_these_files(record, swaps)) continue;
        std::error_code error;
        detail::before_step();
        if (!std::filesystem::remove(record.path, error)) continue;
        for (const Swapped& o : *record.swaps) {
            if (!o.kept || std::any_of(swaps.begin(), swaps.end(),
                                       [&o](const Swapped& s) { return s.kept == o.kept; }))
                continue;
            detail::before_step();
            detail::discard_temporary(*o.kept);
        }
    }
}

// The order of a swap among all swaps, also those of other processes: the clock, and above the
// last one of this process where the clock stands still or goes back. Under the swap lock.
std::uint64_t next_order() {
    static std::uint64_t last = 0;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    last = std::max(last + 1, static_cast<std::uint64_t>(std::max<std::int64_t>(now, 0)));
    return last;
}

// The record of a swap of `swaps`, beside the first target as given (where the start looks,
// when the target is a link into another folder), written whole before the first rename.
std::expected<std::filesystem::path, std::string> record_swap(const std::filesystem::path& beside,
                                                              const std::vector<Swapped>& swaps) {
    std::filesystem::path record;
    std::error_code error;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        record = detail::numbered_name(beside, SWAP_MARK, attempt);
        if (!std::filesystem::exists(std::filesystem::symlink_status(record, error))) break;
    }
    detail::before_step();
    auto temp = detail::write_temporary(
        record, swap_record(detail::current_process().started, next_order(), swaps));
    if (!temp) return std::unexpected(std::move(temp.error()));
    detail::before_step();
    if (auto moved = detail::move_into_place(*temp, record); !moved)
        return std::unexpected(std::move(moved.error()));
    return record;
}

// With `taken_over`, also the kept files of earlier swaps that this one took over.
void discard_kept(const std::vector<Swapped>& swaps, bool taken_over = false) {
    for (const Swapped& s : swaps) {
        detail::before_step();
        if (s.kept && (taken_over || !s.taken_over)) detail::discard_temporary(*s.kept);
    }
}

}  // namespace

// The record is the line a kill cannot cross unseen: before it there are only temporary files,
// after it and until every new file is in place the next sweep knows what to put back.
std::expected<void, FilesFailure> write_files(std::span<const FileContent> files) {
    std::unique_lock<std::mutex> swapping;
    if (files.size() > 1) swapping = std::unique_lock(swap_lock());
    std::vector<std::filesystem::path> targets;
    std::vector<std::filesystem::path> folders;
    for (const FileContent& f : files) {
        targets.push_back(detail::resolve_target(f.target));
        add_folder(folders, f.target);
        add_folder(folders, targets.back());
    }
    auto records = swap_records(folders);
    finish_interrupted_swaps(records);
    const std::vector<std::string> needed = kept_names(records);
    for (const auto& file : targets)
        remove_temporaries(file.has_parent_path() ? file.parent_path() : ".", &file, needed);

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> written;  // temp, file
    for (std::size_t i = 0; i < files.size(); ++i) {
        detail::before_step();
        auto temp = detail::write_temporary(targets[i], files[i].content);
        if (!temp) {
            for (const auto& done : written) detail::discard_temporary(done.first);
            return std::unexpected(FilesFailure{written.size(), std::move(temp.error())});
        }
        written.emplace_back(std::move(*temp), targets[i]);
    }
    const auto discard_new = [&written](std::size_t from) {
        for (std::size_t j = from; j < written.size(); ++j)
            detail::discard_temporary(written[j].first);
    };
    if (written.size() == 1) {
        detail::before_step();
        if (auto moved = detail::move_into_place(written[0].first, written[0].second); !moved)
            return std::unexpected(FilesFailure{0, std::move(moved.error())});
        return {};
    }
    std::vector<Swapped> swaps;
    for (std::size_t i = 0; i < written.size(); ++i) {
        auto kept = keep_previous(written[i].second);
        if (!kept) {
            discard_new(0);
            discard_kept(swaps);
            return std::unexpected(FilesFailure{i, std::move(kept.error())});
        }
        swaps.push_back(std::move(*kept));
    }
    take_over_unfinished(swaps, folders);
    auto record = record_swap(files.front().target, swaps);
    if (!record) {
        discard_new(0);
        discard_kept(swaps);
        return std::unexpected(FilesFailure{0, std::move(record.error())});
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        detail::before_step();
        if (auto moved = detail::move_into_place(written[i].first, written[i].second); !moved) {
            discard_new(i + 1);
            std::size_t removed = 0;
            std::error_code error;
            // A file that cannot be put back keeps the record for the next start.
            if (roll_back(swaps, removed)) {
                detail::before_step();
                std::filesystem::remove(*record, error);
            }
            return std::unexpected(FilesFailure{i, std::move(moved.error())});
        }
    }
    supersede_unfinished(*record, swaps, folders);
    detail::before_step();
    std::error_code error;
    // A record that stays (it cannot be removed) makes the next start put back the old pair:
    // the files still match, so the kept ones stay for it.
    if (std::filesystem::remove(*record, error)) discard_kept(swaps, true);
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
