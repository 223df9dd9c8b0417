// Whole starts of the program, each in a process of its own with its own data folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/display.hpp"
#include "support/files.hpp"

#include "app/snapshot.hpp"

extern char** environ;

namespace tvk310_exporter::app {
namespace {

namespace fs = std::filesystem;

struct ProbeRun {
    int status = -1;  // as waitpid gives it
    std::map<std::string, std::string> report;
    std::string stderr_text;
    std::int64_t started_ms = 0, ended_ms = 0;
    bool exited_ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    int signal() const { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }
};

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Start : public test::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        root_ = fs::temp_directory_path() /
                ("tvk_start_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        xdg_ = root_ / "xdg";  // not created: the program makes the whole path
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    fs::path data() const { return xdg_ / "SW-TVK-310"; }

    // `unprivileged`: as root, without the capabilities that write through folder permissions,
    // so that a read-only folder is read-only for the program too.
    ProbeRun probe(const std::string& mode, const fs::path& png = {}, bool unprivileged = false) {
        ProbeRun run;
        auto report = root_ / ("report_" + std::to_string(runs_++) + ".txt");
        auto err = root_ / "stderr.txt";
        std::vector<std::string> args{APP_PROBE, mode, report.string()};
        std::string program = APP_PROBE;
        if (unprivileged && ::geteuid() == 0) {
            program = "/usr/bin/setpriv";
            args.insert(args.begin(),
                        {program, "--bounding-set", "-dac_override,-dac_read_search", "--"});
        }
        if (!png.empty()) args.push_back(png.string());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> env_text{"XDG_DATA_HOME=" + xdg_.string()};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 14) != "XDG_DATA_HOME=") env_text.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addchdir_np(&actions, TVK_BINARY_DIR);
        pid_t pid = 0;
        run.started_ms = now_ms();
        int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << program;
        if (rc != 0) return run;
        // Generous for a loaded machine; a start normally takes well under a second.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &run.status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the program did not end";
                kill(pid, SIGKILL);
                waitpid(pid, &run.status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run.ended_ms = now_ms();
        std::istringstream lines(test::read_file(report));
        for (std::string l; std::getline(lines, l);) {
            auto eq = l.find('=');
            if (eq != std::string::npos) run.report[l.substr(0, eq)] = l.substr(eq + 1);
        }
        run.stderr_text = test::read_file(err);
        return run;
    }

    std::vector<fs::path> crash_files() const {
        std::vector<fs::path> out;
        if (!fs::exists(data() / "logs")) return out;
        for (const auto& e : fs::directory_iterator(data() / "logs"))
            if (e.path().filename().string().starts_with("crash_")) out.push_back(e.path());
        return out;
    }

    fs::path root_, xdg_;
    int runs_ = 0;
};

bool is_light(test::Picture::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool is_dark(test::Picture::Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; }

TEST_F(Start, FirstStartIsLightAndADarkSettingIsDarkBeforeTheWindowShows) {
    const fs::path shots = fs::path(TVK_BINARY_DIR) / "tests" / "app";
    ProbeRun light = probe("start", shots / "start_light.png");
    ASSERT_TRUE(light.exited_ok()) << light.status << "\n" << light.stderr_text;

    // The data folder, the log and the light setting are made on the first start.
    EXPECT_EQ(test::read_file(data() / "config.ron"), "(dark_theme:false)");
    std::string log = test::read_file(data() / "logs" / "latest.log");
    EXPECT_NE(log.find(" debug   tvk310_exporter: "), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << "colour codes in the log";
    EXPECT_EQ(light.report["dark_before_present"], "0");
    EXPECT_EQ(light.report["theme_icon"], "dark-mode-symbolic");
    EXPECT_TRUE(light.report["title"].ends_with(" - 1.0.6")) << light.report["title"];
    EXPECT_EQ(light.report["first_frame"], "1");

    // The window icon and every icon asked for by name come from the compiled-in bundle.
    EXPECT_EQ(light.report["window_icon"], "program-icon");
    for (const char* name :
         {"program-icon", "dark-mode-symbolic", "light-mode-symbolic", "dark-menu-symbolic",
          "light-menu-symbolic", "dark-calendar", "light-calendar", "search"})
        EXPECT_EQ(light.report[std::string("icon.") + name], "1") << name;

    // The stored setting, written in another layout, turns the style dark before the window
    // is shown, and is not rewritten.
    const std::string stored = "Config(dark_theme:true)\n";
    std::ofstream(data() / "config.ron", std::ios::trunc) << stored;
    ProbeRun dark = probe("start", shots / "start_dark.png");
    ASSERT_TRUE(dark.exited_ok()) << dark.status << "\n" << dark.stderr_text;
    EXPECT_EQ(dark.report["dark_before_present"], "1");
    EXPECT_EQ(dark.report["theme_icon"], "light-mode-symbolic");
    EXPECT_EQ(test::read_file(data() / "config.ron"), stored);

    // Both runs wrote into the same log.
    log = test::read_file(data() / "logs" / "latest.log");
    std::size_t starts = 0;
    for (auto at = log.find("Starting, data folder"); at != std::string::npos;
         at = log.find("Starting, data folder", at + 1))
        ++starts;
    EXPECT_EQ(starts, 2u);

    // The window's background follows the theme: near white in the light, near black in the
    // dark style, over the whole content area.
    auto a = test::load_png((shots / "start_light.png").string());
    auto b = test::load_png((shots / "start_dark.png").string());
    ASSERT_GT(a.width, 200);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.25, 0.75}, {0.75, 0.3}}) {
        int x = static_cast<int>(a.width * fx), y = static_cast<int>(a.height * fy);
        EXPECT_TRUE(is_light(a.at(x, y))) << x << "," << y << ": " << a.at(x, y).r;
        EXPECT_TRUE(is_dark(b.at(x, y))) << x << "," << y << ": " << b.at(x, y).r;
    }
}

