// Components with real widgets under a display: a child's root widget placed by its parent, and
// the GTK file chooser behind the chooser seam.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "component/component.hpp"
#include "gtk/gui_effects.hpp"
#include "gtk/native_file_chooser.hpp"
#include "support/display.hpp"
#include "support/main_loop.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::component {
namespace {

// When the display base fixture has skipped the test, GTK is never initialised. Otherwise GTK
// comes up first and gtkmm's wrappers after it, before each test.
class Gui : public test::DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        // The last argument 0 leaves a GSETTINGS_BACKEND already in the environment untouched. The
        // memory backend keeps settings only inside this process.
        setenv("GSETTINGS_BACKEND", "memory", 0);  // the chooser keeps its settings; no dconf here
        gtk_init();
        Gtk::init_gtkmm_internals();
    }
};

// Shows a text in a label; says upwards how long the text was.
struct Caption {
    // The only input: the new text for the label.
    struct Show {
        std::string text;
    };
    using Input = std::variant<Show>;
    // Reports the text's byte count, std::string::size: "Ground" gives 6.
    struct Shown {
        std::size_t length;
    };
    using Output = Shown;
    struct Widgets {
        std::unique_ptr<Gtk::Label> label;
    };

    // init_view builds the label from this value, so before any message the label reads "start".
    std::string text = "start";

    Widgets init_view(Context<Caption>&) { return {std::make_unique<Gtk::Label>(text)}; }
    // Only the model changes here, and the child reports upwards through ctx.output. The label
    // text is written in view, from text.
    void update(Input msg, Context<Caption>& ctx) {
        dispatch(std::move(msg), [&](Show m) {
            text = std::move(m.text);
            ctx.output.emit(Shown{text.size()});
        });
    }
    // Copies the model's text into the label. The sender is not needed because the label sends
    // nothing.
    void view(Widgets& w, const Sender<Input>&) const { w.label->set_text(text); }
};

// Parent component: it owns a window, places the child's label in it, forwards text down and
// records the length the child reports.
struct Window {
    // This nested Caption shadows the component Caption, so the child type is always written as
    // component::Caption.
    struct Caption {
        std::string text;
    };
    struct Length {
        std::size_t n;
    };
    using Input = std::variant<Caption, Length>;
    // Stored in the context so that update, which has no widgets, can still reach the child.
    struct Children {
        Sender<component::Caption::Input> caption;
    };
    struct Widgets {
        std::unique_ptr<Gtk::Window> window;
        // The parent owns the child's controller, and with it the label that the window shows.
        std::unique_ptr<Controller<component::Caption>> caption;
    };

    // Stays empty until the first Length arrives. The test waits on has_value for the round trip.
    std::optional<std::size_t> length;

    Widgets init_view(Context<Window>& ctx) {
        // The lambda maps the child's Shown{n} to the parent's own Length{n}.
        Widgets w{std::make_unique<Gtk::Window>(),
                  make_child(component::Caption{}, ctx,
                             [](component::Caption::Shown s) { return Length{s.length}; })};
        // The sender must be stored before any Caption message comes in, or update would have no
        // child to forward to.
        ctx.children.caption = w.caption->sender();
        w.window->set_child(*w.caption->widgets().label);
        w.window->set_default_size(200, 100);
        return w;
    }
    void update(Input msg, Context<Window>& ctx) {
        dispatch(
            std::move(msg),
            [&](Caption m) {
                ctx.children.caption.emit(component::Caption::Show{std::move(m.text)});
            },
            [&](Length m) { length = m.n; });
    }
    // The window shows nothing from this model, so view has nothing to do.
    void view(Widgets&, const Sender<Input>&) const {}
};

// Checks the whole path: Window::Caption goes down as Show, the label changes, and Shown comes
// back up as Length.
TEST_F(Gui, ParentShowsItsChildsWidgetAndHearsItsOutput) {
    Controller<Window> root{Window{}};
    Gtk::Window& window = *root.widgets().window;
    Gtk::Label& label = *root.widgets().caption->widgets().label;
    EXPECT_EQ(window.get_child(), &label);
    window.present();
    // The label only counts as shown once GTK has mapped it, which takes main loop iterations
    // after present.
    ASSERT_TRUE(test::iterate_until([&] { return label.get_mapped(); }));
    EXPECT_EQ(label.get_text(), "start");

    ASSERT_TRUE(root.sender().send(Window::Caption{"Ground"}));
    // The message goes through the controllers and back, so the test waits for the length to
    // arrive.
    ASSERT_TRUE(test::iterate_until([&] { return root.model().length.has_value(); }));
    EXPECT_EQ(label.get_text(), "Ground");
    // 6 is the byte count of "Ground".
    EXPECT_EQ(root.model().length, 6u);
    window.hide();
}

