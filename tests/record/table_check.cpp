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

namespace tvk310_exporter::record {
#ifdef TVK_FORGET_MEMBER
TVK_RECORD(check::Sample, field("name", "name", &R::name));
#else
TVK_RECORD(check::Sample, field("name", "name", &R::name), field("count", "count", &R::count));
#endif
}  // namespace tvk310_exporter::record

std::string sample_text() {
    return tvk310_exporter::record::pretty_text(tvk310_exporter::check::Sample{});
}
