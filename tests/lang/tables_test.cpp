// The built-in key tables: the firmware text-id list, the system's own key list, the aliases.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "lang/key_tables.hpp"
#include "support/capture_sink.hpp"

namespace lang = tvk310_exporter::lang;
using tvk310_exporter::test::ScopedCapture;

namespace {

// The logger target under which the table parsers report unreadable lines; the captured messages
// are filtered by this target and by error level.
constexpr const char* DATABASE_TARGET = "tvk310_exporter::lang::database";

}  // namespace

// The 243 keys as first listed, then the keys added since.
TEST(SystemKeyList, IsTheVerbatimListOf243KeysAndThoseOfTheProgramsOwn) {
    // The raw built-in own key list: 265 LF separators and no trailing newline give 266 lines,
    // matching the 266 ids parsed below. No CR appears anywhere.
    const auto list = lang::system_key_list();
    EXPECT_EQ(list.size(), 4716u);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 265);
    EXPECT_FALSE(list.ends_with('\n'));
    EXPECT_EQ(list.find('\r'), std::string_view::npos);

    // Each line's number is offset by 900000, so the list covers 900001 to 900266. The map is
    // keyed by id, so a key may stand under two ids, as DEFAULT_CLIENT and SERIAL_NUMBER do.
    const auto ids = lang::parse_id_mapping();
    ASSERT_EQ(ids.size(), 266u);
    EXPECT_EQ(ids.begin()->first, 900001);
    EXPECT_EQ(ids.rbegin()->first, 900266);
    EXPECT_EQ(ids.at(900266), "CLIENT_PREFERENCES_NOT_SAVED");
    EXPECT_EQ(ids.at(900265), "LOGO_NOT_SAVED");
    EXPECT_EQ(ids.at(900264), "REPORT_PREFERENCES_NOT_SAVED");
    EXPECT_EQ(ids.at(900263), "THEME_NOT_SAVED");
    EXPECT_EQ(ids.at(900262), "CLIENT_TEXT_TOO_LONG");
    EXPECT_EQ(ids.at(900261), "PORT_STILL_SENDING");
    EXPECT_EQ(ids.at(900260), "SCAN_PORTS_BUSY");
    EXPECT_EQ(ids.at(900259), "EXPECTED_EXTENSION");
    EXPECT_EQ(ids.at(900258), "LOGO_TOO_MANY_PIXELS");
    EXPECT_EQ(ids.at(900257), "SCAN_PORT_BUSY");
    EXPECT_EQ(ids.at(900256), "FILE_NOT_IMPORTED");
    EXPECT_EQ(ids.at(900255), "SCAN_FOUND_NOTHING");
    EXPECT_EQ(ids.at(900254), "LOGO_FILE_TOO_LARGE");
    EXPECT_EQ(ids.at(900252), "PDF_NOT_OPENED");
    EXPECT_EQ(ids.at(900244), "CLIENT_FILE_NOT_OPENED");
    EXPECT_EQ(ids.at(900025), "APPLICATION_TITLE");
    EXPECT_EQ(ids.at(900001), "CAT_VOLTAGE");
    EXPECT_EQ(ids.at(900011), "Tsrt_RESULT_NOT_DEFINED");  // case as written
    EXPECT_EQ(ids.at(900161), "t_DC__msX");
    EXPECT_EQ(ids.at(900243), "SAVE_TO_CSV");
    EXPECT_EQ(ids.at(900046), "DEFAULT_CLIENT");
    EXPECT_EQ(ids.at(900168), "DEFAULT_CLIENT");
    EXPECT_EQ(ids.at(900079), "SERIAL_NUMBER");
    EXPECT_EQ(ids.at(900190), "SERIAL_NUMBER");
}

// Traces the rules line by line. "1;ONE\r" becomes 900001 ONE, its CR dropped along with the LF
// after it. "x;BAD", "2" (no ';') and " 3;SPACED" (leading blank) are logged with their 1-based
// line numbers. "+4;FOUR;extra" keeps only the second field. "-5" gives 900000 - 5 = 899995. The
// final "5;LAST\r" keeps its CR because no LF follows it.
TEST(ParseIdMapping, SkipsAndLogsUnreadableLines) {
    ScopedCapture capture;
    const auto ids =
        lang::parse_id_mapping("1;ONE\r\nx;BAD\n2\n 3;SPACED\n+4;FOUR;extra\n-5;MINUS\n5;LAST\r");
    EXPECT_EQ(ids, (lang::IdMap{
                       {900001, "ONE"}, {900004, "FOUR"}, {899995, "MINUS"}, {900005, "LAST\r"}}));
    EXPECT_EQ(capture->messages(DATABASE_TARGET, spdlog::level::err),
              (std::vector<std::string>{"Failed to parse mapping line 2: x;BAD",
                                        "Failed to parse mapping line 3: 2",
                                        "Failed to parse mapping line 4:  3;SPACED"}));
}

