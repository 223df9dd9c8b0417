// Runs of the program, each step through its own functions, that must end with a matching pair
// of intermediate files and never with an older pair over a newer one: failed writes whose
// roll-back is refused, starts whose roll-back is refused, writers whose process id is taken by
// another process, and a data folder whose first file is a link into another folder. Each step
// runs as a process of its own, given by the stand-ins of WriteHooks; a start is the sweep of the
// data folder. Built for Windows too, without the cases that kill a writer.
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
const std::string ELSEWHERE = "elsewhere";  // the folder a linked first file leads into

std::optional<std::string> held(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The processes of a run: the first, a later one, another later one, and one that was given the
// first one's id after it had gone.
const ProcessIdentity FIRST{101, "start 1"};
const ProcessIdentity SECOND{202, "start 2"};
const ProcessIdentity THIRD{303, "start 3"};
const ProcessIdentity REUSER{101, "start 9"};

struct Step {
    enum Kind { WRITE, FAILED_WRITE, KILLED_WRITE, START } kind;
    ProcessIdentity process;  // the process that runs the step
    std::string pair;         // what a write writes: "<pair> autos" and "<pair> clients"
    // File names, in order, whose next rename is refused (each one once).
    std::vector<std::string> refused = {};
    std::vector<ProcessIdentity> others = {};  // the processes that run beside it
    std::string expected = {};  // the pair both files hold after the step ("": not checked)
};

struct Sequence {
    const char* what;
    bool refuse_links;  // where old files are kept by copies
    bool linked_autos;  // intermediate.json a link into ELSEWHERE
    std::vector<Step> steps;
};

class PairSwap : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tvk_swap_" + std::to_string(detail::current_process_id()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        set_write_hooks_for_testing({});
        fs::remove_all(folder);
    }

    void lay_out(const Sequence& s) const {
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (s.linked_autos) {
            fs::create_directory(folder / ELSEWHERE);
            fs::create_symlink(fs::path(ELSEWHERE) / AUTOS, folder / AUTOS);
        }
    }
    // What both files hold: the pair's name, or how they differ.
    std::string pair() const {
        const auto autos = held(folder / AUTOS);
        const auto clients = held(folder / CLIENTS);
        const std::string a = autos.value_or("(none)");
        const std::string c = clients.value_or("(none)");
        if (a.ends_with(" autos") && c.ends_with(" clients") &&
            a.substr(0, a.size() - 6) == c.substr(0, c.size() - 8))
            return a.substr(0, a.size() - 6);
        return a + " beside " + c;
    }
    // Names other than the two files (and the linked one's folder), in both folders.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const fs::path& f : {folder, folder / ELSEWHERE}) {
            std::error_code error;
            for (const auto& e : fs::directory_iterator(f, error)) {
                const std::string name = e.path().filename().string();
                if (name != AUTOS && name != CLIENTS && name != ELSEWHERE) out.push_back(name);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static WriteHooks hooks_of(const Sequence& s, const Step& step) {
        WriteHooks hooks;
        hooks.refuse_links = s.refuse_links;
        hooks.refuse_rename = [left = step.refused](const fs::path& file) mutable {
            if (left.empty() || file.filename() != left.front()) return false;
            left.erase(left.begin());
            return true;
        };
        hooks.this_process = step.process;
        hooks.process_started = [step](std::uint64_t id) -> std::optional<std::string> {
            if (id == step.process.id) return step.process.started;
            for (const ProcessIdentity& p : step.others)
                if (p.id == id) return p.started;
            return std::nullopt;
        };
        return hooks;
    }

    bool write_pair(const std::string& name) const {
        const std::string autos = name + " autos";
        const std::string clients = name + " clients";
        const FileContent files[] = {{folder / AUTOS, autos}, {folder / CLIENTS, clients}};
        return write_files(files).has_value();
    }

#ifndef _WIN32
    // The write in a child process that kills itself once the first file is in place, before
    // the second one is.
    void killed_write(WriteHooks hooks, const std::string& name) const {
        const pid_t child = ::fork();
        if (child == 0) {
            const fs::path autos = folder / AUTOS;
            const std::string written = name + " autos";
            hooks.before_step = [autos, written] {
                if (held(autos) == written) ::raise(SIGKILL);
            };
            set_write_hooks_for_testing(std::move(hooks));
            (void)write_pair(name);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed";
    }
#endif

    void run(const Sequence& s) const {
        lay_out(s);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            WriteHooks hooks = hooks_of(s, step);
            switch (step.kind) {
                case Step::WRITE:
                case Step::FAILED_WRITE: {
                    set_write_hooks_for_testing(std::move(hooks));
                    const bool written = write_pair(step.pair);
                    set_write_hooks_for_testing({});
                    EXPECT_EQ(written, step.kind == Step::WRITE);
                    break;
                }
                case Step::KILLED_WRITE:
#ifndef _WIN32
                    killed_write(std::move(hooks), step.pair);
#endif
                    break;
                case Step::START:
                    set_write_hooks_for_testing(std::move(hooks));
                    remove_stale_temporaries(folder);
                    set_write_hooks_for_testing({});
                    break;
            }
            if (!step.expected.empty()) {
                EXPECT_EQ(pair(), step.expected);
            }
        }
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }

    fs::path folder;
};

