// End to end with the databases built from resources/lang and the built-in tables.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "lang/key_tables.hpp"
#include "lang/lookup.hpp"
#include "lang_fixture.hpp"

namespace lang = tvk310_exporter::lang;
using lang::Language;

namespace {

// The four languages in enum order, with ITA at 2 as LanguageCode checks;
// KeysGiveTheirTextsInEachLanguage indexes each case's texts array by the position here, so the
// order of this array and of every texts array must stay English, German, Italian, Czech.
constexpr std::array LANGUAGES = {Language::ENG, Language::GER, Language::ITA, Language::CZE};

// Every name of the tester and every firmware key that the conversion, the screens and the
// exports look up.
const std::vector<std::string> LOOKED_UP_NAMES = {
    // test functions and step kinds
    "RPE",
    "RISO",
    "LOOP",
    "ILEAK",
    "RCD",
    "UP",
    "URES",
    "UDROP",
    "HV_ADAPT",
    "FUNC_TEST",
    "VISUAL_INSP",
    "DOCUMENTATION",
    "POWER_CLAMP",
    "HEADER",
    "SUB_HEADER",
    // modes and setting values
    "UF",
    "AUTO",
    "IMD",
    "RCM",
    "RAMP",
    "VMETERS",
    "ILOAD_CLAMP",
    "ILEAKAGE_CLAMP",
    "ILEAKAGE_CLAMP_TPA",
    "RCDAUTO",
    "BURN",
    "PULSE-TRIP",
    "RINS RAMP",
    "RCD RAMP",
    "L1_L2_L3_N",
    "L1_L2_L3",
    "YES",
    "NO",
    "START_NORMAL",
    "START_LONG",
    "NOT_WELL_DEFINED",
    "EVAL_DISABLED",
    "50 V",
    "1000 V",
    "6 mA",
    "CU",
    "AL",
    "PASS",
    "FAIL",
    // settings
    "MEAS",
    "MODE",
    "CONN",
    "CURRENT",
    "TIMER",
    "START_PERC",
    "VOLTAGE_TEST_NOM",
    "U_NOM_PHASE_TO_EARTH_L_PE",
    "T_Unom_L_PE",
    "T_Unom_L_L",
    "T_Unom_AUX_L_L",
    "T_RISE",
    "T_ON",
    "T_FALL",
    "T_MIN_TIME",
    "CURRENT_LIMIT",
    "U_NOM_PHASE_TO_PHASE_L_N",
    "CURRENT_TEST_LOAD",
    "CURRENT_TEST",
    "SAFETY_FACTOR",
    "MAINS_SYSTEM",
    "FREQUENCY",
    "CURRENT_NOM",
    "LIMIT_U",
    "LIMIT_T",
    "LIMIT_MODE",
    "CONN_SOCKET",
    "POL",
    "TPA_MAINS_TYPE",
    "MODE_DC_SUPPLY",
    "MODE_U____WELD",
    "U_NOM_U0_Value____WELD",
    "VOLTAGE_NOM_DC_SUPPLY",
    "U_NOM____WELD",
    "3Pseq_EVAL",
    "T_U_Start",
    "T_U_Stop",
    "T_I_TRIP",
    "VOLTAGE",
    "RCD_IMD_MODE",
    "RCD_IMD_R_START",
    "RCD_IMD_R_F",
    "TYPE",
    "CONTACT_VOLTAGE_MODE",
    "MULT",
    "INSTRUCTION_NAME",
    "INSTRUCTION",
    "CAT_RATING",
    "CAT_VOLTAGE",
    "CONTACT_VOLTAGE",
    "MAX_CURRENT",
    "MAX_POWER",
    "PRESSURE",
    "TIME_MODE",
    "T_Utestnom",
    "U_NOM_PHASE_TO_EARTH_AUX",
    "U_NOM_PHASE_TO_PHASE_L_L",
    "U_NOM_PHASE_TO_EARTH_L_L",
    "U_NOM_PHASE_TO_EARTH_L_N",
    "TRUSTED",
    "TYPE_RCM",
    // results
    "MAIN_POWER_RES",
    "MAIN_ULN_RES",
    "START_STATE",
    "CHAR",
    "U_AC__V",
    "U_DC__V",
    "THD_U__%",
    "P__W",
    "I1__A",
    "I__A",
    "COS_PHI",
    "PF",
    "Q__VAr",
    "U_ZSC__%",
    "U_NSC__%",
    "U_L1_L2__V",
    "U_L2_L3__V",
    "U_L3_L1__V",
    "U_L1_N__V",
    "U_L2_N__V",
    "U_L3_N__V",
    "THD_U_L1_N__%",
    "THD_U_L2_N__%",
    "THD_U_L3_N__%",
    "THD_U_L1_L2__%",
    "THD_U_L2_L3__%",
    "THD_U_L3_L1__%",
    "f__Hz",
    "U_AC_MAX__V",
    "U_DC_MAX__V",
    "VOLTAGE_RIPPLE__V",
    "VOLTAGE_MAX__V",
    "VOLTAGE_MIN__V",
    "DURATION",
    "I_t",
    "I_t_MAX",
    "I_load",
    "I_load_MAX",
    "I_leak",
    "I_leak_MAX",
    "THD_I__%",
    "HV_PULS_PERCENT_SMALL_RES",
    "TRIPOUTS",
    "PULS",
    "I_TEST_MAX__mA",
    "U_TEST__V",
    "RAMP_VOLTAGE__V",
    "RESISTANCE__MOhm",
    "VOLTAGE__V",
    "MAIN_RES",
    "COMPENSATION_RES",
    "IMPEDANCE_Z__Ohm",
    "U_L_PE__V",
    "U_L_L__V",
    "U_L_N__V",
    "I_PEFC__A",
    "I_PSC__A",
    "MEAS_LIM_RES",
    "RES_COUNTER",
    "T_RES__s",
    "U_RES__V",
    "T_RES_MAX__s",
    "U_RES_MAX__V",
    "VOLTAGE_START_AT_MAX__V",
    "U_N_PE__V",
    "I_L_PE__mA",
    "I_DC_delta__mA",
    "t_DC_delta__ms",
    "I_AC_delta__mA",
    "t_AC_delta__ms",
    "I_PULSE_delta__mA",
    "R_A__Ohm",
    "Time_s",
    "Time_DC_s",
    "Time_SINUS_s",
    "t_AC__ms",
    "t_DC6mA__ms",
    "t_DC__ms",
    "t_PULSE__ms",
    "t_PULSE_delta__ms",
    "X_1_2_DC_POS__ms",
    "X_5_PULSE_NEG__ms",
    "X_1_2_SIN_POS__ms",
    "X_00_DC6mA_NEG__ms",
    "Idelta1_2",
    "Idelta1",
    "Idelta5",
    "tdelta6ma",
    "U_f__V",
    "R_PE_TOT__Ohm",
    "R_PE_TOT_Max__Ohm",
    "I_MEAS__A",
    "T_Udrop_MAIN_RES",
    "SMALL_SMALL_Z_REF",
    "SMALL_SMALL_Z_2",
    "SMALL_DELTA_Z",
    "SMALL_U_REF",
    "SMALL_U_2",
    "SMALL_U_DROP",
    "NOT_FINISHED",
    "COMPENS",
    // limits
    "T_U",
    "Ts_TRIP_OUT_TIME__ms",
    "T_OF_Unom",
    "PHASE",
    "LIMIT_LENGTH",
    "LIMIT_MATERIAL",
    "LIMIT_SECTION",
    "LIMIT_TOLERANCE",
    "I_NOM",
    // environment
    "CONNECTION",
    "PROTECTION_CLASS",
    "TEMPERATURE",
    "HUMIDITY",
    "ALTITUDE",
    // screens and exports
    "T_NAME",
    "T_VALUE",
    "T_DATE",
    "T_LOCATION",
    "T_CLIENT_CODE",
    "T_CLIENT_NAME",
    "T_ENVIRONMENT_TABLE",
    "T_LIST_OF_ACCOUNTABLE_ENGINEERS",
    "T_dateTime",
    "CREATED_BY",
    "CREATED_ON",
    "MACHINE_CODE",
    "DEUTSCH",
    "ITALIANO",
    "ČEŠTINA",
};

// Fixture for tests that read the shipped databases and tables. The language is global state, so
// it is set to English both before and after each test: a test that switches to Czech can leave
// nothing behind for the next test or for tests outside this fixture.
class Shipped : public ::testing::Test {
  protected:
    // As a member initializer this is built when the fixture is constructed, before SetUp runs,
    // and destroyed after TearDown, so it spans every lookup in the test; the database test below
    // opens lang.db and internal.db by relative name.
    lang::test::ScopedWorkingDirectory cwd{TVK_BINARY_DIR};
    // Each test starts from English whatever an earlier test or another fixture left set.
    void SetUp() override { lang::set_language(Language::ENG); }
    // Restores the global language, since the loops below leave the last language of LANGUAGES
    // (Czech) active.
    void TearDown() override { lang::set_language(Language::ENG); }
};

// Checks only the byte structure of UTF-8: each lead byte gives the sequence length and every
// following byte of that sequence must have the form 10xxxxxx. The empty string passes.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four, anything else 0. Example: "é" is C3 A9, and 0xC3 >> 5 is 6, so n
        // is 2; a stray continuation byte such as 0xA9 matches no pattern and yields 0.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // Rejects an unknown lead byte and a sequence cut off at the end before any byte past the
        // end is read: for "\xc3" alone, n is 2 and i + n is 2, which is greater than the size 1.
        if (n == 0 || i + n > s.size()) return false;
        // Each byte after the lead must be a continuation byte; 0xA9 >> 6 is 2, while an ASCII
        // byte such as 'a' gives 1 and fails.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        // Skips the whole sequence, so the next iteration starts on a lead byte again.
        i += n;
    }
    return true;
}

}  // namespace