// Both lines map to id 900007, and the map keeps the value from the last line.
TEST(ParseIdMapping, ALaterLineReplacesAnEarlierId) {
    EXPECT_EQ(lang::parse_id_mapping("7;FIRST\n7;SECOND"), (lang::IdMap{{900007, "SECOND"}}));
}

// 2147483000 fits in int32, but adding 900000 gives 2148383000, above INT32_MAX 2147483647. The
// line is logged once and skipped, so the map stays empty.
TEST(ParseIdMapping, ANumberThatWouldOverflowTheIdIsUnreadable) {
    ScopedCapture capture;
    EXPECT_TRUE(lang::parse_id_mapping("2147483000;HUGE").empty());
    EXPECT_EQ(capture->messages(DATABASE_TARGET, spdlog::level::err).size(), 1u);
}

// parse_decimal_i32 accepts the whole text only when it is at most one sign followed by decimal
// digits, within int32. Both limits parse; one past INT32_MAX, blanks on either side, an empty
// text, a bare sign and a hex prefix do not.
TEST(DecimalNumbers, OneOptionalSignAndDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lang::parse_decimal_i32(c.text), c.value) << c.text;
}

// The single-sign rule holds in the header's offsets too. An offset is written as '+' after the
// base name followed by a signed number, so "E +-3" is read as -3 (see ParseLangHeader). "A ++-5"
// leaves "+-5", which has two signs, and "A = +-5" has two signs directly, so both headers fail.
TEST(DecimalNumbers, TwoSignsMakeALineOrAnOffsetUnreadable) {
    ScopedCapture capture;
    EXPECT_TRUE(lang::parse_id_mapping("+-5;TWO_SIGNS").empty());
    EXPECT_EQ(capture->messages(DATABASE_TARGET, spdlog::level::err),
              std::vector<std::string>{"Failed to parse mapping line 1: +-5;TWO_SIGNS"});
    for (const char* header : {"\t\tA = +-5\r\n", "\t\tA = 1\r\n\t\tB = A ++-5\r\n"})
        EXPECT_FALSE(lang::parse_lang_header(header)) << header;
}

