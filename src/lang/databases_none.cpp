// The Windows core build has no SQLite (MinGW from Debian has none): no database is read, and the
// texts come only through the test hook. The Windows program reads them with SQLite.
#include "lang/databases.hpp"

namespace tvk310_exporter::lang {

std::expected<TranslationMap, std::string> load_translations(Language) {
    return std::unexpected(std::string("This build reads no translation databases"));
}

}  // namespace tvk310_exporter::lang
