// ".client" files: the exact layout, what the reader accepts and refuses, and that a save never
// leaves a damaged file behind.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "open_save/client_file.hpp"
#include "platform/file_writer.hpp"
#include "support/capture_sink.hpp"
#include "support/file_size_limit.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::open_save {
namespace {

namespace fs = std::filesystem;
using models::autos::AutoWrapper;
using models::clients::Device;
using test::read_file;

// Truncates any earlier content, so each case starts from exactly the given bytes.
void write_bytes(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Paths are relative to TVK_FIXTURES_DIR.
std::string fixture(const std::string& path) {
    return read_file(fs::path(TVK_FIXTURES_DIR) / path);
}

// The records of the hand-written file.
struct Acme {
    std::vector<AutoWrapper> autos;
    std::vector<Device> machines;
    // Fields left unset keep their defaults, which the hand-written file must show as well.
    Acme() {
        Device drill;
        drill.code = "M-1";
        drill.name = "Drill";
        drill.serial_number = "S 1";
        drill.construction_year = 2019;
        drill.test_interval_value = 12;
        drill.test_interval_unit = "MONTH";
        drill.auto_test_code = 7;
        // A non-ASCII site name checks that UTF-8 bytes pass through unchanged.
        drill.site = {"S1", "Hall ü"};
        drill.location = {"Bay 2"};
        drill.manufacturer = {"Acme"};

        AutoWrapper first;
        first.auto_.code = "7";
        first.auto_.name = "Drill line";
        first.auto_.device_code = "M-1";
        first.auto_.standard = "EN 60204-1";
        first.auto_.can_edit_parameters = true;
        first.auto_.created_by = "admin";
        first.auto_.created_on = 1700000000;
        first.auto_.protection_class = "I";
        first.auto_.environment.items.push_back({{"MAINS_SYSTEM", "ENUM", "TN_S"}});
        first.machine = drill;

        AutoWrapper second;
        second.auto_.code = "8";
        // The second test has no machine and a quote and a tab in its name, so both the unpaired
        // wrapper and escaping appear in the file.
        second.auto_.name = "Quote \" and tab\t";

        autos = {first, second};
        machines = {drill};
    }
};

// The larger fixtures of the record tests: steps, settings, limits, results, any JSON values.
struct Fixtures {
    // value() throws if an expected file does not read, which fails any test that builds Fixtures.
    std::vector<AutoWrapper> autos =
        models::autos::read_auto_wrapper_list(fixture("models/auto_wrappers.expected.json"))
            .value();
    std::vector<Device> machines =
        models::clients::read_device_list(fixture("models/machines.expected.json")).value();
};

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // Two random numbers in the name keep runs at the same time from sharing a folder.
        dir_ = fs::temp_directory_path() / fmt::format("tvk-client-{}{}", random(), random());
        fs::create_directories(dir_);
        // Saving takes the tester name from the selected serial, as
        // SaveThenOpenGivesBackWhatWasSaved shows, so it is cleared before and after each test to
        // keep tests independent.
        state::SELECTED_SERIAL().set(std::nullopt);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
        state::SELECTED_SERIAL().set(std::nullopt);
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The iteration order of directory_iterator is unspecified, hence the sort.
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

TEST(ClientFileText, MatchesTheHandWrittenFileByteForByte) {
    const Acme acme;
    const std::string expected = fixture("open_save/acme.client");
    // The client and tester text become the two header lines.
    EXPECT_EQ(client_file_text("12 - Acme", "TVK-310 - 31000042", acme.autos, acme.machines),
              expected);
    const auto loaded = read_client_text(expected);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // Only the tester name is stored in the file, so it reads back with an empty port.
    EXPECT_EQ(*loaded, (LoadedClient{"12 - Acme", state::QzSerialInfo{"TVK-310 - 31000042", ""},
                                     acme.autos, acme.machines}));
}

TEST(ClientFileText, EmptyListsAndNoTester) {
    const std::string text = client_file_text("-1 - x", "", {}, {});
    // The layout is "Client: " plus the client, the tester line, the auto-test JSON, a line of
    // ";_;" and the machine JSON, with no final line end.
    EXPECT_EQ(text, "Client: -1 - x\n\n[]\n;_;\n[]");
    const auto loaded = read_client_text(text);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // An empty line 2 is a tester with an empty name, not an absent one.
    EXPECT_EQ(loaded->tester, (state::QzSerialInfo{"", ""}));
    EXPECT_TRUE(loaded->autos.empty());
    EXPECT_EQ(loaded->machines, std::vector<Device>{});
}

TEST(ClientFileText, LineBreaksInTheTwoHeaderLinesBecomeBlanks) {
    const std::string text = client_file_text("12 - Ac\r\nme\n", "TVK\r1", {}, {});
    // Each CR and each LF becomes one blank, so "Ac\r\nme\n" becomes "Ac  me " and the header
    // stays on exactly two lines.
    EXPECT_TRUE(text.starts_with("Client: 12 - Ac  me \nTVK 1\n[]\n")) << text;
    const auto loaded = read_client_text(text);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    EXPECT_EQ(loaded->client, "12 - Ac  me ");
    EXPECT_EQ(loaded->tester->name, "TVK 1");
}

TEST(ClientFileText, RecordsOfEveryKindComeBackEqual) {
    const Fixtures f;
    const std::string text = client_file_text("3 - Büro", "TVK-310 - 1", f.autos, f.machines);
    const auto loaded = read_client_text(text);
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    EXPECT_EQ(loaded->autos, f.autos);
    EXPECT_EQ(loaded->machines, f.machines);
    // And it writes again the same bytes.
    EXPECT_EQ(
        client_file_text(loaded->client, loaded->tester->name, loaded->autos, *loaded->machines),
        text);
}

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb"; existing CRs are not touched.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(ReadClientText, WhatTheReaderAcceptsBeyondTheWriter) {
    const Acme acme;
    const std::string lf = fixture("open_save/acme.client");
    const std::string autos = models::autos::to_pretty_json(acme.autos);
    const std::string machines = models::clients::to_pretty_json(acme.machines);
    struct Case {
        const char* name;
        std::string text;
        std::optional<state::QzSerialInfo> tester;
        // False means the file still opens, but the reader returns no machine list (nullopt)
        // rather than an empty one.
        bool machines;
    };
    const state::QzSerialInfo tvk{"TVK-310 - 31000042", ""};
    const std::vector<Case> cases = {
        {"CR LF line ends", crlf(lf), tvk, true},
        {"CR LF and a final line end", crlf(lf) + "\r\n", tvk, true},
        {"no tester line", "Client: 12 - Acme\n" + autos + "\n;_;\n" + machines, std::nullopt,
         true},
        {"compact blocks",
         "Client: 12 - Acme\nTVK-310 - 31000042\n" + nlohmann::json::parse(autos).dump() +
             "\n;_;\n" + nlohmann::json::parse(machines).dump(),
         tvk, true},
        {"ends with the separator", "Client: 12 - Acme\nTVK-310 - 31000042\n" + autos + "\n;_;",
         tvk, false},
        {"machine block not JSON",
         "Client: 12 - Acme\nTVK-310 - 31000042\n" + autos + "\n;_;\nnope", tvk, false},
        {"two separators: the second stays in the machine block",
         "Client: 12 - Acme\nTVK-310 - 31000042\n" + autos + "\n;_;\n" + machines + "\n;_;\n[]",
         tvk, false},
        {"a separator inside a line does not count",
         "Client: 12 - Acme\nTVK-310 - 31000042\n" + autos + "\n ;_;\n;_;x\n;_;\n" + machines, tvk,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = read_client_text(c.text);
        // This case must be refused, unlike the rest of the table.
        if (std::string_view(c.name) == "a separator inside a line does not count") {
            // The stray lines join the auto-test block, which no longer reads.
            ASSERT_FALSE(loaded.has_value());
            continue;
        }
        ASSERT_TRUE(loaded.has_value()) << loaded.error();
        EXPECT_EQ(loaded->client, "12 - Acme");
        EXPECT_EQ(loaded->tester, c.tester);
        EXPECT_EQ(loaded->autos, acme.autos);
        if (c.machines)
            EXPECT_EQ(loaded->machines, acme.machines);
        else
            EXPECT_EQ(loaded->machines, std::nullopt);
    }
}

TEST(ReadClientText, EachRefusalNamesItsRule) {
    const std::string autos = models::autos::to_pretty_json(Acme().autos);
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // A number where the test code is a string gives a block that is valid JSON but does not read
    // as auto tests; the 11 characters replaced are exactly `"code": "7"`.
    std::string broken = "Client: a\nT\n" + autos + "\n;_;\n[]";
    broken.replace(broken.find("\"code\": \"7\""), 11, "\"code\": 7");
    const std::vector<Case> cases = {
        {"not UTF-8", "Client: a\xff\nT\n[]\n;_;\n[]", "The file is not UTF-8 text"},
        {"overlong form", "Client: \xc0\xaf\nT\n[]\n;_;\n[]", "The file is not UTF-8 text"},
        {"cut sequence at the end", "Client: a\nT\n[]\n;_;\n[]\xe2\x82",
         "The file is not UTF-8 text"},
        {"empty", "", "The file is empty"},
        {"no Client: prefix", "client: a\nT\n[]\n;_;\n[]",
         "Line 1 does not start with \"Client: \""},
        {"two byte-order marks",
         "\xef\xbb\xbf\xef\xbb\xbf"
         "Client: a\nT\n[]\n;_;\n[]",
         "Line 1 does not start with \"Client: \""},
        {"no separator", "Client: a\nT\n[]\n;_; \n[]", "No line is exactly \";_;\""},
        {"only line 1", "Client: a", "No line is exactly \";_;\""},
        {"a \"[\" line with an empty block", "Client: a\n[\n;_;\n[]",
         "The auto tests do not read: EOF while parsing a list at line 2 column 1"},
        {"auto-test block is an object", "Client: a\nT\n{}\n;_;\n[]",
         "The auto tests do not read: invalid type: map, expected a sequence at line 3 column 1"},
        {"empty auto-test block", "Client: a\nT\n;_;\n[]",
         "The auto tests do not read: EOF while parsing a value at line 3 column 0"},
        {"a field of the wrong kind", broken, ""},
        {"text after the array", "Client: a\nT\n[]\n[]\n;_;\n[]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = read_client_text(c.text);
        ASSERT_FALSE(loaded.has_value());
        // An empty expected error means only the common prefix is checked, for messages that
        // depend on the JSON reader's wording.
        if (!c.error.empty())
            EXPECT_EQ(loaded.error(), c.error);
        else
            EXPECT_TRUE(loaded.error().starts_with("The auto tests do not read: "))
                << loaded.error();
    }
}

using ClientFile = TempDir;

TEST_F(ClientFile, SaveThenOpenGivesBackWhatWasSaved) {
    const Fixtures f;
    // The port "COM3" is set to show that it is not written to the file.
    state::SELECTED_SERIAL().set(state::QzSerialInfo{"TVK-310 - 31000042", "COM3"});
    test::ScopedCapture log;
    const auto saved =
        save_client_file(dir_ / "site", "12 - Acme", f.autos, f.machines, platform::disk_files());
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, dir_ / "site.client");
    EXPECT_EQ(names(), std::vector<std::string>{"site.client"});
    EXPECT_EQ(
        log->messages("tvk310_exporter::open_save::save", spdlog::level::info),
        std::vector<std::string>{"Client 12 - Acme saved to " + (dir_ / "site.client").string()});

    // Counts callback calls, so a successful open must hand over the records exactly once.
    int calls = 0;
    // Stderr is captured because opening logs the source file and the path there, as checked
    // below.
    testing::internal::CaptureStderr();
    const auto opened = open_client_file(
        *saved, [&](std::string client, std::optional<state::QzSerialInfo> tester,
                    std::vector<AutoWrapper> autos, std::optional<std::vector<Device>> machines) {
            ++calls;
            EXPECT_EQ(client, "12 - Acme");
            // The port name is not kept in the file.
            EXPECT_EQ(tester, (state::QzSerialInfo{"TVK-310 - 31000042", ""}));
            EXPECT_EQ(autos, f.autos);
            EXPECT_EQ(machines, f.machines);
        });
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(printed.find("client_file.cpp:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("] path = \"" + saved->string() + "\"\n"), std::string::npos) << printed;
}

TEST_F(ClientFile, ChosenNameWithTheExtensionReplacesThatFile) {
    write_bytes(dir_ / "site.client", "older");
    // A name that already ends in ".client" is used as it is and overwrites that file, with no
    // second extension.
    const auto saved = save_client_file(dir_ / "site.client", "c", {}, {}, platform::disk_files());
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(names(), std::vector<std::string>{"site.client"});
    EXPECT_EQ(read_file(dir_ / "site.client"), "Client: c\n\n[]\n;_;\n[]");
}

// A file that an editor saved again: one byte-order mark in front of it is no part of it, with
// either line end; a mark anywhere else still is.
TEST_F(ClientFile, OneLeadingByteOrderMarkOpensAsWithout) {
    const Acme acme;
    const std::string lf = fixture("open_save/acme.client");
    const std::string mark = "\xef\xbb\xbf";
    std::string marked_block = lf;
    marked_block.replace(marked_block.find("\n[\n"), 1, "\n" + mark);
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: opens as the hand-written file
    };
    const std::vector<Case> cases = {
        {"LF", lf, ""},
        {"LF and a mark", mark + lf, ""},
        {"CR LF", crlf(lf), ""},
        {"CR LF and a mark", mark + crlf(lf), ""},
        {"CR LF, a mark and a final line end", mark + crlf(lf) + "\r\n", ""},
        {"two marks", mark + mark + lf, "Line 1 does not start with \"Client: \""},
        {"two marks, CR LF", mark + mark + crlf(lf), "Line 1 does not start with \"Client: \""},
        {"a mark after a blank", " " + mark + lf, "Line 1 does not start with \"Client: \""},
        {"a mark in front of the auto tests", marked_block,
         "The auto tests do not read: expected value at line 3 column 1"},
        {"a mark in front of the auto tests, CR LF", mark + crlf(marked_block),
         "The auto tests do not read: expected value at line 3 column 1"},
        {"only a mark", mark, "The file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(dir_ / "edited.client", c.text);
        // Set only by the callback, so the failure cases can check that it was never called.
        std::optional<LoadedClient> loaded;
        testing::internal::CaptureStderr();
        const auto opened = open_client_file(
            dir_ / "edited.client",
            [&](std::string client, std::optional<state::QzSerialInfo> tester,
                std::vector<AutoWrapper> autos, std::optional<std::vector<Device>> machines) {
                loaded = LoadedClient{std::move(client), std::move(tester), std::move(autos),
                                      std::move(machines)};
            });
        // Only kept quiet; the logged text is not checked here.
        testing::internal::GetCapturedStderr();
        if (!c.error.empty()) {
            // Comparing "opened" or the error in one check shows the actual message whenever the
            // outcome is wrong.
            EXPECT_EQ(opened ? "opened" : opened.error(), c.error);
            EXPECT_FALSE(loaded.has_value());
            continue;
        }
        EXPECT_EQ(opened ? "opened" : opened.error(), "opened");
        EXPECT_EQ(loaded, (LoadedClient{"12 - Acme", state::QzSerialInfo{"TVK-310 - 31000042", ""},
                                        acme.autos, acme.machines}));
    }
}

TEST_F(ClientFile, OpenFailuresCallNothing) {
    // A file with no separator line, so it is read but refused.
    write_bytes(dir_ / "bad.client", "Client: a\nT\n[]\n");
    for (const auto& [path, error] : std::vector<std::pair<fs::path, std::string>>{
             {dir_ / "missing.client", "Failed to read file: No such file or directory"},
             {dir_, "Failed to read file: Is a directory"},
             {dir_ / "bad.client", "No line is exactly \";_;\""}}) {
        testing::internal::CaptureStderr();
        // The callback fails the test if it is ever reached.
        const auto opened = open_client_file(path, [](auto&&...) { FAIL() << "called"; });
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error(), error);
    }
}

