// Reading the translation databases.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "lang/databases.hpp"
#include "lang/key_tables.hpp"
#include "lang/lookup.hpp"
#include "lang_fixture.hpp"

namespace lang = tvk310_exporter::lang;
using lang::Language;
using lang::test::LANG_TABLE;
using lang::test::TempDir;
using lang::test::UNTYPED_LANG_TABLE;
using lang::test::write_db;

namespace {

// Ids 10 and 11 share one name, and id 13's name holds a non-ASCII letter. The tests rely on both.
const lang::IdMap IDS = {{1, "T_one"},   {2, "T_two"},  {3, "T_three"}, {4, "T_four"},
                         {5, "T_five"},  {6, "T_six"},  {7, "T_seven"}, {8, "T_eight"},
                         {9, "T_nine"},  {10, "T_ten"}, {11, "T_ten"},  {12, "T_twelve"},
                         {13, "Tš_wide"}};

// Each test gets a fresh temporary folder, and `db` is the lang.db path inside it.
class ReadTranslationDb : public ::testing::Test {
  protected:
    TempDir dir;
    std::string db = dir.file("lang.db");

    // A failed read is reported and then returns an empty map, so the following comparisons fail
    // instead of throwing.
    lang::TranslationMap read(Language language) {
        auto map = lang::read_translation_db(IDS, language, db);
        EXPECT_TRUE(map) << map.error();
        return map ? *map : lang::TranslationMap{};
    }
};

}  // namespace

TEST_F(ReadTranslationDb, ChoosesTheLanguageTextByTranslatable) {
    write_db(db, std::string(UNTYPED_LANG_TABLE) + R"(
        INSERT INTO Lang VALUES (1, 'one', 'eins', 'uno', 'jedna', 1);
        INSERT INTO Lang VALUES (2, 'two', 'zwei', 'due', 'dva', 0);
        INSERT INTO Lang VALUES (3, 'three', 'drei', 'tre', 'tři', 2);
        INSERT INTO Lang VALUES (4, 'four', '', 'quattro', 'čtyři', 1);
        INSERT INTO Lang VALUES (5, 'five', NULL, 'cinque', 'pět', 1);
        INSERT INTO Lang VALUES (6, NULL, 'sechs', 'sei', 'šest', 1);
        INSERT INTO Lang VALUES (7, '', 'sieben', 'sette', 'sedm', 1);
        INSERT INTO Lang VALUES (NULL, 'none', 'keins', 'nessuno', 'žádný', 1);
        INSERT INTO Lang VALUES (99, 'unknown', 'unbekannt', 'ignoto', 'neznámý', 1);
        INSERT INTO Lang VALUES (8, 'eight', 8, 'otto', 'osm', 1);
        INSERT INTO Lang VALUES (9, X'6e696e65', 'neun', 'nove', 'devět', 1);
    )");
    // Only TRANSLATABLE 1 picks the GER text, so rows 2 and 3 give ENG. An empty, NULL or non-text
    // GER value (rows 4, 5, 8) falls back to ENG. A row without a usable ENG text is dropped even
    // when GER has one (rows 6, 9). An empty ENG with a GER text still yields the GER text (row
    // 7). Rows with a NULL id or an id outside IDS are ignored, and every key is the name
    // upper-cased.
    EXPECT_EQ(read(Language::GER), (lang::TranslationMap{{"T_ONE", "eins"},
                                                         {"T_TWO", "two"},
                                                         {"T_THREE", "three"},
                                                         {"T_FOUR", "four"},
                                                         {"T_FIVE", "five"},
                                                         {"T_SEVEN", "sieben"},
                                                         {"T_EIGHT", "eight"}}));
    EXPECT_EQ(read(Language::CZE).at("T_ONE"), "jedna");
    EXPECT_EQ(read(Language::ITA).at("T_FIVE"), "cinque");
    // English reads the ENG column twice, whatever TRANSLATABLE holds.
    const auto english = read(Language::ENG);
    EXPECT_EQ(english.at("T_ONE"), "one");
    EXPECT_EQ(english.at("T_TWO"), "two");
    EXPECT_FALSE(english.contains("T_SEVEN"));  // empty chosen text: no entry
}

