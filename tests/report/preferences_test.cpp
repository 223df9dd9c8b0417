/*
 * Tests how the preferences are written and read. Report preferences are stored in "config.toml".
 * Client preferences come from a RON selection file or a TOML one, and .cprefs JSON is used for
 * import and export. The tests pin the exact text each writer produces and the rules each reader
 * uses to accept or reject input. Loading falls back to the default record with one warning when a
 * file is unusable, and with no warning when it is missing. A client RON above 1 MiB is refused,
 * both when read and when saved. A failed save leaves the old file as it was.
 */
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "report/preferences.hpp"
#include "report/support.hpp"
#include "support/capture_sink.hpp"
#include "support/file_size_limit.hpp"
#include "text/replace.hpp"

namespace tvk310_exporter::report {
namespace {

using test::CleanState;

// Adds nothing to CleanState; it names the suite for the tests that touch files.
class PreferenceFiles : public CleanState {};
using test::put;
using test::slurp;

// Builds a path inside the app data folder, where config.toml lives.
std::filesystem::path data(const char* name) { return state::APP_DATA_DIR() / name; }

// Quotes, backslashes, LF, CR, tab, DEL, another control character and Czech.
const std::string kAwkward = "Na \"Hradě\" 5\\6\nPříliš\r\nžluťoučký\tkůň\x7f|\x01|\x1f end";

TEST_F(PreferenceFiles, ConfigTomlHasExactlyTwoOrThreeLines) {
    ASSERT_TRUE(save_report_preferences({"Main 1\nTown", "Eng. \"Q\" \\ 2", std::nullopt},
                                        platform::disk_files()));
    EXPECT_EQ(slurp(data("config.toml")),
              "contractor_address = \"Main 1\\nTown\"\n"
              "contractor_contact_details = \"Eng. \\\"Q\\\" \\\\ 2\"\n");
    ASSERT_TRUE(
        save_report_preferences({"", "\t\r\x7f\x02", "logo ž.jpg"}, platform::disk_files()));
    EXPECT_EQ(slurp(data("config.toml")),
              "contractor_address = \"\"\n"
              "contractor_contact_details = \"\\t\\r\\u007f\\u0002\"\n"
              "logo_display_filename = \"logo ž.jpg\"\n");
    for (const auto& entry : std::filesystem::directory_iterator(state::APP_DATA_DIR()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "a temporary file stays: " << entry.path();
}

// RON is written with no blanks, with the option as None or Some("..."). The .cprefs object writes
// the option as null or a string.
TEST(ClientPreferencesText, ExactRonAndCprefsShapes) {
    EXPECT_EQ(client_preferences_ron({"A\nB", "\"R\" \\", std::nullopt}),
              "(client:\"A\\nB\",client_representative:\"\\\"R\\\" \\\\\",imported_from:None)");
    EXPECT_EQ(client_preferences_ron({"", "", "x.cprefs"}),
              "(client:\"\",client_representative:\"\",imported_from:Some(\"x.cprefs\"))");
    EXPECT_EQ(
        client_preferences_cprefs({"A\nB", "\"R\"", std::nullopt}),
        "{\"client\":\"A\\nB\",\"client_representative\":\"\\\"R\\\"\",\"imported_from\":null}");
    EXPECT_EQ(client_preferences_cprefs({"", "", "x.cprefs"}),
              "{\"client\":\"\",\"client_representative\":\"\",\"imported_from\":\"x.cprefs\"}");
}

// The awkward texts must come back equal through each writer and reader. The file contents are
// also checked as test::python_reads parses them.
TEST_F(PreferenceFiles, AwkwardTextsReadBackEqualInAllThreeForms) {
    const ReportPreferences report{kAwkward, "b\\\\\"\n\n", kAwkward};
    ASSERT_TRUE(save_report_preferences(report, platform::disk_files()));
    EXPECT_EQ(load_report_preferences(), report);
    nlohmann::json expected_toml = {
        {"contractor_address", report.contractor_address},
        {"contractor_contact_details", report.contractor_contact_details},
        {"logo_display_filename", *report.logo_display_filename}};
    EXPECT_EQ(nlohmann::json::parse(test::python_reads("toml", data("config.toml"))),
              expected_toml);

    for (const auto& imported :
         {std::optional<std::string>(), std::optional<std::string>(kAwkward)}) {
        const ClientPreferences client{kAwkward, "\x7f\r", imported};
        ASSERT_TRUE(
            save_client_preferences(client_preferences_path(), client, platform::disk_files()));
        EXPECT_EQ(load_client_preferences(client_preferences_path()), client);

        const auto cprefs = state::APP_DATA_DIR() / "export.cprefs";
        put(cprefs, client_preferences_cprefs(client));
        EXPECT_EQ(import_client_preferences(cprefs), client);
        nlohmann::json expected = {{"client", client.client},
                                   {"client_representative", client.client_representative},
                                   {"imported_from", nullptr}};
        if (imported) expected["imported_from"] = *imported;
        EXPECT_EQ(nlohmann::json::parse(test::python_reads("json", cprefs)), expected);

        // The TOML reading of the client record takes the same keys.
        // A JSON string is a TOML basic string once DEL is escaped.
        auto basic = [](const std::string& text) {
            std::string out;
            for (char ch : nlohmann::json(text).dump())
                out += ch == '\x7f' ? std::string("\\u007f") : std::string(1, ch);
            return out;
        };
        std::string toml = "client = " + basic(client.client) +
                           "\nclient_representative = " + basic(client.client_representative) +
                           "\n";
        if (imported) toml += "imported_from = " + basic(*imported) + "\n";
        EXPECT_EQ(read_client_preferences_toml(toml), client);
    }
}

// One input and what reading it gives: a record, or a rejection.
enum class Form { Toml, Ron, Cprefs };
struct ReadCase {
    const char* what;
    Form form;
    std::string text;
    std::optional<std::variant<ReportPreferences, ClientPreferences>> expected;  // none: rejected
};

// Turns each reader's result into the optional variant, so all three forms compare against one
// expected field.
std::optional<std::variant<ReportPreferences, ClientPreferences>> read(const ReadCase& c) {
    auto wrap =
        [](auto result) -> std::optional<std::variant<ReportPreferences, ClientPreferences>> {
        if (!result) return std::nullopt;
        return *result;
    };
    switch (c.form) {
        case Form::Toml:
            return wrap(read_report_preferences_toml(c.text));
        case Form::Ron:
            return wrap(read_client_preferences_ron(c.text));
        case Form::Cprefs:
            return wrap(read_client_preferences_cprefs(c.text));
    }
    // Reached only for a Form value outside the three cases.
    return std::nullopt;
}

TEST(PreferenceReaders, AcceptAndRejectByTheSameRules) {
    using R = ReportPreferences;
    using C = ClientPreferences;
    // The TOML reader needs both contractor texts and ignores unknown keys. It rejects a repeated
    // key, a wrong value kind, a table, a raw control character, a bare key outside ASCII and
    // invalid UTF-8. RON allows only "ClientPreferences" as a name, and the option must be None or
    // Some(...). A .cprefs may be an object or an array of exactly three values.
    const std::vector<ReadCase> cases = {
        // TOML
        {"toml, both texts", Form::Toml,
         "contractor_address = \"a\"\ncontractor_contact_details = \"b\"\n",
         R{"a", "b", std::nullopt}},
        {"toml, any order, unknown key, literal string, comment", Form::Toml,
         "# prefs\nextra = 5\nlogo_display_filename = 'l.jpg'\ncontractor_contact_details = \"b\"\n"
         "contractor_address = \"\"\"a\nb\"\"\"",
         R{"a\nb", "b", "l.jpg"}},
        {"toml, only the address", Form::Toml, "contractor_address = \"a\"\n", std::nullopt},
        {"toml, a key twice", Form::Toml,
         "contractor_address = \"a\"\ncontractor_address = \"a\"\ncontractor_contact_details = "
         "\"b\"\n",
         std::nullopt},
        {"toml, wrong kind", Form::Toml,
         "contractor_address = 1\ncontractor_contact_details = \"b\"\n", std::nullopt},
        {"toml, wrong kind of the logo name", Form::Toml,
         "contractor_address = \"a\"\ncontractor_contact_details = \"b\"\nlogo_display_filename = "
         "true\n",
         std::nullopt},
        {"toml, a table", Form::Toml,
         "contractor_contact_details = \"b\"\n[contractor_address]\nx = 1\n", std::nullopt},
        {"toml, broken syntax", Form::Toml,
         "contractor_address = \"a\ncontractor_contact_details = \"b\"\n", std::nullopt},
        {"toml, a raw control character", Form::Toml,
         "contractor_address = \"a\x7f\"\ncontractor_contact_details = \"b\"\n", std::nullopt},
        {"toml, a key outside ASCII", Form::Toml,
         "contractor_address = \"a\"\ncontractor_contact_details = \"b\"\n\xC5\xBE = 1\n",
         std::nullopt},
        {"toml, invalid UTF-8", Form::Toml,
         "contractor_address = \"\xC3\x28\"\ncontractor_contact_details = \"b\"\n", std::nullopt},
        // RON
        {"ron, as written", Form::Ron,
         "(client:\"a\",client_representative:\"b\",imported_from:None)",
         C{"a", "b", std::nullopt}},
        {"ron, with its name, blanks, comments, any order, unknown field", Form::Ron,
         "ClientPreferences( // mine\n  imported_from: Some(\"f.cprefs\"), /* c */ other: 1,\n"
         "  client_representative: \"b\", client: \"a\",\n)\n",
         C{"a", "b", "f.cprefs"}},
        {"ron, without the optional field", Form::Ron, "(client:\"a\",client_representative:\"b\")",
         C{"a", "b", std::nullopt}},
        {"ron, another record name", Form::Ron, "Config(client:\"a\",client_representative:\"b\")",
         std::nullopt},
        {"ron, a missing text", Form::Ron, "(client:\"a\")", std::nullopt},
        {"ron, a field twice", Form::Ron, "(client:\"a\",client:\"a\",client_representative:\"b\")",
         std::nullopt},
        {"ron, wrong kind", Form::Ron, "(client:1,client_representative:\"b\")", std::nullopt},
        {"ron, a bare text for the option", Form::Ron,
         "(client:\"a\",client_representative:\"b\",imported_from:\"f\")", std::nullopt},
        {"ron, broken syntax", Form::Ron, "(client:\"a\",client_representative:\"b\"",
         std::nullopt},
        // .cprefs
        {"cprefs, as written", Form::Cprefs,
         "{\"client\":\"a\",\"client_representative\":\"b\",\"imported_from\":null}",
         C{"a", "b", std::nullopt}},
        {"cprefs, any order, unknown key, no imported_from", Form::Cprefs,
         "{ \"x\": [1, {}], \"client_representative\": \"b\", \"client\": \"a\" }",
         C{"a", "b", std::nullopt}},
        {"cprefs, the array of three values", Form::Cprefs, "[\"a\", \"b\", \"f.cprefs\"]",
         C{"a", "b", "f.cprefs"}},
        {"cprefs, an array of two", Form::Cprefs, "[\"a\", \"b\"]", std::nullopt},
        {"cprefs, without client", Form::Cprefs, "{\"client_representative\":\"b\"}", std::nullopt},
        {"cprefs, a key twice", Form::Cprefs,
         "{\"client\":\"a\",\"client\":\"a\",\"client_representative\":\"b\"}", std::nullopt},
        {"cprefs, wrong kind", Form::Cprefs, "{\"client\":\"a\",\"client_representative\":false}",
         std::nullopt},
        {"cprefs, invalid UTF-8", Form::Cprefs,
         "{\"client\":\"\xff\",\"client_representative\":\"b\"}", std::nullopt},
        {"cprefs, broken JSON", Form::Cprefs, "{\"client\":\"a\",", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c), c.expected) << c.what;
}

// A missing file gives the default record, and loading creates no file.
TEST_F(PreferenceFiles, NoConfigTomlGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(load_report_preferences(), ReportPreferences{});
    EXPECT_FALSE(std::filesystem::exists(data("config.toml")));
    EXPECT_EQ(load_client_preferences(client_preferences_path()), ClientPreferences{});
    EXPECT_FALSE(std::filesystem::exists(client_preferences_path()));
}

// For each unusable file, loading gives the default and leaves the file's bytes as they were.
// Exactly one warning is logged, starting with the path and a space. A missing text is reported by
// its key, and a raw CR by a reason not checked here.
TEST_F(PreferenceFiles, UnusableFilesGiveTheDefaultStayAsTheyAreAndAreLogged) {
    struct Case {
        std::string text;
        std::string reason;  // what the warning ends with
    };
    const std::vector<Case> bad = {
        {"contractor_address = \"a\"\n", "contractor_contact_details"},  // a text missing
        {"contractor_address = \"\xC3\"\ncontractor_contact_details = \"b\"\n",
         "is not UTF-8 text, so the preferences are empty"},
        {"contractor_address = \"a\"\rcontractor_contact_details = \"b\"\n", ""},  // a raw CR
    };
    const std::string file = data("config.toml").string();
    for (const auto& c : bad) {
        put(data("config.toml"), c.text);
        tvk310_exporter::test::ScopedCapture capture;
        EXPECT_EQ(load_report_preferences(), ReportPreferences{});
        EXPECT_EQ(slurp(data("config.toml")), c.text);
        const auto warnings = capture->messages("tvk310_exporter::report", spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_TRUE(warnings[0].starts_with(file + " ")) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
    std::filesystem::remove(data("config.toml"));
    // A directory at the file's path is not a missing file: it must give the "cannot be read"
    // warning.
    std::filesystem::create_directory(data("config.toml"));  // there, but not a readable file
    tvk310_exporter::test::ScopedCapture capture;
    EXPECT_EQ(load_report_preferences(), ReportPreferences{});
    // The client preferences' file is read the same way.
    put(client_preferences_path(), "(client:\"a\")");
    EXPECT_EQ(load_client_preferences(client_preferences_path()), ClientPreferences{});
    // A file that cannot be read and a file that reads but does not parse get different wordings.
    // The second quotes the reader's own error.
    EXPECT_EQ(
        capture->messages("tvk310_exporter::report", spdlog::level::warn),
        (std::vector<std::string>{
            file + " cannot be read, so the preferences are empty: Failed to read file: "
                   "Is a directory",
            client_preferences_path().string() + " does not read, so the preferences are empty: " +
                read_client_preferences_ron("(client:\"a\")").error()}));
    // A missing file is no failure: nothing is said.
    std::filesystem::remove(data("config.toml"));
    std::filesystem::remove(client_preferences_path());
    capture->clear();
    EXPECT_EQ(load_report_preferences(), ReportPreferences{});
    EXPECT_EQ(load_client_preferences(client_preferences_path()), ClientPreferences{});
    EXPECT_TRUE(capture->messages("tvk310_exporter::report", spdlog::level::warn).empty());
}

// "current_client_selection.ron" holds what the program wrote; above 1 MiB it is refused with
// the warning a broken one gets, before any value tree is built, and left as it is.
TEST_F(PreferenceFiles, AClientSelectionAbove1MiBIsRefusedAsBroken) {
    // Pads the RON with a line comment of 'x' up to exactly size bytes. The record stays valid
    // text, so only its size can cause a refusal.
    const auto of_size = [](std::size_t size) {
        const std::string head = "(client:\"a\",client_representative:\"b\",imported_from:None)";
        return head + "//" + std::string(size - head.size() - 2, 'x');
    };
    const std::string file = client_preferences_path().string();
    for (const std::size_t size :
         {std::size_t{1024 * 1024}, std::size_t{1024 * 1024 + 1}, std::size_t{10 * 1024 * 1024}}) {
        SCOPED_TRACE(size);
        put(client_preferences_path(), of_size(size));
        tvk310_exporter::test::ScopedCapture capture;
        const auto read = load_client_preferences(client_preferences_path());
        const auto warnings = capture->messages("tvk310_exporter::report", spdlog::level::warn);
        // The bound is inclusive: exactly 1 MiB reads, and one byte more is refused.
        if (size <= 1024 * 1024) {
            EXPECT_EQ(read, (ClientPreferences{"a", "b", std::nullopt}));
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(read, ClientPreferences{});
            EXPECT_EQ(warnings,
                      std::vector<std::string>{file + " does not read, so the preferences "
                                                      "are empty: The file is larger "
                                                      "than 1 MiB"});
            // The reader itself refuses the oversized text, so the bound does not depend on the
            // file loader.
            EXPECT_FALSE(read_client_preferences_ron(of_size(size)).has_value());
        }
        // A refused file keeps its full size, so nothing truncates or rewrites it.
        EXPECT_EQ(std::filesystem::file_size(client_preferences_path()), size);
    }
}

// What a save writes, the next start reads back: the client preferences are stored only while
// their RON form is within the reader's bound, counted after the escapes and over both texts and
// the file name; beyond it the save refuses and the old file stays. "config.toml" has no bound.
TEST_F(PreferenceFiles, WhatASaveStoresIsWhatTheNextStartReads) {
    constexpr std::size_t MiB = 1024 * 1024;
    // The frame is the RON with both texts empty and None. So MiB - frame 'a's in the first text
    // give exactly 1 MiB.
    const std::size_t frame =
        client_preferences_ron({"", "", std::nullopt}).size();  // the quotes, keys and None
    struct Case {
        const char* what;
        ClientPreferences preferences;
        bool stored;
    };
    // Trace for the file name: with 4 bytes to spare, "x.cprefs" replaces None (4 bytes) with
    // Some("x.cprefs") (16 bytes). That adds 12 bytes, 8 past the bound. Each LF and quote is
    // written as two bytes, so 2 × 128 KiB × 2 = 512 KiB stays within it.
    const std::vector<Case> cases = {
        {"exactly the bound", {std::string(MiB - frame, 'a'), "", std::nullopt}, true},
        {"one byte past it", {std::string(MiB - frame + 1, 'a'), "", std::nullopt}, false},
        {"both texts together past it",
         {std::string(MiB / 2, 'a'), std::string(MiB / 2, 'b'), std::nullopt},
         false},
        {"within it until the file name is added",
         {std::string(MiB - frame - 4, 'a'), "", std::nullopt},
         true},
        {"the file name takes it past", {std::string(MiB - frame - 4, 'a'), "", "x.cprefs"}, false},
        // 256 KiB of a control character, written as \u{1} each: past the bound though short.
        {"escapes", {std::string(MiB / 4, '\x01'), "", std::nullopt}, false},
        {"lines and quotes within it",
         {std::string(MiB / 8, '\n') + std::string(MiB / 8, '"'), "", std::nullopt},
         true},
    };
    const ClientPreferences old{"old", "x", std::nullopt};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a small old file, so a refused save can be told apart by the old
        // record still reading back.
        ASSERT_TRUE(
            save_client_preferences(client_preferences_path(), old, platform::disk_files()));
        // client_preferences_fit must predict exactly whether the save stores the record.
        EXPECT_EQ(client_preferences_fit(c.preferences), c.stored);
        const auto saved = save_client_preferences(client_preferences_path(), c.preferences,
                                                   platform::disk_files());
        EXPECT_EQ(saved.has_value(), c.stored);
        // Compared whole, but not printed: a mebibyte of text says nothing.
        EXPECT_TRUE(load_client_preferences(client_preferences_path()) ==
                    (c.stored ? c.preferences : old));
        if (!c.stored) {
            EXPECT_EQ(saved.error(), "The file is larger than 1 MiB, so it would not be read back");
        }
    }
    // The report preferences have no bound: 2 MiB of text, plus control characters that grow when
    // escaped, still save and read back.
    const ReportPreferences large{std::string(2 * MiB, 'a'), std::string(MiB, '\x01'), "l.jpg"};
    ASSERT_TRUE(save_report_preferences(large, platform::disk_files()));
    EXPECT_TRUE(load_report_preferences() == large);
}

// Unknown keys are skipped when reading, and the save writes only the known keys.
TEST_F(PreferenceFiles, AnUnknownKeyIsReadAndDroppedAtTheNextSave) {
    put(data("config.toml"),
        "zz = \"x\"\ncontractor_address = \"a\"\ncontractor_contact_details = \"b\"\n");
    auto prefs = load_report_preferences();
    EXPECT_EQ(prefs, (ReportPreferences{"a", "b", std::nullopt}));
    ASSERT_TRUE(save_report_preferences(prefs, platform::disk_files()));
    EXPECT_EQ(slurp(data("config.toml")),
              "contractor_address = \"a\"\ncontractor_contact_details = \"b\"\n");
}

// The reader is chosen by extension: only a lowercase ".ron" is read as RON, and any other name as
// TOML. So a file whose text fits the other reader gives the default.
TEST_F(PreferenceFiles, OnlyTheExtensionRonInSmallLettersIsReadAsRon) {
    const std::string ron = client_preferences_ron({"a", "b", std::nullopt});
    const std::string toml = "client = \"a\"\nclient_representative = \"b\"\n";
    const ClientPreferences ab{"a", "b", std::nullopt};
    put(data("upper.RON"), ron);
    EXPECT_EQ(load_client_preferences(data("upper.RON")), ClientPreferences{});
    put(data("upper.RON"), toml);
    EXPECT_EQ(load_client_preferences(data("upper.RON")), ab);
    put(data("lower.ron"), toml);
    EXPECT_EQ(load_client_preferences(data("lower.ron")), ClientPreferences{});
    put(data("lower.ron"), ron);
    EXPECT_EQ(load_client_preferences(data("lower.ron")), ab);
    // Dropping the closing ")" makes the RON invalid, so loading falls back to the default.
    put(data("lower.ron"), ron.substr(0, ron.size() - 1));  // cut off
    EXPECT_EQ(load_client_preferences(data("lower.ron")), ClientPreferences{});
}

// A missing file and invalid UTF-8 both fail the import. A three-value array with null for the
// file name imports with no file name.
TEST_F(PreferenceFiles, AnUnreadableCprefsFailsLikeBrokenJson) {
    EXPECT_FALSE(import_client_preferences(data("missing.cprefs")));
    put(data("bad.cprefs"), "{\"client\":\"\xC3\",\"client_representative\":\"b\"}");
    EXPECT_FALSE(import_client_preferences(data("bad.cprefs")));
    put(data("good.cprefs"), "[\"a\",\"b\",null]");
    EXPECT_EQ(import_client_preferences(data("good.cprefs")),
              (ClientPreferences{"a", "b", std::nullopt}));
}

// A ".cprefs" that an editor saved again: one byte-order mark in front of it is no part of it,
// with either line end; a mark anywhere else still is.
TEST_F(PreferenceFiles, OneLeadingByteOrderMarkImportsAsWithout) {
    // The UTF-8 byte-order mark.
    const std::string mark = "\xef\xbb\xbf";
    const std::string exported = client_preferences_cprefs({"Main St 1\nTown", "Ann", "a.cprefs"});
    const std::string edited =
        "{\n  \"client\": \"Main St 1\\nTown\",\n  \"client_representative\": \"Ann\",\n"
        "  \"imported_from\": \"a.cprefs\"\n}\n";
    std::string edited_crlf = edited;
    text::replace_all(edited_crlf, "\n", "\r\n");
    const ClientPreferences read{"Main St 1\nTown", "Ann", "a.cprefs"};
    struct Case {
        const char* what;
        std::string text;
        std::variant<ClientPreferences, std::string> result;  // the record, or the reason
    };
    // Only one mark at the very start is skipped. A second mark, a mark after a line end or a mark
    // after the value is a JSON error at its position. Only a mark leaves an empty value. A mark
    // inside a string is part of the text.
    const std::vector<Case> cases = {
        {"as exported", exported, read},
        {"as exported, with a mark", mark + exported, read},
        {"an editor's layout, LF", edited, read},
        {"an editor's layout, LF, with a mark", mark + edited, read},
        {"an editor's layout, CR LF", edited_crlf, read},
        {"an editor's layout, CR LF, with a mark", mark + edited_crlf, read},
        {"the array form, with a mark", mark + "[\"Main St 1\\nTown\",\"Ann\",\"a.cprefs\"]", read},
        {"a mark inside a text stays there",
         mark + "{\"client\":\"" + mark + "x\",\"client_representative\":\"Ann\"}",
         ClientPreferences{mark + "x", "Ann", std::nullopt}},
        {"two marks", mark + mark + exported, "expected value at line 1 column 1"},
        {"two marks, CR LF", mark + mark + edited_crlf, "expected value at line 1 column 1"},
        {"a mark after a line end", "\r\n" + mark + exported, "expected value at line 2 column 1"},
        {"a mark at the end", mark + exported + mark, "trailing characters at line 1 column 86"},
        {"only a mark", mark, "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& c : cases) {
        put(data("edited.cprefs"), c.text);
        const auto imported = import_client_preferences(data("edited.cprefs"));
        if (const auto* record = std::get_if<ClientPreferences>(&c.result)) {
            EXPECT_EQ(imported, *record) << c.what;
        } else {
            ASSERT_FALSE(imported.has_value()) << c.what;
            EXPECT_EQ(imported.error(), std::get<std::string>(c.result)) << c.what;
        }
    }
}

// FileSizeLimit(0) makes any write fail, so the save fails partway through. The save must return
// an error, and config.toml must keep its old bytes and record.
TEST_F(PreferenceFiles, AFailedSaveKeepsTheOldFileWhole) {
    const std::string old_toml =
        "contractor_address = \"old\"\ncontractor_contact_details = \"x\"\n";
    put(data("config.toml"), old_toml);
    std::expected<void, std::string> saved;
    {
        // Nothing may be written: the save fails halfway, even for root.
        ::tvk310_exporter::test::FileSizeLimit limit(0);
        saved = save_report_preferences({"new", "y", std::nullopt}, platform::disk_files());
    }
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().empty());
    EXPECT_EQ(slurp(data("config.toml")), old_toml);
    EXPECT_EQ(load_report_preferences(), (ReportPreferences{"old", "x", std::nullopt}));
}

TEST_F(PreferenceFiles, ASaveIntoAReadOnlyDataFolderKeepsTheOldFile) {
    // Folder permissions do not stop root, so the test is skipped when run as root.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string old_ron = client_preferences_ron({"old", "x", std::nullopt});
    put(client_preferences_path(), old_ron);
    // With only read and execute, nothing new can be created in the folder.
    std::filesystem::permissions(state::APP_DATA_DIR(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    auto saved = save_client_preferences(client_preferences_path(), {"new", "y", std::nullopt},
                                         platform::disk_files());
    // Write permission is restored before the checks, so a failing ASSERT does not leave the
    // folder unwritable for later tests.
    std::filesystem::permissions(state::APP_DATA_DIR(), std::filesystem::perms::owner_all);
    ASSERT_FALSE(saved);
    EXPECT_EQ(slurp(client_preferences_path()), old_ron);
}

// Each setter changes only its two text fields. Any other name, including the record's own
// optional field, throws logic_error and leaves the record unchanged.
TEST(PreferenceSetters, ChangeTheirTwoFieldsAndRejectOtherNames) {
    ReportPreferences report;
    set_report_preference(report, "contractor_address", "a");
    set_report_preference(report, "contractor_contact_details", "b");
    EXPECT_EQ(report, (ReportPreferences{"a", "b", std::nullopt}));
    EXPECT_THROW(set_report_preference(report, "logo_display_filename", "x"), std::logic_error);
    ClientPreferences client;
    set_client_preference(client, "client", "c");
    set_client_preference(client, "client_representative", "d");
    EXPECT_EQ(client, (ClientPreferences{"c", "d", std::nullopt}));
    try {
        set_client_preference(client, "imported_from", "x");
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unknown field name: imported_from");
    }
    EXPECT_EQ(client, (ClientPreferences{"c", "d", std::nullopt}));
}

}  // namespace
}  // namespace tvk310_exporter::report
