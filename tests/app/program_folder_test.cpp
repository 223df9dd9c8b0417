// A start from another working folder finds the translation databases and the report fonts in
// the program's own folder, and leaves the working folder as it was.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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

TEST(ProgramFolder, AStartFromAnotherFolderShowsTheTextsAndFindsTheFonts) {
    test::TempDir elsewhere;
    auto report = run_probe_in(elsewhere.path());
    EXPECT_EQ(report["search"], "Search for instrument");
    EXPECT_EQ(report["fonts"], "1");
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing is created in the working folder";

    // What the working folder holds comes first: an empty lang.db there is no database.
    std::FILE* empty = std::fopen((elsewhere.path() / "lang.db").c_str(), "w");
    ASSERT_NE(empty, nullptr);
    std::fclose(empty);
    report = run_probe_in(elsewhere.path());
    EXPECT_EQ(report["search"], "SEARCH_INSTRUMENT");
    EXPECT_EQ(report["fonts"], "1");
}

}  // namespace
}  // namespace tvk310_exporter::app
