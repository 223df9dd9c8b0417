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

TEST(ProgramDir, IsTheFolderOfTheRunningExecutable) {
    const auto dir = program_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(fs::canonical(dir), fs::canonical(fs::path(TVK_BINARY_DIR) / "tests" / "platform"));
    EXPECT_TRUE(fs::is_regular_file(dir / "platform_tests"));
}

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

TEST(FindInWorkingOr, TheWorkingFolderFirstThenTheProgramsAndNothingCreated) {
    struct Case {
        const char* what;
        fs::path name;
        std::vector<fs::path> in_working, in_program;  // files made there beforehand
        bool beside_program;                           // else the name as it stands
    };
    const std::vector<Case> cases = {
        {"in the working folder only", "lang.db", {"lang.db"}, {}, false},
        {"beside the program only", "lang.db", {}, {"lang.db"}, true},
        {"in both: the working folder's", "lang.db", {"lang.db"}, {"lang.db"}, false},
        {"in neither: the working folder's", "lang.db", {}, {}, false},
        {"a folder beside the program", "resources/fonts", {}, {"resources/fonts/a.ttf"}, true},
        {"only its parent in the working folder",
         "resources/fonts",
         {"resources/x"},
         {"resources/fonts/a.ttf"},
         true},
    };
    for (const auto& c : cases) {
        test::TempDir working, program;
        for (const auto& [root, files] :
             {std::pair{&working, &c.in_working}, std::pair{&program, &c.in_program}})
            for (const auto& file : *files) {
                fs::create_directories((root->path() / file).parent_path());
                test::write_file(root->path() / file, "x");
            }
        const auto before = fs::recursive_directory_iterator(working.path());
        std::vector<fs::path> working_before(fs::begin(before), fs::end(before));
        WorkingFolder cwd(working.path());
        const auto found = find_in_working_or(program.path(), c.name);
        EXPECT_EQ(found, c.beside_program ? program.path() / c.name : c.name) << c.what;
        const auto after = fs::recursive_directory_iterator(working.path());
        EXPECT_EQ(std::vector<fs::path>(fs::begin(after), fs::end(after)), working_before)
            << c.what;
    }
    // A program folder that the system could not tell: only the working folder counts.
    test::TempDir working;
    WorkingFolder cwd(working.path());
    EXPECT_EQ(find_in_working_or({}, "lang.db"), fs::path("lang.db"));
}

}  // namespace
}  // namespace tvk310_exporter::platform
