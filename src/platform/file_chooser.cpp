/*
 * Puts a memory of folders in front of another chooser. For each file kind except None, a request
 * without a folder opens in the folder last accepted for that kind, else in the fallback. The
 * accepted answer's folder is then stored for the next request of the kind.
 */
#include "platform/file_chooser.hpp"

#include <system_error>
#include <utility>

namespace tvk310_exporter::platform {

FolderMemory::FolderMemory(FileChooser& inner, std::function<std::filesystem::path()> fallback)
    : inner_(inner),
      fallback_(std::move(fallback)),
      last_(std::make_shared<std::map<FileKind, std::filesystem::path>>()) {}

void FolderMemory::choose(ChooserRequest request, ChooserCallback on_answer) {
    const FileKind kind = request.kind;
    if (kind == FileKind::None) {
        inner_.choose(std::move(request), std::move(on_answer));
        return;
    }
    // A remembered folder that no longer is a directory, or whose check fails, gives way to
    // fallback_().
    if (!request.folder) {
        std::error_code error;
        const auto last = last_->find(kind);
        if (last != last_->end() && std::filesystem::is_directory(last->second, error))
            request.folder = last->second;
        else
            request.folder = fallback_();
    }
    // The callback holds its own share of the map, so an answer that comes later still records its
    // folder. Only an Accept with a local path that has a parent is remembered.
    inner_.choose(std::move(request),
                  [last = last_, kind, on_answer = std::move(on_answer)](ChooserAnswer answer) {
                      if (answer.response == ChooserResponse::Accept && answer.file &&
                          answer.file->path && answer.file->path->has_parent_path())
                          (*last)[kind] = answer.file->path->parent_path();
                      on_answer(std::move(answer));
                  });
}

}  // namespace tvk310_exporter::platform
