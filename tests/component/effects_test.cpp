// An update step driven with no display and no main loop: its own sender, its output, its child
// and its effects are recorders; the test answers the file chooser itself.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "component/component.hpp"
#include "support/effects.hpp"
#include "support/recording_sender.hpp"

namespace tvk310_exporter::component {
namespace {

struct SetBusy {
    bool busy;
};
using HeaderMsg = std::variant<SetBusy>;

// Asks where to save, then saves and opens the file: the shape of a screen's save path.
struct Saver {
    struct SaveDialog {
        std::string label;
    };
    struct SaveTo {
        std::filesystem::path path;
    };
    using Input = std::variant<SaveDialog, SaveTo>;
    struct Saved {
        std::filesystem::path path;
    };
    using Output = Saved;
    struct Children {
        Sender<HeaderMsg> header;
    };
    struct Widgets {};

    Widgets init_view(Context<Saver>&) { return {}; }
    void update(Input msg, Context<Saver>& ctx) {
        dispatch(
            std::move(msg),
            [&](SaveDialog m) {
                // One "Client" filter for *.client. The suggested name is the label, an underscore
                // and the clock's stamp, so the tests can fix the name by setting the clock.
                platform::ChooserRequest request{platform::ChooserAction::Save,
                                                 "",
                                                 {{"Client", {}, {"*.client"}}},
                                                 m.label + "_" + stamp(ctx.effects.clock().now())};
                // choose returns before any answer arrives. The callback captures a copy of self
                // and a pointer to the warning box, and does not refer to ctx itself.
                ctx.effects.file_chooser().choose(
                    std::move(request), [self = ctx.self, warn = &ctx.effects.warning_box()](
                                            platform::ChooserAnswer answer) {
                        // A cancel, or an accept with no file, is dropped without a message or a
                        // warning.
                        if (answer.response != platform::ChooserResponse::Accept || !answer.file)
                            return;
                        // A chosen file that has no local path, such as the sftp URI in the test,
                        // gets a warning and sends no message.
                        if (!answer.file->path) return warn->show("PATH_DOES_NOT_EXIST");
                        // The path comes back as a SaveTo message, not as a save done inside the
                        // callback.
                        self.emit(SaveTo{*answer.file->path});
                    });
            },
            [&](SaveTo m) {
                // The header is told first; if it was dropped, the emit throws and neither output
                // nor opener is reached.
                ctx.children.header.emit(SetBusy{false});
                ctx.output.emit(Saved{m.path});
                // When the open fails, its error text is shown after "ERROR_EXPORTING" and a
                // newline.
                if (auto opened = ctx.effects.opener().open(m.path); !opened)
                    ctx.effects.warning_box().show("ERROR_EXPORTING\n" + opened.error());
            });
    }
    void view(Widgets&, const Sender<Input>&) const {}

    // YYYY.MM.DD_hh.mm.ss of a system time, in UTC for the test.
    static std::string stamp(std::chrono::system_clock::time_point t) {
        // Flooring to days gives midnight UTC, so t - day is the time of day. For 1709629622 the
        // result is 2024.03.05_09.07.02.
        auto day = std::chrono::floor<std::chrono::days>(t);
        std::chrono::year_month_day ymd{day};
        std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(t - day)};
        char text[32];
        std::snprintf(text, sizeof text, "%04d.%02u.%02u_%02d.%02d.%02d", int(ymd.year()),
                      unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                      int(hms.minutes().count()), int(hms.seconds().count()));
        return text;
    }
};

class RecordedSaver : public ::testing::Test {
  protected:
    test::RecordedEffects fx;
    test::RecordingReceiver<Saver::Input> self;
    test::RecordingReceiver<Saver::Saved> output;
    test::RecordingReceiver<HeaderMsg> header;
    Saver::Children children{header.sender()};
    // Every channel is a recorder, so update can be called directly without a controller or main
    // loop.
    Context<Saver> ctx{self.sender(), output.sender(), children, fx.effects()};
    Saver saver;
};

TEST_F(RecordedSaver, TheDialogIsAskedWithTheClockAndItsAnswerComesBackAsAMessage) {
    fx.clock.set_seconds(1709629622);  // 2024-03-05 09:07:02 UTC
    saver.update(Saver::SaveDialog{"12 - Acme"}, ctx);
    ASSERT_EQ(fx.file_chooser.requests.size(), 1u);
    EXPECT_EQ(fx.file_chooser.requests[0],
              (platform::ChooserRequest{platform::ChooserAction::Save,
                                        "",
                                        {{"Client", {}, {"*.client"}}},
                                        "12 - Acme_2024.03.05_09.07.02"}));
    EXPECT_TRUE(self.messages().empty()) << "the update does not wait for the answer";

    // Answers the pending request, which runs the callback right away and records one SaveTo on
    // self.
    fx.file_chooser.accept("/data/acme.client");
    auto sent = self.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<Saver::SaveTo>(sent[0]).path, "/data/acme.client");
}

