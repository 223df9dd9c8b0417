#pragma once
// The one way the application writes a file: the whole content goes to a new temporary file in
// the target's folder, is flushed to the disk, and the temporary file is renamed over the target
// (Windows: MoveFileExW, replacing and writing through). A crash or a full disk therefore leaves
// either the old file or the new one, never a part of either.
//
// A target that is a symbolic link is followed: the file it leads to is replaced and the link
// stays. The new file gets the default permissions of a newly created file.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tvk310_exporter::platform {

// Replaces (or creates) `target` with `content`. On any failure the temporary file is removed,
// the target is left as it was, and the error names the step and the path followed by the
// system's text, e.g. `Cannot create a file in "/no/such": No such file or directory`.
std::expected<void, std::string> write_file(const std::filesystem::path& target,
                                            std::string_view content);

// Several files replaced as one: each content goes to its temporary file first, and the targets
// are replaced only once every temporary file is written and every old file is kept (by a second
// link, or a copy). A rename that fails after an earlier one (a target turned into a folder, or
// held open on Windows) puts the earlier targets back as they were. So a failure leaves every
// target as it was; an old file that can be kept neither way fails the write before any rename.
// A writer killed during the renames leaves a record of the swap (beside the first target as
// given, also when that is a link into another folder), by which the next sweep of the folder
// (remove_stale_temporaries) puts the old files back: after it, the targets are all old or all
// new. A record that a refused roll-back left stays for the next start; a later write of the
// same files that puts them all in place ends it, and every other record of them whose writer
// is gone or is this process (a live writer's, of the program running twice, is left alone).
// The error is that of the first step that failed, as from write_file, with the index of its
// file.
struct FileContent {
    std::filesystem::path target;
    std::string_view content;
};
struct FilesFailure {
    std::size_t index = 0;
    std::string message;
};
std::expected<void, FilesFailure> write_files(std::span<const FileContent> files);

// The whole file, read in binary; the error is "Failed to read file: " and the system's text.
// With `at_most`, reading stops there: a longer file gives only its first `at_most` bytes.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path,
                                                  std::size_t at_most = std::string::npos);

// A writer killed between creating its temporary file and the rename leaves that file behind.
// This removes, in `folder`, the temporary files of `write_file` whose writer is gone: the process
// named in the file's name no longer runs. A file named by this process's id is never removed
// here, whatever its time (it may be a write in flight); one left by an earlier process of the
// same id goes with the next process of another id. With `target`, only those of that target's
// file name. Before that, the swaps of write_files whose writer is gone (also where its id is
// another process's now) are undone, the newest first, whatever their targets: their old files
// are put back and their records removed; a kept file whose record stays is not swept. Without
// `target`, also the records in the folders that the folder's links lead into.
// `write_file` does this for its target before it writes; the start-up does it for the data
// folder. Files that cannot be removed are skipped; gives the number removed.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                     const std::filesystem::path* target = nullptr);

// `path` opened in binary for reading (Windows: by its UTF-16 name, which `fopen` cannot take);
// null with errno set.
std::FILE* open_binary(const std::filesystem::path& path);

// A process as a later start sees it: its id and when it started ("" where the system cannot
// tell), so that another process given the same id later is not taken for it.
struct ProcessIdentity {
    std::uint64_t id = 0;
    std::string started;
};

// For tests of interrupted writes: a hook before each step of write_files and of the sweep that
// changes the disk (a test's child process kills itself there), and a file system on which a
// replaced file cannot be kept by a second link, or not even by a copy. `refuse_rename`, asked
// before each rename over a file, refuses it when it says so (an immutable file, or one held open
// on Windows). `this_process` stands in for this process, `process_started` for the system's
// answer to which process has an id now (none: no process has it). Set before any write runs;
// unset, each step costs one test.
struct WriteHooks {
    std::function<void()> before_step;
    bool refuse_links = false;
    bool refuse_copies = false;
    std::function<bool(const std::filesystem::path& file)> refuse_rename = {};
    std::optional<ProcessIdentity> this_process = {};
    std::function<std::optional<std::string>(std::uint64_t id)> process_started = {};
};
void set_write_hooks_for_testing(WriteHooks hooks);

namespace detail {

// Runs the hook of WriteHooks, if any (the steps of each system's writer call it too).
void before_step();

// The file a write to `target` replaces: `target` with its symbolic links followed.
std::filesystem::path resolve_target(const std::filesystem::path& target);

// The name of the n-th temporary file tried for `target`, in the same folder:
// "." + file name + ".tmp-" + process id + "-" + counter + "-" + attempt.
std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt);

// "." + file name + `mark` + process id + "-" + counter + "-" + attempt, in the same folder.
std::filesystem::path numbered_name(const std::filesystem::path& target, std::string_view mark,
                                    unsigned attempt);

// The steps of write_file (each system has its own): `content` written to a new temporary file
// beside `file` (links already followed) and flushed; a file renamed over `file`, replacing it,
// and left where it was when that fails; a temporary file removed.
std::expected<std::filesystem::path, std::string> write_temporary(const std::filesystem::path& file,
                                                                  std::string_view content);
std::expected<void, std::string> rename_over(const std::filesystem::path& from,
                                             const std::filesystem::path& file);
void discard_temporary(const std::filesystem::path& temp);

// rename_over, unless WriteHooks refuses it.
std::expected<void, std::string> rename_or_refuse(const std::filesystem::path& from,
                                                  const std::filesystem::path& file);

// The temporary file renamed over `file`, removed when that fails.
std::expected<void, std::string> move_into_place(const std::filesystem::path& temp,
                                                 const std::filesystem::path& file);

// The start of the process that has that id now: none when no process has it, "" when one
// runs but its start cannot be read (POSIX and Windows each have their own).
std::optional<std::string> process_started(std::uint64_t id);
std::uint64_t current_process_id();

// This process, or the stand-in of WriteHooks.
ProcessIdentity current_process();
// The start of the process of that id, or the stand-in's answer.
std::optional<std::string> started_process(std::uint64_t id);

}  // namespace detail
}  // namespace tvk310_exporter::platform
