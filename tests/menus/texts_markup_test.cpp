// Every text of the shipped translation databases, as `tr` gives it, must parse as Pango markup
// in all four languages: the screens show them in markup labels, which show nothing otherwise.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "support/markup.hpp"

namespace tvk310_exporter::menus {
namespace {

// The keys named in the trailing comments of the SQL text ("...);  -- SINGLE_MEMORY").
std::set<std::string> shipped_keys() {
    std::set<std::string> keys;
    const std::regex key(R"(\);\s*--\s*(\S+)\s*$)");
    for (const char* file : {"lang.sql", "internal.sql"}) {
        std::ifstream in(std::string(TVK_SOURCE_DIR) + "/resources/lang/" + file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, key)) keys.insert(m[1]);
        }
    }
    return keys;
}

TEST(ShippedTexts, EveryTranslationParsesAsMarkupInEveryLanguage) {
    const auto keys = shipped_keys();
    ASSERT_GT(keys.size(), 400u) << "the SQL files were not found or changed their form";
    for (lang::Language language :
         {lang::Language::ENG, lang::Language::GER, lang::Language::ITA, lang::Language::CZE}) {
        lang::set_language(language);
        std::size_t translated = 0;
        for (const std::string& key : keys) {
            const std::string text = lang::tr(key);
            if (text != lang::to_upper_ascii(key)) ++translated;
            EXPECT_TRUE(test::plain_text(text)) << language.code() << " " << key << ": " << text;
        }
        EXPECT_GT(translated, keys.size() / 2) << "the databases were not read";
    }
    lang::set_language(lang::Language::ENG);
}

}  // namespace
}  // namespace tvk310_exporter::menus
