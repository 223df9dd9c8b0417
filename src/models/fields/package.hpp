// The table of the package envelope, the same record in every family.
#pragma once

#include "models/package.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

template <class E>
struct Record<models::BasicPackage<E>> {
    using R = models::BasicPackage<E>;
    static constexpr std::string_view type_name = "Package";
    static constexpr auto fields =
        std::make_tuple(field("checkSum", "check_sum", &R::check_sum), TVK_FIELD(package));
};
template <class E>
struct Record<models::BasicPackageHolder<E>> {
    using R = models::BasicPackageHolder<E>;
    static constexpr std::string_view type_name = "PackageHolder";
    static constexpr auto fields = std::make_tuple(field("Package", "package", &R::package));
};

}  // namespace tvk310_exporter::record