// Without an argument the built-in firmware text-id list is parsed. Each name is expected exactly
// as it stands on its line, including trailing blanks such as "T_CUSTOM_TEXT ", and the sample
// covers each id range from -2 up to the untranslatable texts at 110000 and above.
TEST(FirmwareTextIds, GiveTheIdsOfEveryAssigningLine) {
    const auto parsed = lang::parse_lang_header();
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& ids = *parsed;
    struct Case {
        const char* name;
        std::int32_t id;
    };
    const Case cases[] = {
        {"T_memory", 1},
        {"T_eng", 219},
        {"T_dateTime", 325},
        {"typedef enum{", 348},
        {"T_OFF", 372},
        {"T_vol", 430},
        {"T_1s", 446},
        {"T_120V", 455},
        {"T_50Hz", 465},
        {"T_25V", 475},
        {"T_not_used_536", 536},
        {"T_Enable", 558},
        {"T_Rpe", 638},
        {"T_TEST_RESULT", 666},
        {"T_YES", 743},
        {"T_CUSTOM_TEXT ", -2},
        {"T_NOT_DEFINED ", -1},
        {"T_MEAS", 847},
        {"T_tRISE", 857},
        {"T_STD_ALL", 1990},
        {"Ts_RESISTANCE__Ohm", 2000},
        {"Tw_HOT_INTERNAL_CIRCUITRY", 4000},
        {"Tsrt_CROSSED_L1", 6000},
        {"T_QTY_OF_TEST_STEPS", 7000},
        {"T_NEW", 10000},
        {"T_not_used_100000", 100000},
        {"T_NOT_TRANSLATABLE_TEXTS_HEADER", 110000},
        {"T_VOLT_NOM_50", 110030},
        {"T_VOLT_NOM_1000", 110037},
        {"T_RCD_In_6mA", 110047},
        {"T_R_IMD_750", 110070},
        {"T_CAT_VOL_50", 110140},
    };
    for (const auto& c : cases) {
        auto it = ids.find(c.id);
        ASSERT_NE(it, ids.end()) << c.name;
        EXPECT_EQ(it->second, c.name) << c.id;
    }
    // The smallest id is -2 (T_CUSTOM_TEXT) and the largest stays at or below 110145.
    EXPECT_EQ(ids.begin()->first, -2);
    EXPECT_LE(ids.rbegin()->first, 110145);
    std::set<std::string> names;
    for (const auto& [id, name] : ids) {
        // End markers are never kept as names, comments are cut off before the name, and no name
        // stands under two ids.
        EXPECT_FALSE(name.starts_with("END_")) << name;
        EXPECT_EQ(name.find("//"), std::string::npos) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
}

// Checks the built-in list's line endings and its end markers.
TEST(FirmwareTextIds, TheBuiltInListHasTheDeclaredShape) {
    const auto text = lang::firmware_text_ids();
    ASSERT_TRUE(text.ends_with("\r\n"));
    // Every line ends in CR LF.
    std::size_t lf = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lf;
            // Guards the read of text[i - 1], which would be out of range if the text began with
            // LF.
            ASSERT_GT(i, 0u);
            ASSERT_EQ(text[i - 1], '\r') << "line " << lf;
        }
    // Each of the 21 end markers stands once.
    for (const char* marker : {"END_MAIN_MENU_TEXTS",
                               "END_LANGUAGE_MENU_TEXTS",
                               "END_SETUP_MENU_TEXTS",
                               "END_VOLUME_TEXTS",
                               "END_SOUND_MENU_TEXTS",
                               "END_RESULT_FAIL_BEEP_MENU_TEXTS",
                               "END_NOMINAL_VOLTAGE_MENU_TEXTS",
                               "END_NOMINAL_FREQUENCYE_MENU_TEXTS",
                               "END_FAULT_VOLTAGE_MENU_TEXTS",
                               "END_CHARACTERISTICS_MENU_TEXTS",
                               "END_ENABLE_DISABLE_MENU_TEXTS",
                               "END_TIMERS_MENU_TEXTS",
                               "END_AUTO_MENU_TEXTS",
                               "END_MESSAGE_WINDOW_TEXTS",
                               "END_UNI_TB_BUTTONS_TEXTS",
                               "END_UNI_SMALL_RESULT_TEXTS",
                               "END_WARNING_TEXTS",
                               "END_SMALL_RESULT_TEXTSS",
                               "END_ATV_TEXTS",
                               "END_INSTRUICTION_TEXTS",
                               "END_T_NOT_TTRANSLATABLE_TEXTS"}) {
        // Each marker is searched as two tabs, the name and " = ", so its spelling here must match
        // the built-in text byte for byte.
        const std::string line = std::string("\t\t") + marker + " = ";
        EXPECT_NE(text.find(line), std::string_view::npos) << marker;
    }
}

// Traces the counting. Only lines indented by two tabs or eight blanks are members, so the class,
// brace and enum lines and "\t D" are skipped. A comment line skips without counting, and an empty
// member line is dropped. A=5, then B=6 and C=7 count on by one, and END_X=8 is counted but not
// kept. E = 8 + 10 = 18 and F = 18 - 3 = 15. "G  = 20" keeps one blank in its name. H=5 replaces A
// under id 5.
TEST(ParseLangHeader, MemberLinesCommentsAndIndentation) {
    const auto parsed = lang::parse_lang_header(
        "class X\r\n{\r\n\ttypedef enum{\r\n"
        "\t\tA = 5,\r\n"
        "\t\t// a comment does not move the counter\r\n"
        "\t\tB, // trailing comment\r\n"
        "        C,\r\n"  // eight blanks count as the indentation too
        "\t D,\r\n"       // a tab and a blank do not
        "\t\t\r\n"        // an empty member line is dropped
        "\t\tEND_X,\r\n"
        "\t\tE = END_X +10,\r\n"
        "\t\tF = E +-3,\r\n"
        "\t\tG  = 20,\r\n"
        "\t\tH = 5,\r\n"  // replaces A
        "\t} X;\r\n};\r\n");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed,
              (lang::IdMap{{5, "H"}, {6, "B"}, {7, "C"}, {18, "E"}, {15, "F"}, {20, "G "}}));
}

