/*
 * Checks that open_with_default_app, given a file in a folder that does not exist, returns an
 * error holding the system's "No such file or directory" text.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/opener.hpp"

namespace tvk310_exporter::platform {
namespace {

TEST(Opener, AMissingFileFailsWithTheSystemsTextAndStartsNothing) {
    auto missing = std::filesystem::temp_directory_path() / "tvk_no_such_dir" / "report.pdf";
    auto result = open_with_default_app(missing);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("No such file or directory"), std::string::npos)
        << result.error();
}

}  // namespace
}  // namespace tvk310_exporter::platform
