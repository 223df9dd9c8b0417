// What the settings windows make of a chooser's answer, without a display.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/chosen_file.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::dialogs {
namespace {

namespace fs = std::filesystem;

// Only an Accept with a local path whose target exists gives a path, and that path is canonical:
// `..` parts and symlinks resolve to the same file. An Accept without a file, without a local path
// or with a broken link is still accepted but gives no path. A Cancel gives neither, even when it
// carries a file.
TEST(ChosenFile, OnlyAnAcceptedLocalFileThatExistsGivesItsCanonicalPath) {
    test::TempDir dir;
    const auto file = dir.path() / "logo.jpg";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink(file, dir.path() / "link.jpg");
    // The link points at a file that is never made, so it cannot be resolved.
    fs::create_symlink(dir.path() / "missing", dir.path() / "broken.jpg");
    const auto canonical = fs::canonical(file);
    using platform::ChooserResponse;
    using platform::ChosenFile;
    // One check per answer (a table of optionals trips GCC 12's maybe-uninitialized).
    auto check = [](const char* what, platform::ChooserAnswer answer, bool accepted,
                    std::optional<fs::path> path) {
        const auto choice = chosen_file(answer);
        EXPECT_EQ(choice.accepted, accepted) << what;
        EXPECT_EQ(choice.path, path) << what;
    };
    auto accept = [](fs::path path) {
        return platform::ChooserAnswer{ChooserResponse::Accept, ChosenFile{"file://", path}};
    };
    check("plain", accept(file), true, canonical);
    check("relative parts", accept(dir.path() / "sub" / ".." / "logo.jpg"), true, canonical);
    check("link", accept(dir.path() / "link.jpg"), true, canonical);
    check("broken link", accept(dir.path() / "broken.jpg"), true, std::nullopt);
    check("no local path", {ChooserResponse::Accept, ChosenFile{"sftp://h/x", std::nullopt}}, true,
          std::nullopt);
    check("no file", {ChooserResponse::Accept, std::nullopt}, true, std::nullopt);
    check("cancel", {ChooserResponse::Cancel, ChosenFile{"file://", file}}, false, std::nullopt);
}

TEST(PathText, InvalidNamesAreNoTextOrReplaced) {
    EXPECT_EQ(path_text("/a/Plzeň.jpg"), "/a/Plzeň.jpg");
    // The byte 0xff is not valid UTF-8, so `path_text` gives no text. `path_text_lossy` replaces
    // it with the three bytes of the replacement character and keeps the rest.
    EXPECT_EQ(path_text("/a/bad\xff.jpg"), std::nullopt);
    EXPECT_EQ(path_text_lossy("bad\xff.cprefs"), "bad\xEF\xBF\xBD.cprefs");
    EXPECT_EQ(path_of_text("/a/Plzeň.jpg"), fs::path("/a/Plzeň.jpg"));
}

}  // namespace
}  // namespace tvk310_exporter::dialogs
