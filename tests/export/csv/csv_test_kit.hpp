#pragma once
// Test kit for the CSV sheet: files read back raw and through Python's csv module, which stands
// as the independent reader of what the writer lays out.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <nlohmann/json.hpp>

#include "lang/lang_fixture.hpp"

namespace tvk310_exporter::exports::csv::test {

using lang::test::TempDir;
using Records = std::vector<std::vector<std::string>>;

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The records as Python's csv.reader (default dialect, UTF-8) finds them; an error fails the
// calling test and gives no records.
inline Records python_records(const std::filesystem::path& path) {
    const std::string command =
        "python3 -c 'import csv, json, sys\n"
        "with open(sys.argv[1], newline=\"\", encoding=\"utf-8\") as f:\n"
        "    print(json.dumps(list(csv.reader(f, strict=True))))' '" +
        path.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run python3";
        return {};
    }
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "python3 csv failed: " << text;
        return {};
    }
    return nlohmann::json::parse(text).get<Records>();
}

// Runs `job` in a child process whose files cannot grow beyond `limit` bytes, as on a full disk;
// gives the text the job returned.
inline std::string with_file_size_limit(rlim_t limit, const std::function<std::string()>& job) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of the signal
        rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const std::string text = job();
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

}  // namespace tvk310_exporter::exports::csv::test
