// The extension rules of the file names the dialogs give.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_name.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace fs = std::filesystem;

TEST(WithExtension, AppendsOnlyWhatTheNameDoesNotEndWithExactly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"site", "site.client"},
        {"site.client", "site.client"},
        {"site.CLIENT", "site.CLIENT.client"},
        {"archive.tar", "archive.tar.client"},
        {"site.", "site..client"},
        {"/a b/12 - Acme_2024.03.05_09.07.02", "/a b/12 - Acme_2024.03.05_09.07.02.client"},
        {"dir.client/site", "dir.client/site.client"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(with_extension(name, ".client"), fs::path(expected)) << name;
    EXPECT_EQ(with_extension("prefs", ".cprefs"), fs::path("prefs.cprefs"));
    EXPECT_EQ(with_extension("prefs.cprefs", ".cprefs"), fs::path("prefs.cprefs"));
}

TEST(WrongExtension, ComparesExactlyAndLetsNamesWithoutOnePass) {
    struct Case {
        const char* path;
        bool wrong;
    };
    const std::vector<Case> cases = {
        {"/a/logo.jpg", false},    {"/a/logo.jpeg", false},
        {"/a/logo", false},        {"/a/.hidden", false},  // a leading dot starts no extension
        {"/a/logo.JPG", true},     {"/a/logo.Jpeg", true},
        {"/a/logo.png", true},     {"/a/logo.", true},  // the empty extension
        {"/a/logo.jpg.png", true}, {"/a/logo.png.jpg", false},
        {"/a.jpg/logo", false},  // a folder's extension does not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrong_extension(c.path, {"jpg", "jpeg"}), c.wrong) << c.path;
    EXPECT_FALSE(wrong_extension("/x/prefs.cprefs", {"cprefs"}));
    EXPECT_TRUE(wrong_extension("/x/prefs.json", {"cprefs"}));
}

}  // namespace
}  // namespace tvk310_exporter::platform