TEST_F(PairSwap, NoRecordUndoesALaterWriteAndNoneIsLost) {
    using enum Step::Kind;
    const Sequence sequences[] = {
        // A copy kept (links refused), the second file's rename refused and so its roll-back:
        // the record stays, and a later good write must not leave it for the next start.
        {"a failed write's record after a good write",
         true,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {FAILED_WRITE, FIRST, "B", {CLIENTS, CLIENTS}, {}, "A"},
          {WRITE, FIRST, "C", {}, {}, "C"},
          {START, SECOND, "", {}, {}, "C"}}},
        // The first file's roll-back refused: mixed until a good write mends it, which a kill
        // before its end must not leave mixed either.
        {"a failed write's mixed pair, then a good write",
         false,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {FAILED_WRITE, FIRST, "B", {CLIENTS, AUTOS}, {}, "B autos beside A clients"},
          {WRITE, FIRST, "C", {}, {}, "C"},
          {START, SECOND, "", {}, {}, "C"}}},
        // The start's roll-back refused once: its kept file must stay for the next start.
        {"a roll-back refused at the start",
         false,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {FAILED_WRITE, FIRST, "B", {CLIENTS, AUTOS}, {}, "B autos beside A clients"},
          {START, SECOND, "", {AUTOS}, {}, ""},
          {START, THIRD, "", {}, {}, "A"}}},
#ifndef _WIN32
        {"a kill between the renames, the start's roll-back refused",
         false,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {KILLED_WRITE, FIRST, "B", {}, {}, "B autos beside A clients"},
          {START, SECOND, "", {AUTOS}, {}, ""},
          {START, THIRD, "", {}, {}, "A"}}},
        // The killed writer's id taken by another process before the next start.
        {"a reused process id, the next writer another process",
         false,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {KILLED_WRITE, FIRST, "B"},
          {START, SECOND, "", {}, {REUSER}, "A"},
          {WRITE, SECOND, "C", {}, {REUSER}, "C"},
          {START, THIRD, "", {}, {}, "C"}}},
        {"a reused process id, the next writer the process that has it",
         false,
         false,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {KILLED_WRITE, FIRST, "B"},
          {WRITE, REUSER, "C", {}, {}, "C"},
          {START, THIRD, "", {}, {}, "C"}}},
        {"the first file a link into another folder",
         false,
         true,
         {{WRITE, FIRST, "A", {}, {}, "A"},
          {KILLED_WRITE, FIRST, "B"},
          {START, SECOND, "", {}, {}, "A"},
          {WRITE, SECOND, "C", {}, {}, "C"},
          {START, THIRD, "", {}, {}, "C"}}},
#endif
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        run(s);
    }
}

#ifndef _WIN32
// A swap of an earlier version, killed between its renames with intermediate.json a link: its
// record, in the older form, lies beside the link's target, and the start still rolls it back.
TEST_F(PairSwap, TheStartRollsBackAnOlderVersionsRecordBesideALinksTarget) {
    const Sequence linked{"", false, true, {}};
    lay_out(linked);
    const fs::path autos = folder / ELSEWHERE / AUTOS;
    const fs::path kept_autos = folder / ELSEWHERE / ".intermediate.json.tmp-101-0-0";
    const fs::path kept_clients = folder / ".intermediate_clients.json.tmp-101-1-0";
    std::ofstream(kept_autos, std::ios::binary) << "A autos";
    std::ofstream(autos, std::ios::binary) << "B autos";
    std::ofstream(folder / CLIENTS, std::ios::binary) << "A clients";
    fs::create_hard_link(folder / CLIENTS, kept_clients);
    const std::string record = autos.string() + '\0' + kept_autos.string() + '\0' +
                               (folder / CLIENTS).string() + '\0' + kept_clients.string() + '\0';
    std::ofstream(folder / ELSEWHERE / ".intermediate.json.pair-101-2-0", std::ios::binary)
        << record;

    set_write_hooks_for_testing(hooks_of(linked, {Step::START, SECOND, ""}));
    remove_stale_temporaries(folder);
    EXPECT_EQ(pair(), "A");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}
#endif

}  // namespace
}  // namespace tvk310_exporter::platform
