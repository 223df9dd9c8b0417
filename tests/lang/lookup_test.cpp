// The three lookups on a pinned translation map (the built-in alias table is live).
#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "lang_fixture.hpp"
#include "support/capture_sink.hpp"

namespace lang = tvk310_exporter::lang;

namespace {

class Lookup : public ::testing::Test {
  protected:
    void SetUp() override {
        lang::set_translations_for_testing({
            {"NOT_SPECIFIED", "Not specified"},
            {"APPLICATION_TITLE", "Tool &amp; Co"},
            {"T_MEAS", "Meas &amp;amp; more"},
            {"AMP_TEXT", "A &amp; B"},
            {"STRASSE", "Street"},
            {"T_ZREF", "Z<small>REF</small>"},
            {"TS_I_T", "I<small>t</small>"},
            {"QUOTED", "say &QUOT;hi&QUOT;"},
            {"BROKEN_REF", "half &amp done"},
        });
    }
};

}  // namespace

TEST_F(Lookup, KeysAreFoundWhateverTheirCaseAndQuotes) {
    for (const char* key : {"NOT_SPECIFIED", "not_specified", "Not_Specified", "\"NOT_SPECIFIED\"",
                            "NOT_\"SPECIFIED"}) {
        EXPECT_EQ(lang::tr(key), "Not specified") << key;
        EXPECT_EQ(lang::tr_or_original(key), "Not specified") << key;
        EXPECT_EQ(lang::try_tr(key), "Not specified") << key;
    }
}

TEST_F(Lookup, EmptyAndUnknownTexts) {
    EXPECT_EQ(lang::tr(""), "");
    EXPECT_EQ(lang::tr_or_original(""), "");
    EXPECT_EQ(lang::try_tr(""), std::nullopt);

    EXPECT_EQ(lang::tr("no_such_key"), "NO_SUCH_KEY");
    EXPECT_EQ(lang::tr_or_original("\"no_such_key\""), "no_such_key");
    EXPECT_EQ(lang::try_tr("no_such_key"), std::nullopt);
}

TEST_F(Lookup, MarkupPassesThroughTrOnly) {
    const char* span = "<span foreground=\"#137B03\">ok</span>";
    EXPECT_EQ(lang::tr(span), "<span foreground=#137B03>ok</span>");
    EXPECT_EQ(lang::tr("R<small>PE</small> &amp;"), "R<small>PE</small> &amp;");
    // The other two look markup up like any text and give it back (quotes removed) or nothing.
    EXPECT_EQ(lang::tr_or_original(span), "<span foreground=#137B03>ok</span>");
    EXPECT_EQ(lang::try_tr(span), std::nullopt);
    // Markup somewhere else than at the start is no markup unless it holds <small>.
    EXPECT_EQ(lang::tr("x<span>"), "X<SPAN>");
}

TEST_F(Lookup, TheTitleGetsTheVersionAndIsNotDecoded) {
    EXPECT_EQ(lang::tr("application_title"), "Tool &amp; Co - 1.0.6");
    EXPECT_EQ(lang::tr_or_original("APPLICATION_TITLE"), "Tool &amp; Co");
    EXPECT_EQ(lang::try_tr("APPLICATION_TITLE"), "Tool &amp; Co");
}

TEST_F(Lookup, TrDecodesStoredReferencesTheOthersDoNot) {
    EXPECT_EQ(lang::tr("AMP_TEXT"), "A & B");
    EXPECT_EQ(lang::tr_or_original("AMP_TEXT"), "A &amp; B");
    EXPECT_EQ(lang::try_tr("AMP_TEXT"), "A &amp; B");
}

