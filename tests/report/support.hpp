#pragma once
// Shared by the report tests: the data folder in a temporary home, a fixed clock and time zone,
// whole-file reading and the independent readers of Python's standard library.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "report/fields.hpp"
#include "report/form.hpp"
#include "report/preferences.hpp"
#include "state/data_home.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::report {

// Readable failures: the records' debug text.
inline void PrintTo(const ReportPreferences& p, std::ostream* os) {
    *os << record::debug_string(p);
}
inline void PrintTo(const ClientPreferences& p, std::ostream* os) {
    *os << record::debug_string(p);
}

}  // namespace tvk310_exporter::report

namespace tvk310_exporter::report::test {

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets TZ for the lifetime of the object.
class ScopedZone {
  public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::optional<std::string> previous_;
};

// Runs Python's reader ("toml" or "json") on the file and gives what it printed: the parsed
// document as ASCII-only JSON, or the error.
inline std::string python_reads(const char* format, const std::filesystem::path& path) {
    const std::string command = std::string("'") + TVK_PYTHON + "' '" + TVK_READ_BACK + "' " +
                                format + " '" + path.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), got);
        ::pclose(pipe);
    }
    return out;
}

// Leaves the three preference files and the stored form as a fresh process finds them.
class CleanState : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        std::error_code ec;
        std::filesystem::permissions(state::APP_DATA_DIR(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (const char* name : {"config.toml", "config.toml.tmp", "current_client_selection.ron",
                                 "current_client_selection.ron.tmp"})
            std::filesystem::remove_all(state::APP_DATA_DIR() / name, ec);
        REPORT_FORM().set(std::nullopt);
        state::SELECTED_SERIAL().set(std::nullopt);
    }
};

}  // namespace tvk310_exporter::report::test