// A base name that is not defined fails with a fixed message, and lookups of base names are
// case-sensitive: "a" does not find "A". The other cases fail for other reasons. These are a blank
// after '+', a value that is not a number, a comment after a value, 2147483648 as a value, and
// counting on implicitly or by +1 from INT32_MAX.
TEST(ParseLangHeader, FailsOnUnknownBasesAndBadNumbers) {
    struct Case {
        const char* header;
        const char* message;
    };
    const Case cases[] = {
        {"\t\tA = MISSING +1\r\n", "Wut 0_o"},
        {"\t\tA = 1\r\n\t\tB = a +1\r\n", "Wut 0_o"},
        {"\t\tA = 1\r\n\t\tB = A + 1\r\n", nullptr},
        {"\t\tA = x\r\n", nullptr},
        {"\t\tA = 1 // one\r\n", nullptr},
        {"\t\tA = 2147483648\r\n", nullptr},
        {"\t\tA = 2147483647\r\n\t\tB\r\n", nullptr},
        {"\t\tA = 2147483647\r\n\t\tB = A +1\r\n", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = lang::parse_lang_header(c.header);
        ASSERT_FALSE(parsed) << c.header;
        if (c.message) {
            EXPECT_EQ(parsed.error(), c.message);
        }
    }
}

// The joined map's size is exactly the header's size plus the 266 own keys, so no own id (900001
// and up) collides with a firmware id (110145 at most).
TEST(BuildIdMap, JoinsFirmwareIdsAndOwnKeys) {
    const auto ids = lang::build_id_map();
    ASSERT_TRUE(ids) << ids.error();
    EXPECT_EQ(ids->at(847), "T_MEAS");
    EXPECT_EQ(ids->at(900025), "APPLICATION_TITLE");
    EXPECT_EQ(ids->size(), lang::parse_lang_header()->size() + 266);
}

// The built-in rows are written key first, then name, as the start and end of the raw table show;
// the parsed map goes from the upper-cased name to the upper-cased key. The alias for OVERALL_RES
// exists only under the name "OVERALL_RES // OVERALL", so the plain name has none, and Shipped
// expects it to have no text. The table holds both SMALL_SMALL_Z_REF to TS_SMALL_Z_REF and
// TS_SMALL_Z_REF to T_ZREF.
TEST(AliasTable, TellingRows) {
    const auto aliases = lang::parse_internal_mapping();
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"MEAS", "T_MEAS"},
        {"ILEAKAGE_CLAMP", "T_ILEAK"},
        {"ILEAKAGE_CLAMP_TPA", "T_ILEAK"},
        {"OVERALL_RES // OVERALL", "T_EMPTY"},
        {"COMPENS", "T_COMP"},
        {"SMALL_SMALL_Z_REF", "TS_SMALL_Z_REF"},
        {"TS_SMALL_Z_REF", "T_ZREF"},
        {"CURRENT_RCM", "CURRENT_RCM"},
        {"I_T", "TS_I_T"},
        {"50 V", "T_VOLT_NOM_50"},
        {"RCDAUTO", "T_RCD_AUTO"},
        {"ČEŠTINA", "T_CZE"},
        {"PASS", "T_PASS"},
        {"FAIL", "NOT_OK_RES"},
    };
    for (const auto& c : cases) {
        auto it = aliases.find(c.name);
        ASSERT_NE(it, aliases.end()) << c.name;
        EXPECT_EQ(it->second, c.key) << c.name;
    }
    EXPECT_FALSE(aliases.contains("OVERALL_RES"));
    EXPECT_TRUE(lang::alias_table().ends_with("T_RCD_AUTO;RCDAUTO"));
    EXPECT_TRUE(lang::alias_table().starts_with("T_MEAS;MEAS\r\n"));
}

TEST(ParseInternalMapping, UpperCasesBothFieldsAndLogsLinesWithoutASecondField) {
    ScopedCapture capture;
    const auto aliases = lang::parse_internal_mapping(
        "Ts_I_t;I_t\r\nbroken\r\nT_a;x;ignored\r\nT_b;X\r\n;empty key");
    EXPECT_EQ(aliases, (std::unordered_map<std::string, std::string>{
                           {"I_T", "TS_I_T"}, {"X", "T_B"}, {"EMPTY KEY", ""}}));
    EXPECT_EQ(capture->messages(DATABASE_TARGET, spdlog::level::err),
              (std::vector<std::string>{"Failed to parse mapping line 2: broken"}));
}

// Parsing the built-in alias table and own key list logs no error at all.
TEST(ParseInternalMapping, TheBuiltInTablesHaveNoUnreadableLine) {
    ScopedCapture capture;
    lang::parse_internal_mapping();
    lang::parse_id_mapping();
    EXPECT_TRUE(capture->messages(DATABASE_TARGET, spdlog::level::err).empty());
}
