/*
 * Checks how a caught failure becomes a FailureReport and how that report is shown and saved. An
 * exception from `fail` gives its message and the source place of the call. Any other exception
 * gives its type and text but no place. `render` turns a report into multi-line text, and
 * `write_crash_file` stores that text in the logs folder under the given milliseconds. A second
 * write with the same milliseconds replaces the file, and a folder that cannot be made gives an
 * error text instead of a throw.
 */
#include "crash/crash.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/files.hpp"

namespace tvk310_exporter::crash {
namespace {

namespace fs = std::filesystem;

TEST(Crash, FailureReportNamesMessageAndPlace) {
    int line = 0;
    std::exception_ptr error;
    try {
        // The line is recorded as `__LINE__ + 1`, so it equals the line of the `fail` call below,
        // which the report's place must name.
        line = __LINE__ + 1;
        fail("Tester record \"x\" broken");
    } catch (...) {
        error = std::current_exception();
    }
    // The second argument becomes the report's kind; the place is taken from the exception thrown
    // by `fail`.
    FailureReport report = report_exception(error, "uncaught exception");
    EXPECT_EQ(report.message, "Tester record \"x\" broken");
    ASSERT_TRUE(report.place);
    EXPECT_NE(report.place->file.find("crash_test.cpp"), std::string::npos);
    EXPECT_EQ(report.place->line, static_cast<std::uint32_t>(line));
    EXPECT_GT(report.place->column, 0u);

    std::string text = render(report);
    // Inner quotes of the message appear backslash-escaped in the rendered text.
    EXPECT_NE(text.find("message: \"Tester record \\\"x\\\" broken\""), std::string::npos) << text;
    EXPECT_NE(text.find("line: " + std::to_string(line) + ","), std::string::npos) << text;
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5) << "multi-line rendering";
}

TEST(Crash, OtherExceptionsGiveTheirTypeAndText) {
    struct Case {
        std::exception_ptr error;
        std::string message;
    } cases[] = {
        {std::make_exception_ptr(std::out_of_range("index 7")), "std::out_of_range: index 7"},
        {std::make_exception_ptr(42), "exception of type int"},
    };
    // Neither case comes from `fail`, so neither has a place. A standard exception gives its type
    // name and `what()`, a thrown int gives "exception of type int", and the rendering says
    // "location: unknown".
    for (const auto& c : cases) {
        auto report = report_exception(c.error, "exception in a task");
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(report.kind, "exception in a task");
        EXPECT_FALSE(report.place);
        EXPECT_NE(render(report).find("location: unknown"), std::string::npos);
    }
}

TEST(Crash, FileIsNamedAfterTheEpochMillisecondsAndReplaced) {
    // The process id keeps the folder apart from other test runs. It is removed first, so the
    // first write must create the folder itself.
    auto dir = fs::temp_directory_path() / ("tvk_crash_" + std::to_string(::getpid())) / "logs";
    fs::remove_all(dir.parent_path());
    FailureReport first{"uncaught exception", "first", std::nullopt, ""};
    FailureReport second{"uncaught exception", "second", SourcePlace{"src/a.cpp", 3, 9}, ""};
    auto path = write_crash_file(dir, 1'700'000'000'123, first);  // the folder is created
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir / "crash_1700000000123.log");
    // The same milliseconds give the same name, so this write replaces the first: the folder still
    // holds one file, containing the second report.
    ASSERT_TRUE(write_crash_file(dir, 1'700'000'000'123, second));
    EXPECT_EQ(test::read_file(*path), render(second));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A folder that cannot be made (a file is in the way): the system's text, nothing thrown.
    std::ofstream(dir / "file") << "x";
    // The target folder is a regular file here, so it cannot be created; the result carries the
    // error text instead of a thrown exception.
    auto failed = write_crash_file(dir / "file", 1, first);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Failed to save logs!");
    fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace tvk310_exporter::crash
