// The crash handler on Windows: a child process of this program installs it and fails, and the
// test reads the crash file it left. Its own main: "--crash KIND FOLDER" makes it the child.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "crash/crash.hpp"
#include "platform/windows/win_text.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::crash {
namespace {

namespace fs = std::filesystem;

// The line of the throw in run_child.
constexpr int THROW_LINE = __LINE__ + 10;

[[noreturn]] void run_child(const std::string& kind, const fs::path& folder) {
    // No error box from the system while the child dies (it would wait for a click).
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    install_crash_handler(folder);
    if (kind == "access-violation") {
        volatile std::uintptr_t nowhere = 0x10;  // volatile: the compiler cannot see the fault
        *reinterpret_cast<volatile int*>(nowhere) = 1;
    }
    fail("Tester record \"x\" broken");
}

// Runs this program as the child and gives its exit code.
DWORD run_failing_child(const std::string& kind, const fs::path& folder) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --crash " +
                           platform::win::widen(kind) + L" \"" + folder.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

std::vector<fs::path> crash_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with("crash_")) out.push_back(entry.path());
    return out;
}

class WinCrash : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tvk_crash_" + std::to_string(GetCurrentProcessId())) /
                 "logs";  // the handler makes it, with its parent
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    fs::path folder;
};

TEST_F(WinCrash, AccessViolationWritesOneCrashFile) {
    const DWORD code = run_failing_child("access-violation", folder);
    EXPECT_EQ(code, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    auto files = crash_files(folder);
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name.ends_with(".log")) << name;
    EXPECT_GT(std::stoll(name.substr(6)), 1'700'000'000'000LL) << name;
    const std::string text = test::read_file(files[0]);
    EXPECT_TRUE(text.starts_with("FailureReport {\n    kind: \"fatal exception\",\n")) << text;
    EXPECT_NE(text.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << text;
    EXPECT_NE(text.find("code: 0xc0000005,"), std::string::npos) << text;
    EXPECT_NE(text.find("fault_address: 0x10,"), std::string::npos) << text;
    EXPECT_NE(text.find("windows_crash_tests.exe+0x"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("}\n")) << text;
}

TEST_F(WinCrash, UncaughtExceptionWritesOneCrashFileWithMessageAndPlace) {
    const DWORD code = run_failing_child("exception", folder);
    EXPECT_EQ(code, 3u);  // what abort() gives
    auto files = crash_files(folder);
    ASSERT_EQ(files.size(), 1u);
    const std::string text = test::read_file(files[0]);
    EXPECT_NE(text.find("kind: \"uncaught exception\""), std::string::npos) << text;
    EXPECT_NE(text.find("message: \"Tester record \\\"x\\\" broken\""), std::string::npos) << text;
    EXPECT_NE(text.find("crash_test.cpp"), std::string::npos) << text;
    EXPECT_NE(text.find("line: " + std::to_string(THROW_LINE) + ","), std::string::npos) << text;
    EXPECT_NE(text.find("windows_crash_tests.exe+0x"), std::string::npos) << text;
}

}  // namespace
}  // namespace tvk310_exporter::crash

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--crash") == 0)
        tvk310_exporter::crash::run_child(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
