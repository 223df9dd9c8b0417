// The one file writer: whole files or nothing, the old file kept when the replacement fails.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_writer.hpp"

namespace tvk310_exporter::platform {
namespace {

class FileWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tvk_writer_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // The names in the folder: a failed write leaves no temporary file behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path folder;
};

TEST_F(FileWriter, WritesNewFilesAndReplacesOldOnesWhole) {
    auto target = folder / "config.ron";
    ASSERT_TRUE(write_file(target, "(dark_theme:false)"));
    EXPECT_EQ(read(target), "(dark_theme:false)");

    put(target, std::string(10000, 'x'));  // longer than what replaces it: nothing of it stays
    ASSERT_TRUE(write_file(target, "(dark_theme:true)"));
    EXPECT_EQ(read(target), "(dark_theme:true)");

    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(write_file(target, big));
    EXPECT_EQ(read(target), big);
    ASSERT_TRUE(write_file(target, ""));
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(names(), std::vector<std::string>{"config.ron"});
}

TEST_F(FileWriter, AMissingFolderFailsWithTheSystemsText) {
    auto result = write_file(folder / "no" / "such" / "report.csv", "a;b\n");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Cannot create a file in \"" + (folder / "no" / "such").string() +
                                  "\": No such file or directory");
    EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(FileWriter, AFailedRenameRemovesTheTemporaryFileAndLeavesTheTargetAlone) {
    // A folder with something in it cannot be replaced by a file.
    auto target = folder / "data.client";
    std::filesystem::create_directory(target);
    put(target / "inside", "kept");
    auto result = write_file(target, "new");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Cannot replace \"" + target.string() + "\": Is a directory");
    EXPECT_EQ(read(target / "inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"data.client"});
}

TEST_F(FileWriter, AFullDiskKeepsTheOldFileWhole) {
    // A file size limit makes the write fail part-way, as a full disk does; in a child process,
    // so that the limit ends with it.
    auto target = folder / "intermediate.json";
    const std::string old(1000, 'o');
    put(target, old);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto result = write_file(target, std::string(100000, 'n'));
        std::string text = result ? "written" : result.error();
        (void)!::write(pipe_fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string reported;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) reported.append(chunk, n);
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(reported.rfind("Cannot write \"" + folder.string() + "/.intermediate.json.tmp-", 0),
              0u)
        << reported;
    EXPECT_NE(reported.find("\": File too large"), std::string::npos) << reported;
    EXPECT_EQ(read(target), old);
    EXPECT_EQ(names(), std::vector<std::string>{"intermediate.json"});
}

// A writer killed part-way: with SIGXFSZ's default action a file size limit kills the child in
// the middle of its write, as a SIGKILL at that moment would; its temporary file stays behind.
pid_t killed_writer(const std::filesystem::path& target) {
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)write_file(target, std::string(100000, 'k'));
        ::_exit(0);  // not reached
    }
    return child;
}

TEST_F(FileWriter, AKilledWritersTemporaryFileIsRemovedByTheNextWriteOfItsTarget) {
    auto target = folder / "site.client";
    put(target, "old");
    std::vector<std::string> left;
    for (int kill = 0; kill < 2; ++kill) {
        pid_t child = killed_writer(target);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        // Each kill leaves its own file; the second writer removed the first one's before it
        // started.
        const auto now = names();
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(now.back(), "site.client");
        left.push_back(now.front());
    }
    EXPECT_NE(left[0], left[1]);
    EXPECT_EQ(read(target), "old");

    // Another target's leftover and a file that only looks alike are not this write's business.
    put(folder / ".other.pdf.tmp-999999999-0-0", "x");
    put(folder / ".site.client.tmp-notes", "y");
    ASSERT_TRUE(write_file(target, "new"));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{".other.pdf.tmp-999999999-0-0",
                                                 ".site.client.tmp-notes", "site.client"}));
}

TEST_F(FileWriter, TheStartUpCleanupRemovesOnlyTheFilesOfWritersThatAreGone) {
    pid_t child = killed_writer(folder / "report.pdf");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(names().size(), 1u);
    const std::string dead = names().front();
    // A writer that still runs (this process, and process 1) keeps its file, whatever its time:
    // one of this process's id stamped before the start may be a write in flight. The form of
    // older versions, named by a clock reading instead of a process id, is stale.
    const std::string mine = ".config.ron.tmp-" + std::to_string(::getpid()) + "-7-0";
    const std::string stamped_early = ".config.toml.tmp-" + std::to_string(::getpid()) + "-8-0";
    put(folder / mine, "writing");
    put(folder / stamped_early, "writing too");
    std::filesystem::last_write_time(
        folder / stamped_early,
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    put(folder / ".logo.jpg.tmp-1-0-0", "init's");
    put(folder / ".intermediate.json.tmp-5489123467810-0-0", "older version");
    put(folder / "config.ron", "kept");

    EXPECT_EQ(remove_stale_temporaries(folder), 2u);
    EXPECT_EQ(names(),
              (std::vector<std::string>{mine, stamped_early, ".logo.jpg.tmp-1-0-0", "config.ron"}));
    EXPECT_NE(dead, mine);
}

// The file system stamps a file with its coarse tick, so a file made within milliseconds of the
// start carries a time before it. Fresh processes, each sweeping its folder right after making
// its own temporary file, must all find it there.
TEST_F(FileWriter, AFreshProcessKeepsTheTemporaryFileItMadeRightAfterItsStart) {
    constexpr int RUNS = 40;
    int lost = 0;
    for (int run = 0; run < RUNS; ++run) {
        pid_t child = ::fork();
        if (child == 0) {
            ::execl(TVK_FRESH_WRITER, TVK_FRESH_WRITER, folder.c_str(), nullptr);
            ::_exit(3);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        ASSERT_NE(WEXITSTATUS(status), 3) << "cannot start " << TVK_FRESH_WRITER;
        if (WEXITSTATUS(status) != 0) ++lost;
    }
    EXPECT_EQ(lost, 0) << lost << " of " << RUNS << " fresh processes lost their own file";
    EXPECT_TRUE(names().empty());
}

TEST_F(FileWriter, ALinkIsFollowedAndStays) {
    std::filesystem::create_directory(folder / "real");
    put(folder / "real" / "config.ron", "old");
    std::filesystem::create_symlink("real/config.ron", folder / "config.ron");
    ASSERT_TRUE(write_file(folder / "config.ron", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "config.ron"));
    EXPECT_EQ(read(folder / "real" / "config.ron"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"config.ron", "real"}));
}

}  // namespace
}  // namespace tvk310_exporter::platform
