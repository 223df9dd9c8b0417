/*
 * Tests the dark-theme setting kept in config.ron under the app data folder. Reading creates a
 * missing file with the light default. Reading accepts RON with comments, a record name and extra
 * fields, and leaves the file untouched. Texts that are not a config, over 1 MiB, not UTF-8, or a
 * directory fail with a warning that names the file and the reason. Write failures, from a
 * read-only folder or a dangling link, come back as errors and are logged. The fixture deletes the
 * file around each test and restores the folder's write permission.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data_home.hpp"
#include "state/config.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"
#include "support/files.hpp"

namespace tvk310_exporter {
namespace {

std::filesystem::path config_file() { return state::APP_DATA_DIR() / "config.ron"; }

using test::read_file;
using test::write_file;

// Reading fails with the write failure too: the missing file is made first. Storing says which
// file and why, and logs it.
void expect_write_failures() {
    // The file is missing here, so reading first tries to create it; the write failure is what
    // surfaces as the read error.
    auto dark = state::read_dark_theme();
    ASSERT_FALSE(dark.has_value());
    EXPECT_EQ(dark.error(), "Failed to write a file!");
    test::ScopedCapture capture;
    auto written = state::store_dark_theme(true, platform::disk_files());
    ASSERT_FALSE(written.has_value());
    // A stored failure must carry the file path, a colon and a non-empty reason after it.
    const std::string named = config_file().string() + ": ";
    EXPECT_TRUE(written.error().starts_with(named)) << written.error();
    EXPECT_GT(written.error().size(), named.size()) << "a reason: " << written.error();
    // Exactly one error-level log entry is expected: the fixed prefix followed by the returned
    // text.
    EXPECT_EQ(capture->messages("tvk310_exporter::config", spdlog::level::err),
              std::vector<std::string>{"Failed to write a file! " + written.error()});
}

class ConfigFile : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::remove_all(config_file()); }
    void TearDown() override {
        // Write permission is added back first, since one test removes it; otherwise removing the
        // file and the tests after it could fail.
        std::filesystem::permissions(state::APP_DATA_DIR(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(config_file());
    }
};

TEST_F(ConfigFile, MissingFileIsCreatedLightAndReadsFalse) {
    auto dark = state::read_dark_theme();
    ASSERT_TRUE(dark.has_value()) << dark.error();
    EXPECT_FALSE(*dark);
    // The created file holds the compact light text, with no line break.
    EXPECT_EQ(read_file(config_file()), "(dark_theme:false)");
}

// A named record with a trailing newline is accepted, and reading leaves the file's text as it
// was.
TEST_F(ConfigFile, NamedRecordWithLineBreakReadsTrueAndIsNotRewritten) {
    write_file(config_file(), "Config(dark_theme:true)\n");
    auto dark = state::read_dark_theme();
    ASSERT_TRUE(dark.has_value()) << dark.error();
    EXPECT_TRUE(*dark);
    EXPECT_EQ(read_file(config_file()), "Config(dark_theme:true)\n");
}

// Storing replaces the whole file with the compact text, dropping other fields and comments.
TEST_F(ConfigFile, WriteReplacesTheWholeFileWithTheCompactText) {
    write_file(config_file(), "(\n  dark_theme: false, // with a comment\n  other: [1, 2],\n)\n");
    ASSERT_TRUE(state::store_dark_theme(true, platform::disk_files()).has_value());
    EXPECT_EQ(read_file(config_file()), "(dark_theme:true)");
    EXPECT_EQ(state::read_dark_theme(), true);
    ASSERT_TRUE(state::store_dark_theme(false, platform::disk_files()).has_value());
    EXPECT_EQ(read_file(config_file()), "(dark_theme:false)");
    EXPECT_EQ(state::read_dark_theme(), false);
}

// Refused texts cover a missing field, a repeated field, wrong value types, a different record
// name, a list, an empty text and trailing text.
TEST_F(ConfigFile, TextsThatAreNoConfigFailToParseAndAreLogged) {
    const char* bad[] = {
        "(other:true)",
        "(dark_theme:true,dark_theme:false)",
        "(dark_theme:1)",
        "(dark_theme:\"true\")",
        "Theme(dark_theme:true)",
        "[true]",
        "",
        "(dark_theme:true) trailing",
    };
    for (const char* text : bad) {
        write_file(config_file(), text);
        test::ScopedCapture capture;
        auto dark = state::read_dark_theme();
        ASSERT_FALSE(dark.has_value()) << text;
        EXPECT_EQ(dark.error(), "Failed to parse the config!") << text;
        // One warning that names the file and the reader's reason; no box.
        EXPECT_TRUE(capture->messages("tvk310_exporter::config", spdlog::level::err).empty());
        const auto warnings = capture->messages("tvk310_exporter::config", spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_TRUE(
            warnings[0].starts_with("Failed to parse the config! " + config_file().string() + ": "))
            << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with("; the light theme is used")) << warnings[0];
        // The warning must be longer than the prefix and suffix alone, which proves there is a
        // reason between them.
        EXPECT_GT(warnings[0].size(),
                  std::string("Failed to parse the config! " + config_file().string() +
                              ": ; the light theme is used")
                      .size())
            << "a reason: " << warnings[0];
        EXPECT_EQ(read_file(config_file()), text) << "a bad file is left as it is";
    }
}

// A file of many small values would cost a tree of many times its size before the field is
// looked up: above 1 MiB it is refused as a broken one is, valid or not, and left as it is.
TEST_F(ConfigFile, AFileAbove1MiBIsRefusedAsBrokenBeforeItIsParsed) {
    // Builds a valid config of exactly the requested size. It appends "0," while at least three
    // bytes remain, then pads with spaces (or keeps the text) up to size - 2, and closes with
    // "])".
    const std::string head = "(dark_theme:true,other:[";
    const auto valid_of_size = [&](std::size_t size) {
        std::string text = head;
        while (text.size() + 3 < size) text += "0,";
        text.resize(size - 2, ' ');
        return text + "])";
    };
    struct Case {
        std::size_t size;
        bool refused;
    } cases[] = {{1024 * 1024, false}, {1024 * 1024 + 1, true}, {10 * 1024 * 1024, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string text = valid_of_size(c.size);
        ASSERT_EQ(text.size(), c.size);
        // The bound is enforced in from_ron itself, not only when reading the file.
        ASSERT_EQ(state::from_ron(text).has_value(), !c.refused);
        write_file(config_file(), text);
        test::ScopedCapture capture;
        auto dark = state::read_dark_theme();
        const auto warnings = capture->messages("tvk310_exporter::config", spdlog::level::warn);
        if (!c.refused) {
            EXPECT_EQ(dark, true);
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_FALSE(dark.has_value());
        EXPECT_EQ(dark.error(), "Failed to parse the config!");
        EXPECT_EQ(warnings,
                  std::vector<std::string>{"Failed to parse the config! " + config_file().string() +
                                           ": The file is larger than 1 MiB; the light "
                                           "theme is used"});
        EXPECT_EQ(std::filesystem::file_size(config_file()), c.size) << "left as it is";
    }
    // Cut at the bound in the middle of a character, it is still the size that is said.
    write_file(config_file(), "(dark_theme:true)//" + std::string(1024 * 1024, 'x') + "\u0159");
    test::ScopedCapture capture;
    EXPECT_FALSE(state::read_dark_theme().has_value());
    const auto warnings = capture->messages("tvk310_exporter::config", spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("larger than 1 MiB"), std::string::npos) << warnings[0];
}

// A leading block comment, other fields of any shape and a trailing comma do not stop the field
// from being found.
TEST_F(ConfigFile, OtherFieldsAndCommentsAreSkipped) {
    write_file(config_file(),
               "/* theme */ Config( language: \"GER\", dark_theme: true, size: (1, 2), )");
    EXPECT_EQ(state::read_dark_theme(), true);
}