// Switches through all four languages and compares the text of each key with the expected text.
// The cases mix the program's own keys, firmware keys, the verdicts PASS and FAIL (which must read
// the same as OK_RES and NOT_OK_RES), texts carrying <small> markup, and texts whose {}
// placeholders must come back untouched. They also include the lower-case key "rpe" and names such
// as DEUTSCH whose text is the same in every language.
TEST_F(Shipped, KeysGiveTheirTextsInEachLanguage) {
    // One key with its four expected texts, indexed like LANGUAGES.
    struct Case {
        const char* key;
        std::array<const char*, 4> texts;
    };
    const Case cases[] = {
        {"NOT_SPECIFIED", {"Not specified", "Nicht angegeben", "Non specificato", "Neuvedeno"}},
        {"DOWNLOAD", {"Download", "Herunterladen", "Scarica", "Stáhnout"}},
        {"CREATE_REPORT",
         {"Create report", "Bericht erstellen", "Crea rapporto", "Vytvořit protokol"}},
        {"OK_RES", {"Pass", "Bestanden", "Superato", "Vyhovuje"}},
        {"NOT_OK_RES", {"Fail", "Nicht bestanden", "Non superato", "Nevyhovuje"}},
        // The verdicts as the tester writes them: both in the user's language.
        {"PASS", {"Pass", "Bestanden", "Superato", "Vyhovuje"}},
        {"FAIL", {"Fail", "Nicht bestanden", "Non superato", "Nevyhovuje"}},
        {"WARNING", {"Warning", "Warnung", "Avviso", "Upozornění"}},
        {"SERIAL_NUMBER", {"Serial number", "Seriennummer", "Numero di serie", "Výrobní číslo"}},
        {"DEFAULT_CLIENT",
         {"Default client", "Standardkunde", "Cliente predefinito", "Výchozí zákazník"}},
        {"CONSTRUCTION_YEAR",
         {"Year of construction", "Baujahr", "Anno di costruzione", "Rok výroby"}},
        {"PERIODIC_TEST",
         {"Periodic inspection", "Wiederholungsprüfung", "Verifica periodica",
          "Pravidelná revize"}},
        {"Idelta1_2",
         {"t<small>Δ</small> at ½×I<small>ΔN</small>", "t<small>Δ</small> bei ½×I<small>ΔN</small>",
          "t<small>Δ</small> a ½×I<small>ΔN</small>",
          "t<small>Δ</small> při ½×I<small>ΔN</small>"}},
        {"CONTRACTOR_ADDRESS",
         {"Contractor's address", "Anschrift des Auftragnehmers", "Indirizzo dell'esecutore",
          "Adresa zhotovitele"}},
        {"MEAS", {"Measurement", "Messung", "Misura", "Měření"}},
        {"rpe",
         {"Protective conductor R<small>PE</small>", "Schutzleiter R<small>PE</small>",
          "Conduttore di protezione R<small>PE</small>", "Ochranný vodič R<small>PE</small>"}},
        {"SMALL_SMALL_Z_REF",
         {"Reference impedance Z<small>REF</small>", "Bezugsimpedanz Z<small>REF</small>",
          "Impedenza di riferimento Z<small>REF</small>",
          "Referenční impedance Z<small>REF</small>"}},
        {"APPLICATION_TITLE",
         {"TVK-310 Exporter - 1.0.6", "TVK-310 Exporter - 1.0.6", "TVK-310 Exporter - 1.0.6",
          "TVK-310 Exporter - 1.0.6"}},
        {"CLIENT_FILE_NOT_OPENED",
         {"The client file could not be opened", "Die Kundendatei konnte nicht geöffnet werden",
          "Impossibile aprire il file del cliente", "Soubor klienta se nepodařilo otevřít"}},
        {"NO_INSTRUMENT_FOUND",
         {"No instrument found", "Kein Prüfgerät gefunden", "Nessuno strumento trovato",
          "Nebyl nalezen žádný přístroj"}},
        {"LINK_REASON_NO_ANSWER",
         {"No answer came within {} seconds.", "Innerhalb von {} Sekunden kam keine Antwort.",
          "Nessuna risposta entro {} secondi.", "Do {} sekund nepřišla žádná odpověď."}},
        {"SCAN_FOUND_NOTHING",
         {"No instrument was found. Connect it by USB, switch it on and search again.",
          "Es wurde kein Prüfgerät gefunden. Schließen Sie es über USB an, schalten Sie es ein und "
          "suchen Sie erneut.",
          "Nessuno strumento è stato trovato. Collegarlo tramite USB, accenderlo e cercare di "
          "nuovo.",
          "Nebyl nalezen žádný přístroj. Připojte jej přes USB, zapněte jej a vyhledejte znovu."}},
        {"FILE_NOT_IMPORTED",
         {"The file {} could not be imported.", "Die Datei {} konnte nicht importiert werden.",
          "Impossibile importare il file {}.", "Soubor {} se nepodařilo importovat."}},
        {"SCAN_PORT_BUSY",
         {"The instrument on {} is still sending. Search again in a moment.",
          "Das Prüfgerät an {} sendet noch. Suchen Sie in einem Moment erneut.",
          "Lo strumento su {} sta ancora trasmettendo. Cercare di nuovo tra un momento.",
          "Přístroj na {} ještě odesílá data. Za chvíli vyhledejte znovu."}},
        {"LOGO_TOO_MANY_PIXELS",
         {"The image has {} × {} pixels ({} megapixels); a logo may have at most 100 megapixels.",
          "Das Bild hat {} × {} Pixel ({} Megapixel); ein Logo darf höchstens 100 Megapixel "
          "haben.",
          "L'immagine ha {} × {} pixel ({} megapixel); un logo può avere al massimo 100 "
          "megapixel.",
          "Obrázek má {} × {} pixelů ({} Mpx); logo smí mít nejvýše 100 Mpx."}},
        {"EXPECTED_EXTENSION",
         {"The file name {} does not end in {}.", "Der Dateiname {} endet nicht auf {}.",
          "Il nome del file {} non termina con {}.", "Název souboru {} nekončí na {}."}},
        {"THEME_NOT_SAVED",
         {"The theme setting was not saved and will be lost when the program closes.",
          "Die Einstellung des Farbschemas wurde nicht gespeichert und geht beim Beenden des "
          "Programms verloren.",
          "L'impostazione del tema non è stata salvata e andrà persa alla chiusura del programma.",
          "Nastavení motivu nebylo uloženo a po zavření programu bude ztraceno."}},
        {"REPORT_PREFERENCES_NOT_SAVED",
         {"The report settings (contractor's address and inspector) were not saved and will be "
          "lost when the program closes.",
          "Die Berichtseinstellungen (Anschrift des Auftragnehmers und Prüfer) wurden nicht "
          "gespeichert und gehen beim Beenden des Programms verloren.",
          "Le impostazioni del rapporto (indirizzo dell'esecutore e tecnico verificatore) non "
          "sono state salvate e andranno perse alla chiusura del programma.",
          "Nastavení protokolu (adresa zhotovitele a revizní technik) nebylo uloženo a po zavření "
          "programu bude ztraceno."}},
        {"LOGO_NOT_SAVED",
         {"The new logo was not saved and is not used in reports.",
          "Das neue Logo wurde nicht gespeichert und wird in Berichten nicht verwendet.",
          "Il nuovo logo non è stato salvato e non viene usato nei rapporti.",
          "Nové logo nebylo uloženo a v protokolech se nepoužije."}},
        {"CLIENT_PREFERENCES_NOT_SAVED",
         {"The client settings were not saved and will be lost when the program closes.",
          "Die Kundeneinstellungen wurden nicht gespeichert und gehen beim Beenden des Programms "
          "verloren.",
          "Le impostazioni del cliente non sono state salvate e andranno perse alla chiusura del "
          "programma.",
          "Nastavení zákazníka nebylo uloženo a po zavření programu bude ztraceno."}},
        {"CLIENT_TEXT_TOO_LONG",
         {"The client's address and representative may hold at most 1 MiB in all; this text is "
          "not taken.",
          "Anschrift und Vertreter des Kunden dürfen zusammen höchstens 1 MiB umfassen; dieser "
          "Text wird nicht übernommen.",
          "L'indirizzo e il rappresentante del cliente possono contenere al massimo 1 MiB in "
          "tutto; questo testo non viene accettato.",
          "Adresa a zástupce zákazníka smějí mít dohromady nejvýše 1 MiB; tento text nebude "
          "převzat."}},
        {"SCAN_PORTS_BUSY",
         {"The instruments on these ports are still sending: {}. Search again in a moment.",
          "Die Prüfgeräte an diesen Anschlüssen senden noch: {}. Suchen Sie in einem Moment "
          "erneut.",
          "Gli strumenti su queste porte stanno ancora trasmettendo: {}. Cercare di nuovo tra un "
          "momento.",
          "Přístroje na těchto portech ještě odesílají data: {}. Za chvíli vyhledejte znovu."}},
        {"PORT_STILL_SENDING",
         {"{}: instrument still sending", "{}: Prüfgerät sendet noch",
          "{}: strumento ancora in trasmissione", "{}: přístroj ještě odesílá data"}},
        {"DEUTSCH", {"Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
        {"ČEŠTINA", {"Čeština", "Čeština", "Čeština", "Čeština"}},
    };
    // The language index l selects the expected text, so a failure message names the key and the
    // index of the language it failed in.
    for (std::size_t l = 0; l < LANGUAGES.size(); ++l) {
        lang::set_language(LANGUAGES[l]);
        // Checked before the texts so that a switch that did not take effect shows up as such and
        // not as dozens of wrong texts.
        EXPECT_EQ(lang::current_language(), LANGUAGES[l]);
        for (const auto& c : cases) EXPECT_EQ(lang::tr(c.key), c.texts[l]) << c.key << " " << l;
    }
}

// Builds the full list of names the program may look up: every key of the own key list plus
// LOOKED_UP_NAMES. For each language, every name must have a text that is present, not empty and
// well-formed UTF-8. Keys listed under two ids, such as DEFAULT_CLIENT, are simply checked twice.
TEST_F(Shipped, EveryOwnKeyAndLookedUpNameHasATextInAllFourLanguages) {
    std::vector<std::string> names;
    // Without an argument the built-in own key list is parsed; only the keys are kept, not their
    // ids 900001 to 900266.
    for (const auto& [id, key] : lang::parse_id_mapping()) names.push_back(key);
    names.insert(names.end(), LOOKED_UP_NAMES.begin(), LOOKED_UP_NAMES.end());
    for (Language language : LANGUAGES) {
        lang::set_language(language);
        for (const auto& name : names) {
            const auto text = lang::try_tr(name);
            // ASSERT and not EXPECT because the two checks below dereference the optional, which
            // would be undefined if no text was found.
            ASSERT_TRUE(text) << name << " in " << language.code();
            EXPECT_FALSE(text->empty()) << name;
            EXPECT_TRUE(valid_utf8(*text)) << name;
        }
    }
}

// Checks, in every language, the names whose translated text the conversion compares against fixed
// strings; if any of them gained a text or had its text changed in one language, those comparisons
// would differ by language.
TEST_F(Shipped, NamesTheConversionComparesAfterTranslationStayAsTheyAre) {
    for (Language language : LANGUAGES) {
        lang::set_language(language);
        // The overall result is found by its translated name, URES and HV_ADAPT compare the
        // translated setting values, and an RCD step in RCM mode is recognised by its name.
        EXPECT_EQ(lang::try_tr("OVERALL_RES"), std::nullopt);
        // tr_or_original must hand back the name itself unchanged, in every language.
        EXPECT_EQ(lang::tr_or_original("T_RES"), "T_RES");
        EXPECT_EQ(lang::tr_or_original("U_RES"), "U_RES");
        EXPECT_EQ(lang::tr_or_original("PULSES"), "PULSES");
        // RCM must be found by try_tr and read exactly "RCM", unlike the names above.
        EXPECT_EQ(lang::try_tr("RCM"), "RCM");
        // The stored text carries small-print toggles; the markup expected here is the same result
        // that DbTextToMarkup shows for "L\/1\//L\/2\//L\/3\//N".
        EXPECT_EQ(lang::tr_or_original("L1_L2_L3_N"),
                  "L<small>1</small>/L<small>2</small>/L<small>3</small>/N");
        EXPECT_EQ(lang::tr_or_original("L1_L2_L3"),
                  "L<small>1</small>/L<small>2</small>/L<small>3</small>");
    }
}

// Opens both databases read-only and checks every row of their Lang table against the joined id
// map. Rows of internal.db carry the own keys' ids minus 900000, while lang.db rows carry firmware
// ids as they are. A row with TRANSLATABLE 1 must have text in all four language columns; a row
// with TRANSLATABLE 0 is checked in the ENG column only.
TEST_F(Shipped, TheDatabasesAgreeWithTheKeyTables) {
    // Firmware ids from the built-in header joined with the own keys at 900001 and above, as
    // BuildIdMap checks.
    const auto ids = lang::build_id_map();
    ASSERT_TRUE(ids);
    for (const char* file : {"lang.db", "internal.db"}) {
        // Selects the id offset and the row-count check for the database holding the program's own
        // texts.
        const bool own = std::string(file) == "internal.db";
        sqlite3* db = nullptr;
        // No SQLITE_OPEN_CREATE flag is passed, so a missing file makes the open fail instead of
        // creating an empty database that would pass with zero rows.
        ASSERT_EQ(sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* row = nullptr;
        // The selected column order fixes the indices read below: 0 is ID, 1 to 4 are the
        // languages in LANGUAGES order, and 5 is TRANSLATABLE.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ID, ENG, GER, ITA, CZE, TRANSLATABLE FROM Lang",
                                     -1, &row, nullptr),
                  SQLITE_OK);
        int rows = 0;
        // rows counts the rows read for the count check on internal.db.
        while (sqlite3_step(row) == SQLITE_ROW) {
            ++rows;
            const int id = sqlite3_column_int(row, 0);
            // Example: an internal.db row with ID 25 is looked up as 900025, which is
            // APPLICATION_TITLE.
            EXPECT_TRUE(ids->contains(own ? id + 900000 : id)) << file << " id " << id;
            const int translatable = sqlite3_column_int(row, 5);
            EXPECT_TRUE(translatable == 0 || translatable == 1) << file << " id " << id;
            // The upper bound is 4 for a translatable row (ENG to CZE) and 1 for any other row, so
            // only ENG is read there.
            for (int column = 1; column <= (translatable == 1 ? 4 : 1); ++column) {
                // sqlite3_column_text gives a null pointer for an SQL NULL, so that is asserted
                // first; sqlite3_column_bytes, called after it, gives the UTF-8 length in bytes,
                // which must be above 0.
                const auto* text = sqlite3_column_text(row, column);
                ASSERT_NE(text, nullptr) << file << " id " << id << " column " << column;
                EXPECT_GT(sqlite3_column_bytes(row, column), 0) << file << " id " << id;
                EXPECT_TRUE(valid_utf8(reinterpret_cast<const char*>(text)))
                    << file << " id " << id;
            }
        }
        // The statement is finalized before the connection is closed; sqlite3_close returns
        // SQLITE_BUSY while a statement is still unfinalized.
        sqlite3_finalize(row);
        sqlite3_close(db);
        // Only internal.db has a fixed row count: 266, the number of entries parse_id_mapping
        // finds in the own key list.
        if (own) {
            EXPECT_EQ(rows, 266);
        }
    }
}
