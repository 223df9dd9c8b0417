// The envelope of every tester package, shared by the three record families: a checksum byte
// (read and range-checked, never verified) and the list of the family's holder records.
#pragma once

#include <cstdint>
#include <vector>

namespace tvk310_exporter::models {

template <class Element>
struct BasicPackage {
    std::uint8_t check_sum = 0;
    std::vector<Element> package;
};

template <class Element>
struct BasicPackageHolder {
    BasicPackage<Element> package;  // key "Package"
};

}  // namespace tvk310_exporter::models