TEST_F(ConfigFile, UnreadableTextFailsToReadWithAWarningThatSaysWhy) {
    // A trailing byte that is not UTF-8 fails as a read error, not a parse error.
    write_file(config_file(), "(dark_theme:true)\xff");
    test::ScopedCapture capture;
    auto dark = state::read_dark_theme();
    ASSERT_FALSE(dark.has_value());
    EXPECT_EQ(dark.error(), "Failed to read the config!");

    std::filesystem::remove(config_file());
    // A directory where the file should be also fails to read; its reason comes from the file
    // reader.
    std::filesystem::create_directory(config_file());
    dark = state::read_dark_theme();
    ASSERT_FALSE(dark.has_value());
    EXPECT_EQ(dark.error(), "Failed to read the config!");
    const std::string head = "Failed to read the config! " + config_file().string() + ": ";
    EXPECT_EQ(
        capture->messages("tvk310_exporter::config", spdlog::level::warn),
        (std::vector<std::string>{head + "the file is not UTF-8 text; the light theme is used",
                                  head + "Failed to read file: Is a directory; the light "
                                         "theme is used"}));
}

TEST_F(ConfigFile, UnwritableFolderFailsToWrite) {
    // Root ignores the missing write bit, so the test could not fail the write.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::permissions(state::APP_DATA_DIR(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Creating the file alone fails with the same short error.
    auto ensured = state::ensure_config_file();
    ASSERT_FALSE(ensured.has_value());
    EXPECT_EQ(ensured.error(), "Failed to write a file!");
    expect_write_failures();
}

TEST_F(ConfigFile, LinkIntoAMissingFolderFailsToWrite) {
    // A dangling link whose target lies under folders that do not exist, so writing through it
    // fails.
    std::filesystem::create_symlink(test::test_home() / "no" / "such" / "config.ron",
                                    config_file());
    expect_write_failures();
}

// Config{true} sets dark_theme, and to_ron and from_ron convert the compact text both ways.
TEST(ConfigText, CompactFormOfBothSettings) {
    EXPECT_EQ(state::to_ron(state::Config{}), "(dark_theme:false)");
    EXPECT_EQ(state::to_ron(state::Config{true}), "(dark_theme:true)");
    EXPECT_EQ(state::from_ron("(dark_theme:true)"), state::Config{true});
}

}  // namespace
}  // namespace tvk310_exporter