TEST_F(Start, ALogsFolderThatCannotBeWrittenStopsWithAnErrorBox) {
    const fs::path shots = fs::path(TVK_BINARY_DIR) / "tests" / "app";
    fs::create_directories(data() / "logs");
    fs::permissions(data() / "logs", fs::perms::owner_read | fs::perms::owner_exec);
    ProbeRun run = probe("box", shots / "start_stopped_box.png", true);
    fs::permissions(data() / "logs", fs::perms::owner_all);

    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    const std::string reason =
        "Cannot open " + (data() / "logs" / "latest.log").string() + ": Permission denied";
    // First the reason; GTK may add a line of its own about the box.
    EXPECT_TRUE(run.stderr_text.starts_with(reason + "\n")) << run.stderr_text;
    // The same reason in a box the user has to close; the window never came.
    EXPECT_EQ(run.report["box_text"], "Error");  // tr("ERROR") from the shipped databases
    EXPECT_EQ(run.report["box_title"], "Error");
    EXPECT_EQ(run.report["box_secondary"], reason);
    EXPECT_EQ(run.report.count("first_frame"), 0u);
    EXPECT_FALSE(fs::exists(data() / "logs" / "latest.log"));
    const auto box = test::load_png((shots / "start_stopped_box.png").string());
    EXPECT_GT(box.width, 100);
}

TEST_F(Start, FatalFailureWritesOneCrashFileWithMessageAndPlace) {
    struct Case {
        const char* mode;
        int signal;
        std::vector<std::string> expected;  // besides the place
    };
    const Case cases[] = {
        {"throw", SIGABRT, {"kind: \"uncaught exception\"", "Forced failure for the crash file"}},
        {"worker", SIGABRT, {"Forced failure on a worker"}},
        {"segv", SIGSEGV, {"kind: \"fatal signal\"", "SIGSEGV", "program counter 0x"}},
        // The logs folder is made again, with its parents.
        {"segv_gone", SIGSEGV, {"kind: \"fatal signal\"", "SIGSEGV"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fs::remove_all(xdg_);
        ProbeRun run = probe(c.mode);
        EXPECT_EQ(run.signal(), c.signal) << run.status;
        auto files = crash_files();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        // crash_<digits>.log
        const std::string digits = name.size() > 10 ? name.substr(6, name.size() - 10) : "";
        ASSERT_TRUE(name.starts_with("crash_") && name.ends_with(".log") && !digits.empty() &&
                    digits.find_first_not_of("0123456789") == std::string::npos)
            << name;
        auto ms = std::stoll(digits);
        EXPECT_GE(ms, run.started_ms);
        EXPECT_LE(ms, run.ended_ms);
        std::string text = test::read_file(files[0]);
        for (const auto& e : c.expected)
            EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
        if (c.signal == SIGABRT) {
            // The place the probe threw from: file, line and column.
            EXPECT_NE(text.find("app_probe.cpp\""), std::string::npos) << text;
            EXPECT_NE(text.find("line: " + run.report["line"] + ","), std::string::npos) << text;
            EXPECT_NE(text.find("column: "), std::string::npos) << text;
        }
        EXPECT_EQ(run.stderr_text.find("terminate called"), std::string::npos) << run.stderr_text;
    }
}

}  // namespace
}  // namespace tvk310_exporter::app
