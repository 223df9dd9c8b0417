// The two intermediate files of a download against a writer killed at any step: once the next
// start has swept the data folder, both files are the old ones or both the new ones, and nothing
// else is left. Each kill is a child process that sends itself SIGKILL before its n-th step.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_writer.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace fs = std::filesystem;

const std::string AUTOS = "intermediate.json";
const std::string CLIENTS = "intermediate_clients.json";

// What a name holds: a file's content, "(folder)", or none.
using Held = std::optional<std::string>;

class PairKill : public ::testing::Test {
  protected:
    void SetUp() override {
        // In memory where there is such a folder: each write flushes its files several times.
        std::error_code error;
        const fs::path memory = "/dev/shm";
        folder = (fs::is_directory(memory, error) ? memory : fs::temp_directory_path()) /
                 ("tvk_pair_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    Held held(const std::string& name) const {
        const fs::path path = folder / name;
        if (fs::is_directory(path)) return "(folder)";
        if (!fs::exists(path)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void lay_out(const std::string& name, const Held& content) const {
        if (content == "(folder)")
            fs::create_directory(folder / name);
        else if (content)
            std::ofstream(folder / name, std::ios::binary) << *content;
    }
    // Names in the folder other than the two files.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name != AUTOS && name != CLIENTS) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    std::expected<void, FilesFailure> write_pair(const std::string& autos,
                                                 const std::string& clients) const {
        const FileContent files[] = {{folder / AUTOS, autos}, {folder / CLIENTS, clients}};
        return write_files(files);
    }

    fs::path folder;
};

// Runs `work` in a child that kills itself before its `step`-th step of writing (from 0), with
// `hooks`' file system; whether the kill came before the work's end.
bool killed_at(unsigned step, WriteHooks hooks, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        unsigned taken = 0;
        hooks.before_step = [&taken, step] {
            if (taken++ == step) ::raise(SIGKILL);
        };
        set_write_hooks_for_testing(std::move(hooks));
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) ADD_FAILURE() << "no child";
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

constexpr unsigned MAX_STEPS = 64;  // far above the steps of one pair write or one sweep

// Every step of a pair write killed, and every step of the next start's sweep killed after each
// of those, with the start after that completing. Old files of each kind, with hard links and
// where they are refused (the replaced files are then kept by copies), and with the second rename
// failing (a folder in its place), so that the writer puts the first file back itself. And a
// write that fails first, its renames refused (the names in `refused`, in order, each once) so
// that its roll-back is refused too, in the same process as the good write after it, which then
// ends that swap's record.
TEST_F(PairKill, AfterAKillAtAnyStepTheNextStartLeavesAMatchingPair) {
    const struct {
        const char* what;
        Held autos, clients;
        bool refuse_links;
        std::vector<std::string> refused = {};
    } cases[] = {
        {"both old files", "old autos", "old clients", false},
        {"both old files, copied", "old autos", "old clients", true},
        {"no old files", std::nullopt, std::nullopt, false},
        {"only the old clients file, copied", std::nullopt, "old clients", true},
        {"clients blocked by a folder", "old autos", "(folder)", false},
        {"clients blocked by a folder, copied", "old autos", "(folder)", true},
        {"after a failed write, copied", "old autos", "old clients", true, {CLIENTS, CLIENTS}},
        {"after a failed write that left them mixed",
         "old autos",
         "old clients",
         false,
         {CLIENTS, AUTOS}},
    };
    const std::string new_autos = "{\"Package\":new autos}";
    const std::string new_clients = "{\"Package\":new clients}";
    unsigned kills = 0;
    unsigned mismatched = 0;
    unsigned left_behind = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = [&] {
            if (!c.refused.empty()) (void)write_pair("failed autos", "failed clients");
            (void)write_pair(new_autos, new_clients);
        };
        WriteHooks hooks{{}, c.refuse_links, false};
        hooks.refuse_rename = [left = c.refused](const fs::path& file) mutable {
            if (left.empty() || file.filename() != left.front()) return false;
            left.erase(left.begin());
            return true;
        };
        const auto start = [&] { remove_stale_temporaries(folder); };
        const auto fresh = [&] {
            fs::remove_all(folder);
            fs::create_directories(folder);
            lay_out(AUTOS, c.autos);
            lay_out(CLIENTS, c.clients);
        };
        const auto check = [&](const std::string& when) {
            const Held autos = held(AUTOS);
            const Held clients = held(CLIENTS);
            const bool old_pair = autos == c.autos && clients == c.clients;
            const bool new_pair = autos == new_autos && clients == new_clients;
            if (!old_pair && !new_pair) {
                ++mismatched;
                ADD_FAILURE() << when << ": " << autos.value_or("(none)") << " beside "
                              << clients.value_or("(none)");
            }
            if (!leftovers().empty()) {
                ++left_behind;
                ADD_FAILURE() << when << ": left " << leftovers().front();
            }
        };
        bool written_whole = false;
        for (unsigned step = 0; step < MAX_STEPS && !written_whole; ++step) {
            bool swept_whole = false;
            for (unsigned sweep_step = 0; sweep_step < MAX_STEPS && !swept_whole; ++sweep_step) {
                fresh();
                if (!killed_at(step, hooks, write)) {
                    written_whole = true;
                    start();
                    check("not killed");
                    break;
                }
                ++kills;
                if (killed_at(sweep_step, {}, start))
                    ++kills;
                else
                    swept_whole = true;
                start();
                check("killed at step " + std::to_string(step) + ", the start at step " +
                      std::to_string(sweep_step));
            }
        }
        EXPECT_TRUE(written_whole) << "the write never ran to its end";
    }
    std::cout << "pair write: " << kills << " kills, " << mismatched << " mismatched pairs, "
              << left_behind << " with files left behind\n";
    EXPECT_GT(kills, 200u);
}

// A replaced file that can be kept neither by a link nor by a copy, and a second rename that
// fails: the write fails and the first file is still the old one.
TEST_F(PairKill, AFailedCopyAndAFailedRenameKeepTheOldFile) {
    const struct {
        const char* what;
        bool refuse_links, refuse_copies;
    } cases[] = {{"linked", false, false}, {"copied", true, false}, {"not kept", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        lay_out(AUTOS, "old autos");
        lay_out(CLIENTS, "(folder)");
        set_write_hooks_for_testing({{}, c.refuse_links, c.refuse_copies});
        const auto written = write_pair("new autos", "new clients");
        set_write_hooks_for_testing({});
        ASSERT_FALSE(written);
        EXPECT_NE(written.error().message.find(folder.string()), std::string::npos)
            << written.error().message;
        EXPECT_EQ(held(AUTOS), "old autos");
        EXPECT_EQ(held(CLIENTS), "(folder)");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tvk310_exporter::platform