TEST_F(ReadTranslationDb, AMissingOrOddTranslatableCountsAsNotTranslatable) {
    write_db(db, std::string(UNTYPED_LANG_TABLE) + R"(
        INSERT INTO Lang VALUES (1, 'one', 'eins', 'uno', 'jedna', NULL);
        INSERT INTO Lang VALUES (2, 'two', 'zwei', 'due', 'dva', 'x');
        INSERT INTO Lang VALUES (3, 'three', 'drei', 'tre', 'tři', 4294967297);
        INSERT INTO Lang VALUES (4, 'four', 'vier', 'quattro', 'čtyři', 1.0);
        INSERT INTO Lang VALUES (5, 'five', 'fünf', 'cinque', 'pět', 1);
    )");
    // Only the integer 1 selects GER. NULL, text, the real 1.0 and 4294967297 (2^32 + 1, whose low
    // 32 bits equal 1) all fall back to ENG.
    EXPECT_EQ(read(Language::GER), (lang::TranslationMap{{"T_ONE", "one"},
                                                         {"T_TWO", "two"},
                                                         {"T_THREE", "three"},
                                                         {"T_FOUR", "four"},
                                                         {"T_FIVE", "fünf"}}));
}

TEST_F(ReadTranslationDb, KeysAreUpperCasedInAsciiAndValuesInMarkup) {
    write_db(db, std::string(LANG_TABLE) + R"(
        INSERT INTO Lang VALUES (12, 'R\/PE\/ <max> & "x"', 'R\/PE\/ größer', NULL, NULL, 1);
        INSERT INTO Lang VALUES (13, 'wide', 'breit', NULL, NULL, 1);
    )");
    const auto map = read(Language::GER);
    // Each `\/` pair becomes a <small> open and close tag. In the ENG text, `<`, `>`, `&` and `"`
    // become entity references.
    EXPECT_EQ(map.at("T_TWELVE"), "R<small>PE</small> größer");
    EXPECT_EQ(read(Language::ENG).at("T_TWELVE"),
              "R<small>PE</small> &lt;max&gt; &amp; &quot;x&quot;");
    EXPECT_EQ(map.at("Tš_WIDE"), "breit");  // only a to z change
}

TEST_F(ReadTranslationDb, ALaterRowWinsAndTwoIdsWithOneNameGiveOneKey) {
    write_db(db, std::string(LANG_TABLE) + R"(
        INSERT INTO Lang VALUES (10, 'first', 'erste', NULL, NULL, 1);
        INSERT INTO Lang VALUES (11, 'second', 'zweite', NULL, NULL, 1);
        INSERT INTO Lang VALUES (1, 'one', 'eins', NULL, NULL, 1);
        INSERT INTO Lang VALUES (1, 'uno', 'ein', NULL, NULL, 1);
    )");
    const auto map = read(Language::GER);
    // Ids 10 and 11 both name T_ten, and the later row decides. The second row for id 1 likewise
    // replaces the first.
    EXPECT_EQ(map.at("T_TEN"), "zweite");
    EXPECT_EQ(map.at("T_ONE"), "ein");
    EXPECT_EQ(map.size(), 2u);
}