TEST_F(Lookup, AliasesLeadToTheirKeysText) {
    // Through the alias the text is decoded twice by tr, once by the other two.
    EXPECT_EQ(lang::tr("MEAS"), "Meas & more");
    EXPECT_EQ(lang::tr("meas"), "Meas & more");
    EXPECT_EQ(lang::tr("T_MEAS"), "Meas &amp; more");
    EXPECT_EQ(lang::tr_or_original("MEAS"), "Meas &amp; more");
    EXPECT_EQ(lang::try_tr("MEAS"), "Meas &amp; more");
    // Two aliases in a row: SMALL_SMALL_Z_REF -> TS_SMALL_Z_REF -> T_ZREF.
    EXPECT_EQ(lang::tr("SMALL_SMALL_Z_REF"), "Z<small>REF</small>");
    EXPECT_EQ(lang::try_tr("small_small_z_ref"), "Z<small>REF</small>");
    EXPECT_EQ(lang::tr("I_t"), "I<small>t</small>");
    // An alias whose key has no text gives that key.
    EXPECT_EQ(lang::tr("COMPENS"), "T_COMP");
    EXPECT_EQ(lang::tr_or_original("compens"), "T_COMP");
}

TEST_F(Lookup, AnAliasThatLeadsBackToItselfEnds) {
    // The alias table maps CURRENT_RCM to itself and the pinned map lacks the key.
    EXPECT_EQ(lang::tr("current_rcm"), "CURRENT_RCM");
    EXPECT_EQ(lang::tr_or_original("current_rcm"), "CURRENT_RCM");
    EXPECT_EQ(lang::try_tr("current_rcm"), "CURRENT_RCM");
}

TEST_F(Lookup, QuotReferencesAreRepaired) {
    EXPECT_EQ(lang::tr("QUOTED"), "say \"hi\"");
    EXPECT_EQ(lang::tr_or_original("QUOTED"), "say &quot;hi&quot;");
    EXPECT_EQ(lang::try_tr("QUOTED"), "say &quot;hi&quot;");
    // An unknown key holding a reference is upper-cased, repaired and decoded.
    EXPECT_EQ(lang::tr("a&quot;b"), "A\"B");
    EXPECT_EQ(lang::tr_or_original("a&quot;b"), "a&quot;b");
}

TEST_F(Lookup, UndecodableTextsComeBackUndecoded) {
    EXPECT_EQ(lang::tr("A & B"), "A & B");
    EXPECT_EQ(lang::tr("&#x41;"), "&#X41;");  // the x was upper-cased
    EXPECT_EQ(lang::tr("BROKEN_REF"), "half &amp done");
    EXPECT_EQ(lang::tr("&#65;"), "A");
}

TEST_F(Lookup, KeysAreUpperCasedWithTheFullUnicodeMapping) {
    EXPECT_EQ(lang::tr("straße"), "Street");
    EXPECT_EQ(lang::tr("čeština_x"), "ČEŠTINA_X");
    EXPECT_EQ(lang::tr_or_original("čeština_x"), "čeština_x");
}

TEST_F(Lookup, TheTestingHookReplacesTheWholeMap) {
    lang::set_translations_for_testing({{"ONLY", "only"}});
    EXPECT_EQ(lang::tr("only"), "only");
    EXPECT_EQ(lang::tr("NOT_SPECIFIED"), "NOT_SPECIFIED");
}

TEST_F(Lookup, ALanguageThatCannotBeLoadedIsLoggedAndTheTextsStay) {
    struct Case {
        const char* lang_db_sql;  // nullptr: no file at all
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "There's no lang.db file present!"},
        {"CREATE TABLE Other (ID INTEGER);", "no such table: Lang"},
    };
    for (const auto& c : cases) {
        lang::test::TempDir dir;
        if (c.lang_db_sql) lang::test::write_db(dir.file("lang.db"), c.lang_db_sql);
        lang::test::ScopedWorkingDirectory cwd(dir.path());
        tvk310_exporter::test::ScopedCapture capture;
        lang::set_language(lang::Language::GER);
        EXPECT_EQ(capture->messages("tvk310_exporter::lang::database", spdlog::level::err),
                  std::vector<std::string>{c.message});
        EXPECT_EQ(lang::tr("NOT_SPECIFIED"), "Not specified");
        EXPECT_EQ(lang::current_language(), lang::Language::GER);
    }
}
