// A start from another working folder finds the translation databases and the report fonts in
// the program's own folder, and leaves the working folder as it was; what the working folder
// holds of them comes first where it is what the program reads.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::app {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> run_probe_in(const fs::path& folder) {
    const std::string command = "cd '" + folder.string() + "' && '" START_FOLDER_PROBE "'";
    std::map<std::string, std::string> report;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return report;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    EXPECT_EQ(::pclose(out), 0) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            report[line.substr(0, eq)] = line.substr(eq + 1);
    return report;
}

// A translation database of one row: `id` with `text` in every language.
void write_database(const fs::path& path, int id, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE Lang (ID INTEGER PRIMARY KEY, ENG TEXT, GER TEXT, ITA TEXT, CZE TEXT, "
        "TRANSLATABLE INTEGER NOT NULL DEFAULT 1); INSERT INTO Lang VALUES (" +
        std::to_string(id) + ", '" + text + "', NULL, NULL, NULL, 0);";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(ProgramFolder, AStartFromAnotherFolderShowsTheTextsAndFindsTheFonts) {
    test::TempDir elsewhere;
    const auto report = run_probe_in(elsewhere.path());
    EXPECT_EQ(report.at("search"), "Search for instrument");
    EXPECT_EQ(report.at("measurement"), "Measurement");
    EXPECT_EQ(report.at("fonts"), "1");
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing is created in the working folder";
}

TEST(ProgramFolder, WhatTheWorkingFolderHoldsCountsOnlyWhereItIsWhatTheProgramReads) {
    // A start from the source tree's top folder: its resources/fonts holds the font script and
    // no face; an empty database file hides nothing either.
    test::TempDir clone;
    fs::create_directories(clone.path() / "resources/fonts");
    test::write_file(clone.path() / "resources/fonts/build_fonts.py", "# makes the faces\n");
    test::write_file(clone.path() / "lang.db", "");
    test::write_file(clone.path() / "internal.db", "");
    auto report = run_probe_in(clone.path());
    EXPECT_EQ(report.at("search"), "Search for instrument");
    EXPECT_EQ(report.at("measurement"), "Measurement");
    EXPECT_EQ(report.at("fonts"), "1");
    EXPECT_EQ(test::read_file(clone.path() / "lang.db"), "") << "the working folder's is kept";

    // Complete databases there are read in place of the program's, each on its own.
    write_database(clone.path() / "lang_full.db", 847, "Measured value");
    fs::rename(clone.path() / "lang_full.db", clone.path() / "lang.db");
    report = run_probe_in(clone.path());
    EXPECT_EQ(report.at("measurement"), "Measured value");
    EXPECT_EQ(report.at("search"), "Search for instrument");

    fs::remove(clone.path() / "internal.db");
    write_database(clone.path() / "internal.db", 108, "Look for the tester");
    report = run_probe_in(clone.path());
    EXPECT_EQ(report.at("measurement"), "Measured value");
    EXPECT_EQ(report.at("search"), "Look for the tester");
}

}  // namespace
}  // namespace tvk310_exporter::app