TEST_F(ReadTranslationDb, AMissingFileFailsAndIsNotCreated) {
    const auto map = lang::read_translation_db(IDS, Language::ENG, db);
    ASSERT_FALSE(map);
    // The file is not created by the attempt, as checked next.
    EXPECT_EQ(map.error(), "There's no lang.db file present!");
    EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(ReadTranslationDb, AStatementThatCannotBePreparedFailsWithTheSqliteMessage) {
    struct Case {
        const char* schema;
        const char* message;
    };
    const Case cases[] = {
        {"CREATE TABLE Other (ID INTEGER);", "no such table: Lang"},
        {"CREATE TABLE Lang (ID INTEGER, ENG TEXT, TRANSLATABLE INTEGER);", "no such column: GER"},
        {"CREATE TABLE Lang (ID INTEGER, ENG TEXT, GER TEXT);", "no such column: TRANSLATABLE"},
    };
    for (const auto& c : cases) {
        // The file is removed so that each schema goes into a new database.
        std::filesystem::remove(db);
        write_db(db, c.schema);
        const auto map = lang::read_translation_db(IDS, Language::GER, db);
        ASSERT_FALSE(map) << c.schema;
        EXPECT_EQ(map.error(), c.message);
    }
}

TEST_F(ReadTranslationDb, AnErrorWhileSteppingKeepsTheRowsReadBeforeIt) {
    // abs() of the smallest integer fails while the third row is produced.
    write_db(db, R"(
        CREATE TABLE Rows (ID INTEGER, ENG TEXT, GER TEXT);
        INSERT INTO Rows VALUES (1, 'one', 'eins'), (2, 'two', 'zwei'), (3, 'three', 'drei'),
                                (4, 'four', 'vier');
        CREATE VIEW Lang AS SELECT ID, ENG, GER, NULL AS ITA, NULL AS CZE,
            CASE WHEN ID = 3 THEN abs(-9223372036854775807 - 1) ELSE 1 END AS TRANSLATABLE
            FROM Rows;
    )");
    // The third row's error ends the read. The first two rows are kept, and the fourth is never
    // reached.
    EXPECT_EQ(read(Language::GER), (lang::TranslationMap{{"T_ONE", "eins"}, {"T_TWO", "zwei"}}));
}

TEST_F(ReadTranslationDb, AFileThatIsNoDatabaseFails) {
    { std::ofstream(db) << "this is not a database, just text that is long enough to matter"; }
    const auto map = lang::read_translation_db(IDS, Language::GER, db);
    ASSERT_FALSE(map);
    // The SQLite message is passed on unchanged.
    EXPECT_EQ(map.error(), "file is not a database");
}

TEST(LoadTranslations, InternalDbWinsOverLangDb) {
    // The firmware header maps ids to names. The id whose name is T_Fall is looked up here instead
    // of being assumed.
    const auto header = lang::parse_lang_header();
    ASSERT_TRUE(header);
    std::int32_t fall = 0;  // a firmware name that upper-cases to the own key T_FALL (166)
    for (const auto& [id, name] : *header)
        if (name == "T_Fall") fall = id;
    ASSERT_NE(fall, 0);

    TempDir dir;
    write_db(dir.file("lang.db"),
             std::string(LANG_TABLE) +
                 "INSERT INTO Lang VALUES (847, 'Measurement', 'Messung', NULL, NULL, 1);"
                 "INSERT INTO Lang VALUES (" +
                 std::to_string(fall) +
                 ", 'firmware', 'Firmware', NULL, NULL, 1);"
                 "INSERT INTO Lang VALUES (-2, 'custom', 'eigen', NULL, NULL, 1);");
    write_db(dir.file("internal.db"),
             std::string(LANG_TABLE) +
                 "INSERT INTO Lang VALUES (166, 'Fall time', 'Abfallzeit', NULL, NULL, 1);"
                 "INSERT INTO Lang VALUES (25, 'Title', 'Titel', NULL, NULL, 0);"
                 "INSERT INTO Lang VALUES (847, 'not an own id', 'x', NULL, NULL, 1);");
    lang::test::ScopedWorkingDirectory cwd(dir.path());
    const auto map = lang::load_translations(Language::GER);
    ASSERT_TRUE(map) << map.error();
    // Per the expected map, internal.db's id 166 gives T_FALL its text over lang.db's row for the
    // firmware id. Its id 25 with TRANSLATABLE 0 gives APPLICATION_TITLE the ENG text, and its id
    // 847 has no effect. lang.db's 847 supplies T_MEAS, and its id -2 maps to a key that ends in a
    // space.
    EXPECT_EQ(*map, (lang::TranslationMap{{"T_MEAS", "Messung"},
                                          {"T_FALL", "Abfallzeit"},
                                          {"T_CUSTOM_TEXT ", "eigen"},
                                          {"APPLICATION_TITLE", "Title"}}));
}

TEST(LoadTranslations, FailsWithoutTheDatabasesAndCreatesNone) {
    TempDir dir;
    lang::test::ScopedWorkingDirectory cwd(dir.path());
    const auto map = lang::load_translations(Language::ENG);
    ASSERT_FALSE(map);
    EXPECT_EQ(map.error(), "There's no lang.db file present!");
    // The failed attempt leaves the folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // lang.db alone is not enough either: internal.db is read as well.
    write_db(dir.file("lang.db"), LANG_TABLE);
    const auto half = lang::load_translations(Language::ENG);
    ASSERT_FALSE(half);
    // With lang.db present but internal.db absent, the same message is returned, and internal.db
    // is still not created.
    EXPECT_EQ(half.error(), "There's no lang.db file present!");
    EXPECT_FALSE(std::filesystem::exists(dir.file("internal.db")));
}
