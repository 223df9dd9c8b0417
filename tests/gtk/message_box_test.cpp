#include "gtk/message_box.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "app/snapshot.hpp"
#include "app/theme.hpp"

namespace tvk310_exporter::app {
namespace {

// The message dialog on screen, if there is one.
Gtk::MessageDialog* shown_box() {
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (auto* box = dynamic_cast<Gtk::MessageDialog*>(w); box && box->get_visible()) return box;
    return nullptr;
}

class GtkMessageBox : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        boxes_ = std::make_unique<gtk::GtkMessageBoxes>();
    }
    void TearDown() override {
        boxes_.reset();
        test::iterate_until([] { return shown_box() == nullptr; });
    }
    std::unique_ptr<gtk::GtkMessageBoxes> boxes_;
};

TEST_F(GtkMessageBox, WorkerWaitsForTheWarningUntilItIsClosed) {
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        show_warning("SCAN_REQUIRED text");
        returned = true;
    });
    ASSERT_TRUE(test::iterate_until([] { return shown_box() != nullptr; })) << "no box appeared";
    Gtk::MessageDialog* box = shown_box();
    EXPECT_EQ(box->get_title(), "Warning!");
    EXPECT_EQ(box->property_text().get_value(), "Warning!");
    EXPECT_EQ(box->property_secondary_text().get_value(), "SCAN_REQUIRED text");
    EXPECT_EQ(box->property_message_type().get_value(), Gtk::MessageType::WARNING);
    EXPECT_TRUE(box->get_modal());
    EXPECT_EQ(box->get_transient_for(), nullptr) << "no owner window";
    // Drawn, with the title's text: a picture to look at, in the build folder.
    ASSERT_TRUE(test::iterate_until([&] { return box->get_width() > 0; }));
    auto pic = test::snapshot(GTK_WIDGET(box->gobj()), TVK_BINARY_DIR "/tests/app/warning_box.png");
    EXPECT_GT(pic.width, 0);

    // The main loop goes on while the worker waits.
    int ticks = 0;
    auto tick = Glib::signal_timeout().connect([&] { return ++ticks < 1000; }, 5);
    EXPECT_TRUE(test::iterate_until([&] { return ticks > 20; }));  // at least 100 ms of main loop
    EXPECT_FALSE(returned);
    tick.disconnect();

    box->response(Gtk::ResponseType::OK);
    ASSERT_TRUE(test::iterate_until([&] { return returned.load(); })) << "the worker still waits";
    worker.join();
    EXPECT_EQ(shown_box(), nullptr);
}

TEST_F(GtkMessageBox, OnTheMainThreadTheBoxRunsItsOwnLoop) {
    struct Case {
        platform::BoxKind kind;
        std::string title, text;
        Gtk::MessageType type;
        std::string shown;
    } cases[] = {
        {platform::BoxKind::Error, "FAILED_TO_FIND", "DEBUGGING_STEPS", Gtk::MessageType::ERROR,
         "DEBUGGING_STEPS"},
        {platform::BoxKind::Warning, "Warning!", "", Gtk::MessageType::WARNING, ""},  // title alone
        // A reason that names a folder whose name is not UTF-8: GTK takes only UTF-8.
        {platform::BoxKind::Warning, "Warning!", "Cannot write \"/tmp/caf\xe9/a.pdf\"",
         Gtk::MessageType::WARNING, "Cannot write \"/tmp/caf\xef\xbf\xbd/a.pdf\""},
    };
    for (const auto& c : cases) {
        std::string seen_text = "unset";
        std::optional<Gtk::MessageType> seen_type;
        // Answers the box from inside the nested loop that the call below runs; gives up (and
        // closes whatever dialog there is) after twenty seconds rather than hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto answer = Glib::signal_timeout().connect(
            [&] {
                Gtk::MessageDialog* box = shown_box();
                if (!box) {
                    if (std::chrono::steady_clock::now() < deadline) return true;
                    ADD_FAILURE() << "no message dialog to answer";
                    for (Gtk::Window* w : Gtk::Window::list_toplevels())
                        if (auto* d = dynamic_cast<Gtk::Dialog*>(w))
                            d->response(Gtk::ResponseType::OK);
                    return false;
                }
                seen_text = box->property_secondary_text().get_value();
                seen_type = box->property_message_type().get_value();
                box->response(Gtk::ResponseType::DELETE_EVENT);  // closed by the window manager
                return false;
            },
            10);
        platform::show_message_box(c.kind, c.title, c.text);  // returns: no deadlock
        answer.disconnect();
        EXPECT_EQ(seen_type, c.type);
        EXPECT_EQ(seen_text, c.shown);
    }
}

TEST_F(GtkMessageBox, WaitingWorkersAreReleasedWhenTheBoxesGoAway) {
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        platform::show_message_box(platform::BoxKind::Error, "FAILED_TO_FIND", "gone");
        returned = true;
    });
    ASSERT_TRUE(test::iterate_until([] { return shown_box() != nullptr; }));
    boxes_.reset();  // the application has ended
    ASSERT_TRUE(test::iterate_until([&] { return returned.load(); }));
    worker.join();
    shown_box()->response(Gtk::ResponseType::OK);  // answering the orphaned box is harmless
}

}  // namespace
}  // namespace tvk310_exporter::app
