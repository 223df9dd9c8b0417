// Built by the compiler alone (see CMakeLists.txt): with TVK_FORGET_MEMBER the table leaves out
// a member of its record, which must stop the build.
#include <cstdint>
#include <string>

#include "record/record.hpp"

namespace tvk310_exporter::check {
struct Sample {
    std::string name;
    std::int32_t count = 0;
};
}  // namespace tvk310_exporter::check

// TVK_ONE_NAME writes the same table in the one-name form, which must keep the check.
namespace tvk310_exporter::record {
#if defined(TVK_FORGET_MEMBER) && defined(TVK_ONE_NAME)
TVK_RECORD(check::Sample, TVK_FIELD(name));
#elif defined(TVK_FORGET_MEMBER)
TVK_RECORD(check::Sample, field("name", "name", &R::name));
#elif defined(TVK_ONE_NAME)
TVK_RECORD(check::Sample, TVK_FIELD(name), TVK_FIELD(count));
#else
TVK_RECORD(check::Sample, field("name", "name", &R::name), field("count", "count", &R::count));
#endif
}  // namespace tvk310_exporter::record

std::string sample_text() {
    return tvk310_exporter::record::pretty_text(tvk310_exporter::check::Sample{});
}

#if defined(TVK_ONE_NAME) && !defined(TVK_FORGET_MEMBER)
// The one-name form gives the member's name as the key and as the name.
constexpr auto& COUNT_FIELD =
    std::get<1>(tvk310_exporter::record::Record<tvk310_exporter::check::Sample>::fields);
static_assert(COUNT_FIELD.key == "count" && COUNT_FIELD.name == "count");
#endif
