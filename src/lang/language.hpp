#pragma once
// The four languages of the translations.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace tvk310_exporter::lang {

// ENG, GER, ITA, CZE; one byte. The three-letter code also names the database column and is the
// id of the language drop-down entries.
class Language {
  public:
    enum Value : std::uint8_t { ENG = 0, GER = 1, ITA = 2, CZE = 3 };

    constexpr Language() = default;
    constexpr Language(Value v) : value_(v) {}  // NOLINT: implicit on purpose (Language::GER)
    constexpr operator Value() const { return value_; }

    // Exact, case-sensitive match of "ENG", "GER", "ITA", "CZE"; any other text fails with
    // "not implemented: Unknown language {text}".
    static std::expected<Language, std::string> from_code(std::string_view code) {
        for (Language language : {ENG, GER, ITA, CZE})
            if (language.code() == code) return language;
        return std::unexpected(fmt::format("not implemented: Unknown language {}", code));
    }
    // "ENG", "GER", "ITA" or "CZE".
    constexpr std::string_view code() const {
        switch (value_) {
            case GER:
                return "GER";
            case ITA:
                return "ITA";
            case CZE:
                return "CZE";
            case ENG:
                break;
        }
        return "ENG";
    }

  private:
    Value value_ = ENG;
};
static_assert(sizeof(Language) == 1);

inline std::string to_string(Language language) { return std::string(language.code()); }

}  // namespace tvk310_exporter::lang

template <>
struct fmt::formatter<tvk310_exporter::lang::Language> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(tvk310_exporter::lang::Language language, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(language.code(), ctx);
    }
};
