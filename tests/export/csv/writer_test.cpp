// The CSV writer's layout, read back by Python's csv module, and the file writer that replaces a
// target whole or leaves it as it was.
#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "export/csv/csv_test_kit.hpp"
#include "export/csv/writer.hpp"
#include "platform/file_writer.hpp"

namespace tvk310_exporter::exports::csv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string system_text(int code) { return std::generic_category().message(code); }

std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::string field, laid_out;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {" blanks kept ", " blanks kept "},
        {"semi;colon\ttab 'single'", "semi;colon\ttab 'single'"},
        {"Prüfung Ω ž", "Prüfung Ω ž"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"\r\n", "\"\r\n\""},
    };
    for (const auto& c : cases) {
        std::string out;
        append_field(out, c.field);
        EXPECT_EQ(out, c.laid_out) << c.field;
    }
}

TEST(CsvWriter, RecordsEndInLineFeedAndReadBackUnchanged) {
    TempDir dir;
    const auto path = dir.path() / "sheet.csv";
    CsvWriter writer(path, 4, platform::disk_files());
    const std::vector<std::vector<std::string>> records = {
        {"", "", "", ""},
        {"a,b", "say \"hi\"", "two\nlines", "cr\rhere"},
        {"Ω", "", " x ", "\"\""},
    };
    for (const auto& r : records) ASSERT_TRUE(writer.write_record(r).has_value());
    ASSERT_TRUE(writer.flush().has_value());

    // No byte-order mark, a lone LF after every record.
    EXPECT_EQ(test::read_bytes(path),
              ",,,\n"
              "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\"\n"
              "Ω,, x ,\"\"\"\"\"\"\n");
    EXPECT_EQ(test::python_records(path), records);
}

TEST(CsvWriter, RefusesARecordOfAnotherLength) {
    CsvWriter writer("unused.csv", 3, platform::disk_files());
    ASSERT_TRUE(writer.write_record(std::vector<std::string>{"a", "b", "c"}).has_value());
    for (std::size_t n : {0u, 2u, 4u, 110u}) {
        auto written = writer.write_record(std::vector<std::string>(n, "x"));
        ASSERT_FALSE(written.has_value()) << n;
        EXPECT_EQ(written.error().message,
                  "Record of " + std::to_string(n) + " fields refused: every record has 3");
    }
    EXPECT_EQ(writer.text(), "a,b,c\n");  // nothing of a refused record
}

TEST(FileWrite, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.path() / "report.csv";
    test::write_bytes(target, "an older and longer file\n");
    ASSERT_TRUE(platform::write_file(target, "new\n").has_value());
    EXPECT_EQ(test::read_bytes(target), "new\n");
    ASSERT_TRUE(platform::write_file(dir.path() / "empty.csv", "").has_value());
    EXPECT_EQ(fs::file_size(dir.path() / "empty.csv"), 0u);
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"empty.csv", "report.csv"}));
}

TEST(FileWrite, AFolderThatCannotTakeTheFileGivesTheSystemsText) {
    TempDir dir;
    test::write_bytes(dir.path() / "plain_file", "x");
    fs::create_directory(dir.path() / "folder_as_target");
    struct Case {
        fs::path target;
        std::string text;
    } cases[] = {
        {dir.path() / "missing" / "report.csv", system_text(ENOENT)},
        {dir.path() / "plain_file" / "report.csv", system_text(ENOTDIR)},
        {dir.path() / "folder_as_target", system_text(EISDIR)},
    };
    for (const auto& c : cases) {
        auto written = platform::write_file(c.target, "data\n");
        ASSERT_FALSE(written.has_value()) << c.target;
        EXPECT_TRUE(written.error().ends_with(": " + c.text)) << written.error();
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder_as_target"));
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"folder_as_target", "plain_file"}));
    if (::geteuid() != 0) {  // root writes into a read-only folder all the same
        fs::create_directory(dir.path() / "read_only");
        fs::permissions(dir.path() / "read_only", fs::perms::owner_read | fs::perms::owner_exec);
        auto written = platform::write_file(dir.path() / "read_only" / "report.csv", "data\n");
        fs::permissions(dir.path() / "read_only", fs::perms::owner_all);
        ASSERT_FALSE(written.has_value());
        EXPECT_TRUE(written.error().ends_with(": " + system_text(EACCES))) << written.error();
    }
}

// A file-size limit makes the write fail part of the way, as a full disk does.
TEST(FileWrite, AWriteStoppedHalfwayLeavesTheOlderFileWhole) {
    TempDir dir;
    const auto target = dir.path() / "report.csv";
    const std::string older = "older,sheet\n";
    test::write_bytes(target, older);
    const std::string message = test::with_file_size_limit(4096, [&] {
        auto written = platform::write_file(target, std::string(1 << 20, 'x'));
        return written ? std::string("written") : written.error();
    });
    EXPECT_TRUE(message.ends_with(": " + system_text(EFBIG))) << message;
    EXPECT_EQ(test::read_bytes(target), older);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"report.csv"});
}

}  // namespace
}  // namespace tvk310_exporter::exports::csv
