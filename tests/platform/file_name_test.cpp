// The extension rules of the file names the dialogs give (also built for Windows and run under
// Wine).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_name.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace fs = std::filesystem;

// With LetterCase::exact the extension is appended unless the name already ends with it byte for
// byte: "site.CLIENT" and "archive.tar" still gain ".client", and "site." ends up with two dots.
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
    // Only the file name is looked at, so "dir.client/site" is extended even though its folder
    // ends in ".client"; each failing row prints its input name.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(with_extension(name, ".client", LetterCase::exact), fs::path(expected)) << name;
    EXPECT_EQ(with_extension("prefs", ".cprefs", LetterCase::exact), fs::path("prefs.cprefs"));
    EXPECT_EQ(with_extension("prefs.cprefs", ".cprefs", LetterCase::exact),
              fs::path("prefs.cprefs"));
}

// The allowed extensions are listed without their dot, and a path is flagged only when its file
// name has an extension outside the list, so a name with none, or with only a leading dot, passes.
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
    // Only the last dot counts: "logo.jpg.png" is wrong and "logo.png.jpg" right, and a trailing
    // dot gives an empty extension that no entry matches.
    for (const auto& c : cases)
        EXPECT_EQ(wrong_extension(c.path, {"jpg", "jpeg"}, LetterCase::exact), c.wrong) << c.path;
    EXPECT_FALSE(wrong_extension("/x/prefs.cprefs", {"cprefs"}, LetterCase::exact));
    EXPECT_TRUE(wrong_extension("/x/prefs.json", {"cprefs"}, LetterCase::exact));
}

// With LetterCase::ignored, a name ending in ".pdf" in any case keeps its own spelling, while
// ".PD", ".PDF.txt" or a dotless "PDF" still gain ".pdf".
TEST(WithExtension, IgnoringLetterCaseKeepsTheExtensionInAnyCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report.PDF", "Report.PDF"},
        {"Report.Pdf", "Report.Pdf"},
        {"Report.pdf", "Report.pdf"},
        {"Report", "Report.pdf"},
        {"Report.PD", "Report.PD.pdf"},
        {"Report.PDF.txt", "Report.PDF.txt.pdf"},
        {"PDF", "PDF.pdf"},  // no dot: not the extension
        {"Report.PD\xc3\x84", "Report.PD\xc3\x84.pdf"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(with_extension(name, ".pdf", LetterCase::ignored), fs::path(expected)) << name;
    EXPECT_EQ(with_extension("site.CLIENT", ".client", LetterCase::ignored),
              fs::path("site.CLIENT"));
}

// Ignoring case still compares the whole last extension, so "CLIENTS", "CLIEN" and ".CLIENT.json"
// are all wrong.
TEST(WrongExtension, IgnoringLetterCaseTakesTheAllowedOnesInAnyCase) {
    struct Case {
        const char* path;
        bool wrong;
    };
    const std::vector<Case> cases = {
        {"/a/site.CLIENT", false}, {"/a/site.Client", false},     {"/a/site.client", false},
        {"/a/site.CLIENTS", true}, {"/a/site.CLIEN", true},       {"/a/site.", true},
        {"/a/site", false},        {"/a/site.CLIENT.json", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrong_extension(c.path, {"client"}, LetterCase::ignored), c.wrong) << c.path;
    EXPECT_FALSE(wrong_extension("/a/logo.JPEG", {"jpg", "jpeg"}, LetterCase::ignored));
    EXPECT_TRUE(wrong_extension("/a/logo.PNG", {"jpg", "jpeg"}, LetterCase::ignored));
}

// Each system compares as its file systems do.
TEST(FileNames, TheDefaultRuleIsTheSystems) {
#ifdef _WIN32
    // On Windows the default rule ignores case, so "Report.PDF" is kept and "site.CLIENT" is
    // allowed.
    EXPECT_EQ(with_extension("Report.PDF", ".pdf"), fs::path("Report.PDF"));
    EXPECT_FALSE(wrong_extension("site.CLIENT", {"client"}));
#else
    // Elsewhere the default is exact, so the same inputs get ".pdf" appended and are flagged.
    EXPECT_EQ(with_extension("Report.PDF", ".pdf"), fs::path("Report.PDF.pdf"));
    EXPECT_TRUE(wrong_extension("site.CLIENT", {"client"}));
#endif
}

}  // namespace
}  // namespace tvk310_exporter::platform