TEST_F(ClientFile, FolderThatDoesNotExistFailsToCreateTheFile) {
    const auto saved =
        save_client_file(dir_ / "none" / "site", "c", {}, {}, platform::disk_files());
    ASSERT_FALSE(saved.has_value());
    // The message names the folder in which the file was to be created, not the file itself.
    EXPECT_EQ(saved.error(),
              fmt::format("Cannot create a file in \"{}\": No such file or directory",
                          (dir_ / "none").string()));
}

using test::FileSizeLimit;

TEST_F(ClientFile, FailedSaveKeepsTheOldFileWhole) {
    const Fixtures f;
    const std::string old = client_file_text("old", "", f.autos, f.machines);
    write_bytes(dir_ / "site.client", old);
    std::expected<fs::path, std::string> saved;
    {
        // The limit lasts only for this block, so the old file is read back below without it; the
        // save must fail with "File too large".
        FileSizeLimit limit(4096);
        saved = save_client_file(dir_ / "site", "new", f.autos, f.machines, platform::disk_files());
    }
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().ends_with(": File too large")) << saved.error();
    const std::string now = read_file(dir_ / "site.client");
    // Compares with == instead of EXPECT_EQ so a failure prints two sizes rather than two long
    // texts.
    EXPECT_TRUE(now == old) << now.size() << " bytes instead of " << old.size();
    EXPECT_EQ(names(), std::vector<std::string>{"site.client"}) << "the temporary file stays";
    // The lock on the selected tester was given back.
    state::SELECTED_SERIAL().set(std::nullopt);
}

TEST_F(ClientFile, SaveStoppedAtAnyPointLeavesTheOldOrTheNewFile) {
    const Fixtures f;
    std::vector<AutoWrapper> many;
    // Forty copies make the text long, so a write is likely to be under way when the kill comes.
    for (int i = 0; i < 40; ++i) many.insert(many.end(), f.autos.begin(), f.autos.end());
    const std::string a = client_file_text("a", "", many, f.machines);
    // b differs from a in both the client name and the machine block, so the result shows clearly
    // which one was written.
    const std::string b = client_file_text("b", "", many, {});
    const fs::path target = dir_ / "site.client";
    write_bytes(target, a);
    // The fixed seed 7 makes the kill delays the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves without end, alternating the two contents, until it is killed.
            for (unsigned i = 0;; ++i) (void)platform::write_file(target, i % 2 ? a : b);
        }
        // Waits between 2 and 22 ms (2000 + random() % 20000 microseconds), so the kill lands at a
        // different point of a write in each round.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = read_file(target);
        // Anything else, such as part of either text, would mean an interrupted save left a
        // damaged file in place of the target.
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
}  // namespace tvk310_exporter::open_save