// GTK's own chooser dialog stands in for a native one where there is none (as here).
GtkFileChooser* open_chooser_dialog() {
    // The list belongs to GTK and is not unreferenced here.
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);  // the list keeps it
        // Hidden choosers, such as ones left over from an earlier request, are skipped.
        if (GTK_IS_FILE_CHOOSER(window) && gtk_widget_get_visible(GTK_WIDGET(window)))
            return GTK_FILE_CHOOSER(window);
    }
    // Callers poll with this until the dialog appears.
    return nullptr;
}

// The dialog holds an accept back until it has loaded the folder: press again until it goes.
bool accept(GtkFileChooser* dialog, const std::optional<platform::ChooserAnswer>& answer) {
    // A response is sent on passes 1, 51, 101 and so on, so the dialog gets time between presses.
    int presses = 0;
    return test::iterate_until([&] {
        if (!answer && ++presses % 50 == 1)
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        // answer is the caller's optional, filled by the chooser's callback, so the loop stops as
        // soon as the answer arrives.
        return answer.has_value();
    });
}

TEST_F(Gui, FileChooserShowsTheRequestAndAnswersWithTheChosenFile) {
    gtk::NativeFileChooser chooser;
    std::optional<platform::ChooserAnswer> answer;
    // A save request: title, two filters (one by extension, one by pattern) and a suggested name.
    // The callback stores the answer.
    chooser.choose({platform::ChooserAction::Save,
                    "Save the client",
                    {{"Client", {}, {"*.client"}}, {"Logo image", {"jpg", "jpeg"}, {}}},
                    "12 - Acme_2024.03.05_09.07.02"},
                   [&](platform::ChooserAnswer a) { answer = std::move(a); });
    GtkFileChooser* dialog = nullptr;
    // The dialog appears only after main loop iterations, so the test polls until it is found.
    ASSERT_TRUE(test::iterate_until([&] { return (dialog = open_chooser_dialog()) != nullptr; }));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Save the client");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    EXPECT_EQ(gtk_file_chooser_get_action(dialog), GTK_FILE_CHOOSER_ACTION_SAVE);
    // The name is returned as a new string, freed with g_free below.
    char* name = gtk_file_chooser_get_current_name(dialog);
    EXPECT_STREQ(name, "12 - Acme_2024.03.05_09.07.02");
    g_free(name);
    // The first filter of the request is the one selected.
    GtkFileFilter* current = gtk_file_chooser_get_filter(dialog);
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(gtk_file_filter_get_name(current), "Client");
    // The filter list comes back as a new reference, released right after counting.
    GListModel* filters = gtk_file_chooser_get_filters(dialog);
    EXPECT_EQ(g_list_model_get_n_items(filters), 2u);
    g_object_unref(filters);

    gtk_file_chooser_set_current_name(dialog, "acme.client");
    ASSERT_TRUE(accept(dialog, answer));
    EXPECT_EQ(answer->response, platform::ChooserResponse::Accept);
    ASSERT_TRUE(answer->file.has_value());
    ASSERT_TRUE(answer->file->path.has_value());
    EXPECT_EQ(answer->file->path->filename(), "acme.client");
    EXPECT_TRUE(answer->file->path->is_absolute());
    EXPECT_EQ(answer->file->uri.rfind("file://", 0), 0u);

    // A closed dialog answers Cancel.
    answer.reset();
    // An open request with an empty title, one filter and no suggested name.
    chooser.choose({platform::ChooserAction::Open, "", {{"Client", {"client"}, {}}}, std::nullopt},
                   [&](platform::ChooserAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(test::iterate_until([&] { return (dialog = open_chooser_dialog()) != nullptr; }));
    // Behaves as if the window were closed, not as a cancel button.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    ASSERT_TRUE(test::iterate_until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->response, platform::ChooserResponse::Cancel);
}

// Returns an empty path when the dialog has no folder or when the folder has no local path. Both
// results are freed before returning.
std::filesystem::path current_folder(GtkFileChooser* dialog) {
    GFile* folder = gtk_file_chooser_get_current_folder(dialog);
    if (folder == nullptr) return {};
    char* path = g_file_get_path(folder);
    std::filesystem::path out = path ? path : "";
    g_free(path);
    g_object_unref(folder);
    return out;
}

// The dialog the chooser opens and the folder it shows; the dialog is closed again.
std::filesystem::path opened_in(platform::FileChooser& chooser, platform::ChooserRequest request) {
    // The answer is waited for below, so that no dialog stays open for the next call.
    std::optional<platform::ChooserAnswer> answer;
    chooser.choose(std::move(request), [&](platform::ChooserAnswer a) { answer = std::move(a); });
    GtkFileChooser* dialog = nullptr;
    // The failure texts come back as paths, so the caller's comparison fails with a readable value
    // instead of stopping the test.
    if (!test::iterate_until([&] { return (dialog = open_chooser_dialog()) != nullptr; }))
        return "no dialog";
    // The dialog takes its folder once it has looked it up.
    std::filesystem::path folder;
    // The outcome of this wait is not checked. If no folder appears, the empty path is returned
    // and the caller's comparison fails.
    test::iterate_until([&] { return !(folder = current_folder(dialog)).empty(); });
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    if (!test::iterate_until([&] { return answer.has_value(); })) return "no answer";
    return folder;
}

// Save dialogs open in the folder they are asked for, and otherwise in the documents folder. After
// a save they open where the last file of that same kind went.
TEST_F(Gui, FileDialogsOpenInTheFolderOfTheirKind) {
    test::TempDir tmp;
    // The folder name holds a non-ASCII character, so the paths must come through unchanged.
    const auto reports = tmp.path() / "reports ä";
    std::filesystem::create_directories(reports);
    platform::ChooserRequest pdf{platform::ChooserAction::Save,
                                 "",
                                 {{"PDF", {"pdf"}, {}}},
                                 "report",
                                 platform::FileKind::Pdf};
    // csv differs from pdf only in kind, so any difference in folder comes from the kind.
    platform::ChooserRequest csv = pdf;
    csv.kind = platform::FileKind::Csv;

    // The GTK dialog opens in the folder asked for.
    gtk::NativeFileChooser native;
    platform::ChooserRequest asked = pdf;
    asked.folder = reports;
    EXPECT_EQ(opened_in(native, asked), reports);

    // The running program's chooser: the documents folder, then where a file of the kind went.
    gtk::GuiEffects gui([] { return std::string("Warning"); });
    platform::FileChooser& chooser = gui.effects().file_chooser();
    const auto documents = gtk::documents_folder();
    ASSERT_TRUE(std::filesystem::is_directory(documents)) << documents;
    EXPECT_EQ(opened_in(chooser, pdf), documents);
    std::optional<platform::ChooserAnswer> answer;
    chooser.choose(pdf, [&](platform::ChooserAnswer a) { answer = std::move(a); });
    GtkFileChooser* dialog = nullptr;
    ASSERT_TRUE(test::iterate_until([&] { return (dialog = open_chooser_dialog()) != nullptr; }));
    // The test waits for the documents folder to be shown before choosing elsewhere, so the later
    // save replaces a folder that was really used.
    ASSERT_TRUE(test::iterate_until([&] { return current_folder(dialog) == documents; }));
    // The user goes to another folder and saves there.
    GFile* chosen = g_file_new_for_path((reports / "report").c_str());
    ASSERT_TRUE(gtk_file_chooser_set_file(dialog, chosen, nullptr));
    g_object_unref(chosen);
    ASSERT_TRUE(accept(dialog, answer));
    ASSERT_EQ(answer->response, platform::ChooserResponse::Accept);
    ASSERT_TRUE(answer->file && answer->file->path);
    EXPECT_EQ(answer->file->path->parent_path(), reports);
    // The folder of the saved PDF is now used for PDF requests, while CSV requests still open in
    // documents.
    EXPECT_EQ(opened_in(chooser, pdf), reports);
    EXPECT_EQ(opened_in(chooser, csv), documents) << "another kind of file";
}

// start_folder returns the documents path only when one is given and it is an existing directory.
// Otherwise it returns the second argument.
TEST(StartFolder, DocumentsWhenItIsAFolderElseHome) {
    test::TempDir tmp;
    const auto documents = tmp.path() / "Documents";
    EXPECT_EQ(gtk::start_folder(std::nullopt, tmp.path()), tmp.path());
    EXPECT_EQ(gtk::start_folder(documents, tmp.path()), tmp.path()) << "named but not made";
    std::filesystem::create_directories(documents);
    EXPECT_EQ(gtk::start_folder(documents, tmp.path()), documents);
}

}  // namespace
}  // namespace tvk310_exporter::component
