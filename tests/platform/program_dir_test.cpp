// The program's own folder, and the lookup that falls back to it.
#include "platform/program_dir.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace fs = std::filesystem;

// Both sides are made canonical, so links or extra path components do not matter; the executable
// itself is expected in that folder.
TEST(ProgramDir, IsTheFolderOfTheRunningExecutable) {
    const auto dir = program_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(fs::canonical(dir), fs::canonical(fs::path(TVK_BINARY_DIR) / "tests" / "platform"));
    EXPECT_TRUE(fs::is_regular_file(dir / "platform_tests"));
}

// Changes the process's working folder for its lifetime and restores the previous one in the
// destructor; copies are deleted so that the restore happens exactly once.
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& to) : previous_(fs::current_path()) {
        fs::current_path(to);
    }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path previous_;
};

// A place holds what is read there when the file at the path, or a file inside the folder at
// the path, reads "full": a file of that name that does not ("empty") does not count.
bool holds_full(const fs::path& path) {
    // A regular file counts only if its whole content is "full"; a folder counts if any regular
    // file at any depth inside it reads "full". For a missing path the error code ends the loop,
    // and the result is false.
    if (fs::is_regular_file(path)) return test::read_file(path) == "full";
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec))
        if (entry.is_regular_file() && test::read_file(entry.path()) == "full") return true;
    return false;
}

TEST(FindInWorkingOr, TheWorkingFolderFirstWhereItHoldsItThenTheProgramsAndNothingCreated) {
    struct Case {
        const char* what;
        fs::path name;
        // files made there beforehand, each with its content
        std::vector<std::pair<fs::path, std::string>> in_working, in_program;
        // True when the expected result is the program folder joined with the name; false when it
        // is the name unchanged, which is relative to the working folder.
        bool beside_program;  // else the name as it stands
    };
    const std::vector<Case> cases = {
        {"in the working folder only", "lang.db", {{"lang.db", "full"}}, {}, false},
        {"beside the program only", "lang.db", {}, {{"lang.db", "full"}}, true},
        {"in both: the working folder's",
         "lang.db",
         {{"lang.db", "full"}},
         {{"lang.db", "full"}},
         false},
        {"in neither: the working folder's", "lang.db", {}, {}, false},
        {"an empty one in the working folder: the program's",
         "lang.db",
         {{"lang.db", "empty"}},
         {{"lang.db", "full"}},
         true},
        {"empty in both: the working folder's",
         "lang.db",
         {{"lang.db", "empty"}},
         {{"lang.db", "empty"}},
         false},
        {"a folder beside the program",
         "resources/fonts",
         {},
         {{"resources/fonts/a.ttf", "full"}},
         true},
        {"only its parent in the working folder",
         "resources/fonts",
         {{"resources/x", "full"}},
         {{"resources/fonts/a.ttf", "full"}},
         true},
        {"the folder in the working folder without what is read there",
         "resources/fonts",
         {{"resources/fonts/build_fonts.py", "empty"}},
         {{"resources/fonts/a.ttf", "full"}},
         true},
        {"the folder in both, holding it in the working folder",
         "resources/fonts",
         {{"resources/fonts/a.ttf", "full"}},
         {{"resources/fonts/a.ttf", "full"}},
         false},
    };
    // Each case gets fresh working and program folders, so files from one case never affect
    // another.
    for (const auto& c : cases) {
        test::TempDir working, program;
        for (const auto& [root, files] :
             {std::pair{&working, &c.in_working}, std::pair{&program, &c.in_program}})
            for (const auto& [file, content] : *files) {
                fs::create_directories((root->path() / file).parent_path());
                test::write_file(root->path() / file, content);
            }
        // The entries of the working folder are listed before the lookup and compared with a
        // listing taken afterwards, so the lookup must create nothing there, not even an empty
        // parent folder.
        const auto before = fs::recursive_directory_iterator(working.path());
        std::vector<fs::path> working_before(fs::begin(before), fs::end(before));
        // The working folder is switched only after the setup, so that the relative name resolves
        // inside it; it is restored at the end of each loop pass.
        WorkingFolder cwd(working.path());
        const auto found = find_in_working_or(program.path(), c.name, holds_full);
        // For "in both: the working folder's" the expected value is "lang.db" itself, not an
        // absolute path; for "an empty one in the working folder" it is the program folder joined
        // with "lang.db".
        EXPECT_EQ(found, c.beside_program ? program.path() / c.name : c.name) << c.what;
        const auto after = fs::recursive_directory_iterator(working.path());
        EXPECT_EQ(std::vector<fs::path>(fs::begin(after), fs::end(after)), working_before)
            << c.what;
    }
    // A program folder that the system could not tell: only the working folder counts.
    test::TempDir working;
    WorkingFolder cwd(working.path());
    // With an empty program folder, the name comes back unchanged even though nothing named
    // lang.db exists in the working folder.
    EXPECT_EQ(find_in_working_or({}, "lang.db", holds_full), fs::path("lang.db"));
}

}  // namespace
}  // namespace tvk310_exporter::platform
