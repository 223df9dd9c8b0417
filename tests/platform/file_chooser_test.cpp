// Where the file dialogs open: the folder of the last file chosen for the same kind of file in
// this run, else the fallback (the user's documents folder in the program).
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_chooser.hpp"
#include "support/effects.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::platform {
namespace {

namespace fs = std::filesystem;

class Folders : public ::testing::Test {
  protected:
    ChooserRequest request(FileKind kind, ChooserAction action = ChooserAction::Save) {
        ChooserRequest r;
        r.action = action;
        r.kind = kind;
        return r;
    }
    // The folder the next dialog of `kind` is asked to open in.
    std::optional<fs::path> opens_in(FileKind kind, ChooserAction action = ChooserAction::Save) {
        memory->choose(request(kind, action), [](ChooserAnswer) {});
        const auto folder = inner.requests.back().folder;
        inner.cancel();
        return folder;
    }
    void accept(FileKind kind, const fs::path& file) {
        memory->choose(request(kind), [this](ChooserAnswer a) { answers.push_back(a); });
        inner.accept(file);
    }
    fs::path made(const char* name) {
        fs::create_directories(tmp.path() / name);
        return tmp.path() / name;
    }

    test::TempDir tmp;
    fs::path documents = made("Documents");
    int fallbacks = 0;
    test::RecordingFileChooser inner;
    std::unique_ptr<FolderMemory> memory = std::make_unique<FolderMemory>(inner, [this] {
        ++fallbacks;
        return documents;
    });
    std::vector<ChooserAnswer> answers;
};

TEST_F(Folders, EachKindOpensWhereItsLastFileWasChosen) {
    for (FileKind kind : {FileKind::Pdf, FileKind::Csv, FileKind::Client,
                          FileKind::ClientPreferences, FileKind::Logo})
        EXPECT_EQ(opens_in(kind), documents) << static_cast<int>(kind);

    const fs::path reports = made("reports"), clients = made("clients");
    accept(FileKind::Pdf, reports / "report.pdf");
    accept(FileKind::Client, clients / "site");  // a save gives the name without its extension
    EXPECT_EQ(opens_in(FileKind::Pdf), reports);
    // Saving and opening ".client" files are one kind.
    EXPECT_EQ(opens_in(FileKind::Client, ChooserAction::Open), clients);
    EXPECT_EQ(opens_in(FileKind::Csv), documents);
    EXPECT_EQ(opens_in(FileKind::Logo), documents);

    // The answer reaches the asker unchanged.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].file->path, clients / "site");
    EXPECT_EQ(answers[1].response, ChooserResponse::Accept);

    // The latest choice counts.
    const fs::path other = made("other");
    accept(FileKind::Pdf, other / "b.pdf");
    EXPECT_EQ(opens_in(FileKind::Pdf), other);
}

TEST_F(Folders, OnlyAnAcceptedLocalFileMovesTheFolder) {
    const fs::path reports = made("reports");
    accept(FileKind::Csv, reports / "a.csv");
    const fs::path elsewhere = made("elsewhere");

    memory->choose(request(FileKind::Csv), [](ChooserAnswer) {});
    inner.answer({ChooserResponse::Cancel,
                  ChosenFile{"file://" + elsewhere.string() + "/b.csv", elsewhere / "b.csv"}});
    EXPECT_EQ(opens_in(FileKind::Csv), reports) << "a cancelled dialog";

    memory->choose(request(FileKind::Csv), [](ChooserAnswer) {});
    inner.answer({ChooserResponse::Accept, ChosenFile{"sftp://host/b.csv", std::nullopt}});
    EXPECT_EQ(opens_in(FileKind::Csv), reports) << "a file outside the local file system";

    memory->choose(request(FileKind::Csv), [](ChooserAnswer) {});
    inner.answer({ChooserResponse::Accept, std::nullopt});
    EXPECT_EQ(opens_in(FileKind::Csv), reports) << "an accept without a file";
}

TEST_F(Folders, AFolderThatIsGoneOrAskedForOrNoKindGetsNoMemory) {
    const fs::path gone = made("gone");
    accept(FileKind::Logo, gone / "logo.jpg");
    fs::remove_all(gone);
    EXPECT_EQ(opens_in(FileKind::Logo), documents);

    // A request that names its folder keeps it.
    ChooserRequest asked = request(FileKind::Logo);
    asked.folder = made("asked");
    memory->choose(asked, [](ChooserAnswer) {});
    EXPECT_EQ(inner.requests.back(), asked);
    inner.cancel();

    // A dialog of no kind is left to the toolkit, and everything else passes unchanged.
    fallbacks = 0;
    ChooserRequest plain{ChooserAction::Open, "Title", {{"Client", {"client"}, {}}}, "name"};
    memory->choose(plain, [](ChooserAnswer) {});
    EXPECT_EQ(inner.requests.back(), plain);
    EXPECT_EQ(fallbacks, 0);
}

TEST_F(Folders, AnAnswerAfterTheMemoryIsGoneStillArrives) {
    memory->choose(request(FileKind::Pdf), [this](ChooserAnswer a) { answers.push_back(a); });
    memory.reset();
    inner.accept(made("late") / "r.pdf");
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace tvk310_exporter::platform
