#pragma once
// The seam for asking the user for a file: what to ask, and the answer that comes back later.
// The GTK implementation is gtk::NativeFileChooser; tests record the requests and answer them
// (tests/support/effects.hpp).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvk310_exporter::platform {

enum class ChooserAction { Open, Save };

// One named filter: a file passes when its name ends with "." and one of the suffixes, or matches
// one of the glob patterns ("*.client").
struct FileFilter {
    std::string name;
    std::vector<std::string> suffixes;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The kinds of file the program asks for. Saving and opening ".client" files are one kind, and
// so are exporting and importing ".cprefs" files.
enum class FileKind { None, Pdf, Csv, Client, ClientPreferences, Logo };

struct ChooserRequest {
    ChooserAction action = ChooserAction::Open;
    std::string title;                          // empty: no title
    std::vector<FileFilter> filters;            // the first one is made the current filter
    std::optional<std::string> suggested_name;  // the name a save dialog starts with
    FileKind kind = FileKind::None;
    // Where the dialog opens; absent: the toolkit's choice.
    std::optional<std::filesystem::path> folder = std::nullopt;
    friend bool operator==(const ChooserRequest&, const ChooserRequest&) = default;
};

// Accept is the user's confirmation; cancelling and closing the dialog both answer Cancel.
enum class ChooserResponse { Accept, Cancel };

struct ChosenFile {
    std::string uri;                            // what the chooser gave, for the log
    std::optional<std::filesystem::path> path;  // absent for a file outside the local file system
    friend bool operator==(const ChosenFile&, const ChosenFile&) = default;
};

struct ChooserAnswer {
    ChooserResponse response = ChooserResponse::Cancel;
    std::optional<ChosenFile> file;  // may be absent even with Accept
    friend bool operator==(const ChooserAnswer&, const ChooserAnswer&) = default;
};

using ChooserCallback = std::function<void(ChooserAnswer)>;

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // Shows a modal chooser and returns at once; `on_answer` is called once, on the main thread,
    // when the user has answered. Main thread only.
    virtual void choose(ChooserRequest request, ChooserCallback on_answer) = 0;
};

// A chooser in front of another that gives each request of a kind, unless it names a folder, the
// folder of the file last accepted for that kind in this run, or `fallback()` when there is none
// or it is no folder any more. The toolkit's own choice would be the working folder, which is
// the program's. Main thread only, like the chooser behind it.
class FolderMemory : public FileChooser {
  public:
    FolderMemory(FileChooser& inner, std::function<std::filesystem::path()> fallback);
    void choose(ChooserRequest request, ChooserCallback on_answer) override;

  private:
    FileChooser& inner_;
    std::function<std::filesystem::path()> fallback_;
    // Shared with the answers still to come.
    std::shared_ptr<std::map<FileKind, std::filesystem::path>> last_;
};

}  // namespace tvk310_exporter::platform