TEST_F(RecordedSaver, CancelNoFileAndNoLocalPathAreHandledApart) {
    for (int i = 0; i < 3; ++i) saver.update(Saver::SaveDialog{"x"}, ctx);
    // Three requests are pending, then answered in order: a cancel, an accept with no file, and a
    // file without a local path.
    ASSERT_EQ(fx.file_chooser.pending(), 3u);
    fx.file_chooser.cancel();
    fx.file_chooser.answer({platform::ChooserResponse::Accept, std::nullopt});
    fx.file_chooser.answer({platform::ChooserResponse::Accept,
                            platform::ChosenFile{"sftp://host/x.client", std::nullopt}});
    EXPECT_TRUE(self.messages().empty());
    EXPECT_EQ(fx.warning_box.texts(), std::vector<std::string>{"PATH_DOES_NOT_EXIST"});
    EXPECT_THROW(fx.file_chooser.cancel(), std::logic_error) << "every request was answered";
}

TEST_F(RecordedSaver, SavingTellsChildOutputAndOpenerAndAFailedOpenIsShown) {
    saver.update(Saver::SaveTo{"/data/r.pdf"}, ctx);
    ASSERT_EQ(header.messages().size(), 1u);
    EXPECT_FALSE(std::get<SetBusy>(header.messages()[0]).busy);
    ASSERT_EQ(output.messages().size(), 1u);
    EXPECT_EQ(output.messages()[0].path, "/data/r.pdf");
    EXPECT_EQ(fx.opener.opened(), std::vector<std::filesystem::path>{"/data/r.pdf"});
    EXPECT_TRUE(fx.warning_box.texts().empty());

    // Makes the recorded opener's next open fail with this text.
    fx.opener.failure = "No application is registered";
    saver.update(Saver::SaveTo{"/data/s.pdf"}, ctx);
    EXPECT_EQ(fx.warning_box.texts(),
              std::vector<std::string>{"ERROR_EXPORTING\nNo application is registered"});
}

TEST_F(RecordedSaver, ADroppedChildFailsTheUpdateWithTheDropText) {
    // After the drop, sends to header fail. The empty output below shows that the throw ends
    // update before Saved is emitted.
    header.drop();
    try {
        saver.update(Saver::SaveTo{"/data/r.pdf"}, ctx);
        ADD_FAILURE() << "the send to a dropped child returned";
    } catch (const ReceiverDropped& e) {
        EXPECT_STREQ(e.what(), "Receiver was dropped!");
    }
    EXPECT_TRUE(output.messages().empty());
}

TEST(NoEffects, AComponentWithoutEffectsThatUsesOneIsAProgrammingError) {
    Effects none;
    // A default Effects throws std::logic_error on every use, as each line below checks.
    EXPECT_THROW(none.clock().now(), std::logic_error);
    EXPECT_THROW(none.warning_box().show("x"), std::logic_error);
    // Nothing reaches the disk or the translations by default.
    EXPECT_THROW((void)none.files().write("unwritten", "x"), std::logic_error);
    EXPECT_THROW((void)none.files().read("unread"), std::logic_error);
    EXPECT_THROW(none.language().set_language(lang::Language::GER), std::logic_error);
}

}  // namespace
}  // namespace tvk310_exporter::component
