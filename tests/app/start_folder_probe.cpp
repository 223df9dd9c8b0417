// What a start from another working folder finds: built beside the translation databases and
// resources/fonts of the build folder, as the program is. Prints key=value lines:
//   search=   the text of SEARCH_INSTRUMENT, from "internal.db" (the key itself when no database
//             was found)
//   measurement= the text of T_MEAS, from "lang.db"
//   fonts=    1 when the report fonts load from the exports' default folder
#include <cstdio>

#include "export/pdf/export.hpp"
#include "export/pdf/layout/fonts.hpp"
#include "lang/lookup.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"

using namespace tvk310_exporter;

namespace {

class NoClock : public platform::Clock {
  public:
    std::chrono::system_clock::time_point now() override { return {}; }
};

}  // namespace

int main() {
    NoClock clock;
    const exports::pdf::PdfExportSeams seams{.clock = clock,
                                             .opener = nullptr,
                                             .warning_box = nullptr,
                                             .logo = std::nullopt,
                                             .files = platform::disk_files()};
    const bool fonts =
        exports::pdf::layout::FontFamily::load(seams.fonts_dir, exports::pdf::FONT_FAMILY)
            .has_value();
    std::printf("search=%s\nmeasurement=%s\nfonts=%d\n", lang::tr("SEARCH_INSTRUMENT").c_str(),
                lang::tr("T_MEAS").c_str(), fonts ? 1 : 0);
    return 0;
}
