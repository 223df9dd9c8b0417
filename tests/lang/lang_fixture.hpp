#pragma once
// Test helpers: a temporary folder, translation databases written into it, a scoped working
// directory.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/temp_dir.hpp"

namespace tvk310_exporter::lang::test {

using tvk310_exporter::test::TempDir;

// Runs `sql` against a new database file at `path`.
inline void write_db(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline constexpr const char* LANG_TABLE =
    "CREATE TABLE Lang (ID INTEGER, ENG TEXT, GER TEXT, ITA TEXT, CZE TEXT, TRANSLATABLE INTEGER);";

// Without column types SQLite keeps every value's own type (no conversion to TEXT or INTEGER).
inline constexpr const char* UNTYPED_LANG_TABLE =
    "CREATE TABLE Lang (ID, ENG, GER, ITA, CZE, TRANSLATABLE);";

class ScopedWorkingDirectory {
  public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& to)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace tvk310_exporter::lang::test
