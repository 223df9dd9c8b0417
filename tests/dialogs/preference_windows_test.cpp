// The client header's two preference windows driven through their widgets under a display, with
// the file chooser and the warning box recorded.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include "dialogs/client_preferences_dialog.hpp"
#include "dialogs/report_preferences_dialog.hpp"
#include "dialogs/window_probe.hpp"
#include "export/pdf/report_logo.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "platform/file_writer.hpp"
#include "report/preferences.hpp"
#include "ron/ron.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"
#include "support/effects.hpp"
#include "support/main_loop.hpp"
#include "support/stated_size.hpp"
#include "support/temp_dir.hpp"
#include "support/translations.hpp"

namespace tvk310_exporter::dialogs {
namespace {

namespace fs = std::filesystem;
using report::ClientPreferences;
using report::ReportPreferences;
using test::click;

constexpr const char* TARGET = "tvk310_exporter::headers::client_header";

std::string slurp(const fs::path& path) { return platform::read_file(path).value_or("<none>"); }

// A small real JPEG.
void write_jpeg(const fs::path& path, guint8 shade) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 40, 20);
    gdk_pixbuf_fill(pixbuf, (guint32(shade) << 24) | 0x3366ff);
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, nullptr));
    g_object_unref(pixbuf);
}

// What a window's sends received.
template <class T>
struct SendLog {
    std::vector<T> sent;
    bool fail = false;
    std::function<std::expected<void, component::SendError>(T)> sender() {
        return [this](T value) -> std::expected<void, component::SendError> {
            sent.push_back(std::move(value));
            if (fail) return std::unexpected(component::SendError{});
            return {};
        };
    }
};

// The report window's send, which also says why the logo of that OK could not be stored.
struct ReportSendLog : SendLog<ReportPreferences> {
    std::vector<std::optional<std::string>> logo_not_stored;
    SendReportPreferences sender() {
        return
            [this](ReportPreferences value,
                   std::optional<std::string> logo) -> std::expected<void, component::SendError> {
                sent.push_back(std::move(value));
                logo_not_stored.push_back(std::move(logo));
                if (fail) return std::unexpected(component::SendError{});
                return {};
            };
    }
};

class PreferenceWindow : public test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        fs::remove_all(logo());
    }
    void TearDown() override {
        if (window && !gone->gone()) {
            window->close();
            gone->wait();
        }
        report::REPORT_PREFERENCES().set({});
        report::CLIENT_PREFERENCES().set({});
        fs::remove_all(logo());
    }
    static fs::path logo() { return state::APP_DATA_DIR() / "logo.jpg"; }
    void watch(Gtk::Window& w) {
        window = &w;
        gone.emplace(w);
    }
    void close_with(const char* key) {
        click(*test::button_labelled(*window, lang::tr(key)));
        ASSERT_TRUE(gone->wait());
    }
    std::vector<Gtk::TextView*> views() { return test::all<Gtk::TextView>(*window); }

    test::RecordedEffects effects;
    test::ScopedCapture log;
    test::TempDir files;
    Gtk::Window* window = nullptr;
    std::optional<test::Gone> gone;
};

// ---- report preferences -----------------------------------------------------------------------

class ReportPreferencesWindow : public PreferenceWindow {
  protected:
    void SetUp() override {
        PreferenceWindow::SetUp();
        test::pin_logo_box_texts();
    }
    void open() {
        watch(report_preferences_dialog(sends.sender(), effects.effects()));
        ASSERT_TRUE(test::iterate_until([this] { return !busy(); }));
    }
    Gtk::Image& preview() { return *test::all<Gtk::Image>(*window).at(0); }
    // A picture is being decoded for the preview.
    bool busy() {
        const auto spinners = test::all<Gtk::Spinner>(*window);
        return std::any_of(spinners.begin(), spinners.end(),
                           [](Gtk::Spinner* s) { return s->get_spinning() && s->get_visible(); });
    }
    // The label above the preview.
    std::string file_name_label() {
        return dynamic_cast<Gtk::Label&>(*preview().get_parent()->get_first_child())
            .get_text()
            .raw();
    }
    void choose(platform::ChooserAnswer answer) {
        click(*test::button_labelled(*window, lang::tr("CHOOSE_FILE")));
        ASSERT_EQ(effects.file_chooser.pending(), 1u);
        effects.file_chooser.answer(std::move(answer));
        ASSERT_TRUE(test::iterate_until([this] { return !busy(); }));
    }
    void choose(const fs::path& path) {
        choose({platform::ChooserResponse::Accept,
                platform::ChosenFile{"file://" + path.string(), path}});
    }
    // The line under the preview that says why the file shown cannot be the logo.
    Gtk::Label* refusal_line() {
        for (auto* label : test::all<Gtk::Label>(*window))
            if (label->get_name() == "logo-refusal") return label;
        return nullptr;
    }
    ReportSendLog sends;
};

// The texts of `language`'s numbers with the boxes' pinned words, until the end of the scope.
struct InLanguage {
    explicit InLanguage(lang::Language language) {
        lang::set_language(language);
        test::pin_logo_box_texts();
    }
    ~InLanguage() {
        lang::set_language(lang::Language::ENG);
        test::pin_logo_box_texts();
    }
};

TEST_F(ReportPreferencesWindow, OpensWithTheCurrentPreferencesAndTheStoredLogo) {
    report::REPORT_PREFERENCES().set({"Street 1\nTown", "Engineer", std::nullopt});
    open();
    EXPECT_EQ(window->get_title().raw(), lang::tr("REPORT_SETTINGS"));
    EXPECT_TRUE(window->get_modal());
    EXPECT_FALSE(window->get_resizable());
    auto v = views();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(test::text_of(*v[0]), "Street 1\nTown");
    EXPECT_EQ(test::text_of(*v[1]), "Engineer");
    EXPECT_EQ(file_name_label(), "");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::ICON_NAME);
    EXPECT_EQ(preview().get_icon_name().raw(), "image-missing");
    close_with("CANCEL");

    write_jpeg(logo(), 10);
    report::REPORT_PREFERENCES().set({"", "", "company.jpeg"});
    open();
    EXPECT_EQ(file_name_label(), "company.jpeg");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::PAINTABLE);
}

TEST_F(ReportPreferencesWindow, RowsJoinLinesPastTheThirdAndOnlyOkHandsThemOn) {
    report::REPORT_PREFERENCES().set({"old", "old", std::nullopt});
    open();
    auto v = views();
    v[0]->get_buffer()->set_text("");
    test::type_at_end(*v[0], "a\nb\nc\nd\ne");  // pasted
    test::type_at_end(*v[1], "\n2\n3\n");       // Enter at the end of the third line
    EXPECT_EQ(test::text_of(*v[0]), "a\nb\nc, d, e");
    EXPECT_EQ(test::text_of(*v[1]), "old\n2\n3");
    EXPECT_EQ(report::REPORT_PREFERENCES().get().contractor_address, "old");
    EXPECT_TRUE(sends.sent.empty());
    close_with("OK");
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0], (ReportPreferences{"a\nb\nc, d, e", "old\n2\n3", std::nullopt}));
    EXPECT_FALSE(fs::exists(logo()));
}

// Keys pressed at the cursor: what the field shows after each, and where the cursor stands.
TEST_F(ReportPreferencesWindow, AFourthLineTypedIsJoinedAtOnceAndTheCursorStaysBehindIt) {
    const std::string address = "Elektro s.r.o.\nHlavní 5\n12345 Brno";
    struct Case {
        const char* what;
        int at;  // cursor offset before typing
        std::vector<std::string> keys;
        std::string shown;
        int cursor;  // after the last key
    };
    const int end = static_cast<int>(Glib::ustring(address).size());
    const std::vector<Case> cases = {
        {"Enter at the end, then more of the third line",
         end,
         {"\n", " Line four"},
         address + " Line four",
         end + 10},
        {"Enter inside the third line",
         end - 5,
         {"\n"},
         "Elektro s.r.o.\nHlavní 5\n12345,  Brno",
         end - 3},
        {"Enter inside the first line: the last line joins",
         7,
         {"\n"},
         "Elektro\n s.r.o.\nHlavní 5, 12345 Brno",
         8},
        {"two lines pasted into the third",
         end - 5,
         {"A\nB\nC"},
         "Elektro s.r.o.\nHlavní 5\n12345A, B, C Brno",
         end + 2},
    };
    for (const auto& c : cases) {
        report::REPORT_PREFERENCES().set({address, "", std::nullopt});
        open();
        auto& field = *views().at(0);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            test::type_at_cursor(field, c.keys[i], i == 0 ? c.at : -1);
        EXPECT_EQ(test::text_of(field), c.shown) << c.what;
        EXPECT_EQ(test::cursor_of(field), c.cursor) << c.what;
        close_with("OK");
        ASSERT_FALSE(sends.sent.empty());
        EXPECT_EQ(sends.sent.back().contractor_address, c.shown) << c.what;
    }
}

// Enter at the end of the third line, once or twice, as the key does it: no fourth line, the
// cursor stays and the box keeps its height; what is typed next goes on the third line.
TEST_F(ReportPreferencesWindow, EnterAtTheEndOfTheThirdLineHasNoVisibleEffect) {
    report::REPORT_PREFERENCES().set({"", "", std::nullopt});
    open();
    auto& field = *views().at(0);
    for (const char* key : {"A", "\n", "B", "\n", "C"}) test::type_at_cursor(field, key);
    ASSERT_TRUE(test::iterate_until([&] { return field.get_height() > 0; }));
    const int height = field.get_height();
    for (int enter = 1; enter <= 2; ++enter) {
        test::type_at_cursor(field, "\n");
        // Time for the new layout that a fourth line brings.
        test::iterate_until([&] { return field.get_height() != height; },
                            std::chrono::milliseconds(300));
        EXPECT_EQ(test::text_of(field), "A\nB\nC") << enter;
        EXPECT_EQ(field.get_buffer()->get_line_count(), 3) << enter;
        EXPECT_EQ(test::cursor_of(field), 5) << enter;
        EXPECT_EQ(field.get_height(), height) << enter;
    }
    test::type_at_cursor(field, "D");
    EXPECT_EQ(test::text_of(field), "A\nB\nCD");
    close_with("OK");
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0].contractor_address, "A\nB\nCD");
}

// A stored text of more lines (a hand-edited "config.toml") opens joined, and OK keeps it so.
TEST_F(ReportPreferencesWindow, AStoredTextOfMoreLinesOpensJoined) {
    report::REPORT_PREFERENCES().set({"1\n2\n3\n4\n5", "a\r\nb", std::nullopt});
    open();
    EXPECT_EQ(test::text_of(*views().at(0)), "1\n2\n3, 4, 5");
    EXPECT_EQ(test::text_of(*views().at(1)), "a\r\nb");
    close_with("OK");
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0], (ReportPreferences{"1\n2\n3, 4, 5", "a\r\nb", std::nullopt}));
}

TEST_F(ReportPreferencesWindow, LogoChoicesThatTakeNoFile) {
    write_jpeg(files.path() / "good.jpg", 1);
    write_jpeg(files.path() / "upper.JPG", 2);
    write_jpeg(files.path() / "dotted.", 3);
    write_jpeg(files.path() / "bad\xff name.jpg", 4);
    struct Case {
        const char* what;
        platform::ChooserAnswer answer;
        bool not_found;   // the ERROR event "File not found: None"
        const char* box;  // the INVALID_FILE_TYPE box, or none
    };
    using platform::ChooserResponse;
    using platform::ChosenFile;
    const std::vector<Case> cases = {
        {"cancel",
         {ChooserResponse::Cancel, ChosenFile{"file:///x.jpg", files.path() / "good.jpg"}},
         false,
         nullptr},
        {"accept without a file", {ChooserResponse::Accept, std::nullopt}, true, nullptr},
        {"no local path",
         {ChooserResponse::Accept, ChosenFile{"sftp://host/x.jpg", std::nullopt}},
         true,
         nullptr},
        {"gone",
         {ChooserResponse::Accept, ChosenFile{"file:///gone.jpg", files.path() / "gone.jpg"}},
         true,
         nullptr},
        {"name not text",
         {ChooserResponse::Accept, ChosenFile{"file:///bad", files.path() / "bad\xff name.jpg"}},
         true,
         nullptr},
        {"capitals",
         {ChooserResponse::Accept, ChosenFile{"file:///u", files.path() / "upper.JPG"}},
         false,
         "Wrong type\nupper.JPG should end in .jpg / .jpeg"},
        {"empty extension",
         {ChooserResponse::Accept, ChosenFile{"file:///d", files.path() / "dotted."}},
         false,
         "Wrong type\ndotted. should end in .jpg / .jpeg"},
    };
    open();
    for (const auto& c : cases) {
        log->clear();
        const auto boxes = effects.warning_box.texts().size();
        choose(c.answer);
        EXPECT_EQ(log->messages(TARGET, spdlog::level::err),
                  c.not_found ? std::vector<std::string>{"File not found: None"}
                              : std::vector<std::string>{})
            << c.what;
        const auto texts = effects.warning_box.texts();
        ASSERT_EQ(texts.size(), boxes + (c.box ? 1 : 0)) << c.what;
        if (c.box) {
            EXPECT_EQ(texts.back(), c.box) << c.what;
        }
        EXPECT_EQ(file_name_label(), "") << c.what;
        EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::ICON_NAME) << c.what;
    }
    const auto& request = effects.file_chooser.requests.at(0);
    EXPECT_EQ(request.action, platform::ChooserAction::Open);
    EXPECT_EQ(request.title, lang::tr("CHANGE_LOGO"));
    EXPECT_EQ(request.filters,
              (std::vector<platform::FileFilter>{{"Logo image", {"jpg", "jpeg"}, {}}}));
    EXPECT_EQ(request.kind, platform::FileKind::Logo);
    close_with("OK");
    EXPECT_EQ(sends.sent.at(0).logo_display_filename, std::nullopt);
    EXPECT_FALSE(fs::exists(logo()));
}

TEST_F(ReportPreferencesWindow, TheLastChoiceIsCopiedAtOk) {
    write_jpeg(files.path() / "first.jpg", 1);
    write_jpeg(files.path() / "second", 2);  // no extension: accepted
    fs::create_symlink(files.path() / "second", files.path() / "link.jpeg");
    open();
    choose(files.path() / "first.jpg");
    EXPECT_EQ(file_name_label(), "first.jpg");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::PAINTABLE);
    log->clear();
    choose(files.path() / "link.jpeg");  // resolved to the file it names
    const auto canonical = fs::canonical(files.path() / "second").string();
    EXPECT_EQ(log->messages(TARGET, spdlog::level::info),
              std::vector<std::string>{"File chosen: \"" + canonical + "\""});
    EXPECT_EQ(file_name_label(), "second");
    EXPECT_FALSE(fs::exists(logo()));  // nothing copied before OK
    close_with("OK");
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "second"));
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0].logo_display_filename, "second");
    EXPECT_EQ(report::REPORT_PREFERENCES().get(), ReportPreferences{});  // the header stores it
}

// What OK stores and the report prints are the bytes read at the choice, from which the preview
// was made: a file replaced meanwhile by another picture of the same size and time, or removed,
// changes neither.
TEST_F(ReportPreferencesWindow, OkStoresAndPrintsThePictureReadAtTheChoice) {
    // Uncompressed, so two pictures of one size have files of one size.
    const auto bmp = [](guint32 rgba) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 40, 20);
        gdk_pixbuf_fill(pixbuf, rgba);
        gchar* data = nullptr;
        gsize size = 0;
        EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &data, &size, "bmp", nullptr, nullptr));
        std::string bytes(data, size);
        g_free(data);
        g_object_unref(pixbuf);
        return bytes;
    };
    const std::string red = bmp(0xff0000ff);
    const std::string blue = bmp(0x0000ffff);
    ASSERT_EQ(red.size(), blue.size());
    ASSERT_NE(red, blue);
    const fs::path chosen = files.path() / "logo.jpg";
    struct Case {
        const char* what;
        bool removed;  // else replaced by the blue picture
    };
    for (const Case c : {Case{"replaced, same size and time", false}, Case{"removed", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::write_file(chosen, red));
        sends.sent.clear();
        open();
        choose(chosen);
        const auto time = fs::last_write_time(chosen);
        if (c.removed) {
            fs::remove(chosen);
        } else {
            ASSERT_TRUE(platform::write_file(chosen, blue));
            fs::last_write_time(chosen, time);
            ASSERT_EQ(exports::pdf::file_stamp(chosen),
                      (exports::pdf::FileStamp{red.size(), time}));
        }
        close_with("OK");
        ASSERT_EQ(sends.sent.size(), 1u);
        EXPECT_EQ(sends.sent[0].logo_display_filename, "logo.jpg");
        EXPECT_TRUE(slurp(logo()) == red);
        // The picture handed to the report and the one decoded from "logo.jpg" again.
        for (const auto& printed :
             {exports::pdf::load_logo(logo()),
              exports::pdf::detail::logo_of(exports::pdf::decode_logo(logo()).value().get())}) {
            ASSERT_EQ(printed.rgb.size(), 256u * 256u * 3u);
            const std::size_t centre = (128 * 256 + 128) * 3;
            EXPECT_EQ(printed.rgb[centre], 0xff);
            EXPECT_EQ(printed.rgb[centre + 2], 0x00);
        }
        EXPECT_TRUE(effects.warning_box.texts().empty());
    }
}

// The logo's copy is the window's one write and goes through the effects, as its read does; a
// choice alone, CANCEL or OK without a choice write nothing.
TEST_F(ReportPreferencesWindow, OnlyOkWithAChosenLogoWritesAndOnlyTheLogo) {
    write_jpeg(files.path() / "new.jpg", 1);
    struct Case {
        const char* what;
        bool choose;
        const char* key;
        std::vector<fs::path> written;
    };
    const std::vector<Case> cases = {
        {"CANCEL with a chosen logo", true, "CANCEL", {}},
        {"OK without a choice", false, "OK", {}},
        {"OK with a chosen logo", true, "OK", {logo()}},
    };
    for (const Case& c : cases) {
        open();
        if (c.choose) choose(files.path() / "new.jpg");
        close_with(c.key);
        EXPECT_EQ(effects.files.take_written(), c.written) << c.what;
    }
    // Read once at each choice, never again at OK.
    EXPECT_EQ(effects.files.reads(),
              std::vector<fs::path>(2, fs::canonical(files.path() / "new.jpg")));
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "new.jpg"));
}

TEST_F(ReportPreferencesWindow, CancelKeepsTheStoredLogoAndName) {
    write_jpeg(logo(), 9);
    const std::string before = slurp(logo());
    report::REPORT_PREFERENCES().set({"a", "b", "old.jpg"});
    write_jpeg(files.path() / "new.jpg", 1);
    open();
    choose(files.path() / "new.jpg");
    EXPECT_EQ(file_name_label(), "new.jpg");
    close_with("CANCEL");
    EXPECT_TRUE(sends.sent.empty());
    EXPECT_EQ(slurp(logo()), before);
    open();
    EXPECT_EQ(file_name_label(), "old.jpg");
    test::close_by_title_bar(*window);
    ASSERT_TRUE(gone->wait());
    EXPECT_TRUE(sends.sent.empty());
}

TEST_F(ReportPreferencesWindow, AFailedLogoCopyStillSendsWithTheOldName) {
    // A folder in the way of "logo.jpg": the copy fails even for root.
    fs::create_directories(logo() / "in the way");
    report::REPORT_PREFERENCES().set({"a", "b", "old.jpg"});
    write_jpeg(files.path() / "new.jpg", 1);
    open();
    choose(files.path() / "new.jpg");
    log->clear();
    close_with("OK");
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0], (ReportPreferences{"a", "b", "old.jpg"}));
    EXPECT_TRUE(fs::is_directory(logo()));
    EXPECT_EQ(log->messages(TARGET, spdlog::level::err).size(), 1u);
    // The reason goes with the preferences: the header says it in the one box of this OK,
    // together with a failure of "config.toml".
    EXPECT_TRUE(effects.warning_box.texts().empty());
    ASSERT_EQ(sends.logo_not_stored.size(), 1u);
    ASSERT_TRUE(sends.logo_not_stored[0]);
    EXPECT_NE(sends.logo_not_stored[0]->find("logo.jpg"), std::string::npos)
        << *sends.logo_not_stored[0];
}

// The name in a box is valid UTF-8 on one line, with nothing that turns it around: a file "rtl",
// U+202E, "gpj.png" must not read as a ".jpg".
TEST_F(ReportPreferencesWindow, ARefusedLogoIsNamedAsTheUserCanReadIt) {
    write_jpeg(files.path() / "rtl\xE2\x80\xAEgpj.png", 1);
    write_jpeg(files.path() / "two\nlines.gif", 2);
    ASSERT_TRUE(platform::write_file(files.path() / "tab\tesc\x1b\xE2\x81\xA6.jpg", "no image"));
    open();
    choose(files.path() / "rtl\xE2\x80\xAEgpj.png");
    choose(files.path() / "two\nlines.gif");
    EXPECT_EQ(
        effects.warning_box.texts(),
        (std::vector<std::string>{"Wrong type\nrtl\\u{202e}gpj.png should end in .jpg / .jpeg",
                                  "Wrong type\ntwo\\nlines.gif should end in .jpg / .jpeg"}));
    choose(files.path() / "tab\tesc\x1b\xE2\x81\xA6.jpg");
    click(*test::button_labelled(*window, lang::tr("OK")));
    ASSERT_EQ(effects.warning_box.texts().size(), 3u);
    const std::string box = effects.warning_box.texts().back();
    EXPECT_TRUE(box.starts_with("Not the logo: tab\\tesc\\u{1b}\\u{2066}.jpg\n")) << box;
    EXPECT_TRUE(sends.sent.empty());
}

TEST_F(ReportPreferencesWindow, OkRefusesAFileThatIsNoImageAndTakesAnyImageByItsContent) {
    write_jpeg(logo(), 9);
    const std::string before = slurp(logo());
    report::REPORT_PREFERENCES().set({"a", "b", "old.jpg"});
    ASSERT_TRUE(platform::write_file(files.path() / "notes.jpg", "this is no image\n"));
    // A PNG under a JPEG name: previewed, so printed too.
    GdkPixbuf* png = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 30, 10);
    gdk_pixbuf_fill(png, 0x20a040ff);
    ASSERT_TRUE(gdk_pixbuf_save(png, (files.path() / "png.jpg").c_str(), "png", nullptr, nullptr));
    g_object_unref(png);

    open();
    for (const char* refused : {"notes.jpg"}) {
        SCOPED_TRACE(refused);
        choose(files.path() / refused);
        const auto boxes = effects.warning_box.texts().size();
        click(*test::button_labelled(*window, lang::tr("OK")));
        ASSERT_EQ(effects.warning_box.texts().size(), boxes + 1);
        const std::string box = effects.warning_box.texts().back();
        // The file named first, the decoder's reason below.
        const std::string first = std::string("Not the logo: ") + refused + "\n";
        EXPECT_TRUE(box.starts_with(first)) << box;
        EXPECT_GT(box.size(), first.size()) << box;
        EXPECT_FALSE(gone->gone());  // the window stays for another choice
        EXPECT_TRUE(sends.sent.empty());
        EXPECT_EQ(slurp(logo()), before);
    }
    choose(files.path() / "png.jpg");
    close_with("OK");
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0].logo_display_filename, "png.jpg");
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "png.jpg"));
    const auto printed = exports::pdf::load_logo(logo());
    ASSERT_EQ(printed.rgb.size(), 256u * 256u * 3u);
    EXPECT_EQ(printed.rgb[(128 * 256 + 128) * 3 + 1], 0xa0);  // the PNG's green, not a stand-in
}

// A picture beyond any camera's is refused at OK with the decoder's reason, before its pixels
// are decoded, and the preview does not decode it either; a logo taken at OK is what the next
// report prints, without decoding it again.
TEST_F(ReportPreferencesWindow, OkRefusesAnImageAbove100MegapixelsAndHandsATakenLogoToTheReport) {
    ASSERT_TRUE(platform::write_file(files.path() / "huge.jpg", test::png_header(16000, 16000)));
    write_jpeg(files.path() / "fine.jpg", 7);
    open();
    choose(files.path() / "huge.jpg");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::ICON_NAME);
    click(*test::button_labelled(*window, lang::tr("OK")));
    EXPECT_EQ(effects.warning_box.texts(),
              std::vector<std::string>{"Not the logo: huge.jpg\n16000 x 16000 is 256.0 MP"});
    EXPECT_FALSE(gone->gone());
    EXPECT_TRUE(sends.sent.empty());
    EXPECT_FALSE(fs::exists(logo()));

    choose(files.path() / "fine.jpg");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::PAINTABLE);
    close_with("OK");
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "fine.jpg"));
    const auto decodes = exports::pdf::detail::logo_decodes();
    const auto printed = exports::pdf::load_logo(logo());
    EXPECT_EQ(exports::pdf::detail::logo_decodes(), decodes);
    GdkPixbuf* fine = gdk_pixbuf_new_from_file((files.path() / "fine.jpg").c_str(), nullptr);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(printed.rgb, exports::pdf::detail::logo_of(fine).rgb);
    g_object_unref(fine);
}

// A file larger than any logo is refused by its size before anything reads it: the preview shows
// the missing-image icon, and OK names the file and its size.
TEST_F(ReportPreferencesWindow, OkRefusesAFileAbove64MiBNamingItAndItsSize) {
    write_jpeg(files.path() / "padded.jpg", 5);
    fs::resize_file(files.path() / "padded.jpg", (std::uintmax_t{64} << 20) + (1u << 20));
    open();
    choose(files.path() / "padded.jpg");
    EXPECT_EQ(file_name_label(), "padded.jpg");
    EXPECT_EQ(preview().get_storage_type(), Gtk::Image::Type::ICON_NAME);
    click(*test::button_labelled(*window, lang::tr("OK")));
    EXPECT_EQ(effects.warning_box.texts(),
              std::vector<std::string>{"Not the logo: padded.jpg\nIt has 65.0 MiB"});
    EXPECT_FALSE(gone->gone());
    EXPECT_TRUE(sends.sent.empty());
    EXPECT_FALSE(fs::exists(logo()));
}

// The chosen picture is decoded apart from the main loop: the preview spins until it is there,
// an OK meanwhile waits for it, and then takes it without decoding it once more.
TEST_F(ReportPreferencesWindow, TheChosenLogoIsDecodedApartAndOkWaitsForIt) {
    write_jpeg(files.path() / "photo.jpg", 4);
    open();
    click(*test::button_labelled(*window, lang::tr("CHOOSE_FILE")));
    effects.file_chooser.accept(files.path() / "photo.jpg");
    EXPECT_TRUE(busy());
    EXPECT_FALSE(preview().get_visible());
    EXPECT_EQ(file_name_label(), "photo.jpg");
    click(*test::button_labelled(*window, lang::tr("OK")));
    EXPECT_FALSE(gone->gone());  // not before the picture is there
    EXPECT_FALSE(fs::exists(logo()));
    ASSERT_TRUE(gone->wait());
    EXPECT_TRUE(effects.warning_box.texts().empty());
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "photo.jpg"));
    ASSERT_EQ(sends.sent.size(), 1u);
    EXPECT_EQ(sends.sent[0].logo_display_filename, "photo.jpg");
    EXPECT_EQ(sends.logo_not_stored, std::vector<std::optional<std::string>>{std::nullopt});
    const auto decodes = exports::pdf::detail::logo_decodes();
    ::testing::internal::CaptureStdout();
    const auto printed = exports::pdf::load_logo(logo());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(exports::pdf::detail::logo_decodes(), decodes);
    EXPECT_EQ(printed.rgb.size(), 256u * 256u * 3u);
}

// The refusal's figure rounded up to a tenth, so that a file just over a limit never reads as
// within it, and written with the decimal sign of the user's language; a figure exactly at a
// tenth stays as it is.
TEST_F(ReportPreferencesWindow, OkRefusalsShowTheirFiguresRoundedUpInTheLanguagesForm) {
    const std::uintmax_t mib = std::uintmax_t{1} << 20;
    struct Case {
        lang::Language language;
        std::uintmax_t size;  // a JPEG padded to this size; 0: `bytes` as they are
        std::string bytes;
        std::string box;
    };
    const std::vector<Case> cases = {
        {lang::Language::ENG, 64 * mib + 1, "", "It has 64.1 MiB"},
        {lang::Language::GER, 64 * mib + 1, "", "It has 64,1 MiB"},
        {lang::Language::ITA, 64 * mib + mib / 10 + 1, "", "It has 64,2 MiB"},
        {lang::Language::CZE, 65 * mib, "", "It has 65,0 MiB"},
        {lang::Language::GER, 0, test::png_header(16000, 16000), "16000 x 16000 is 256,0 MP"},
        {lang::Language::ITA, 0, test::png_header(10001, 10000), "10001 x 10000 is 100,1 MP"},
        {lang::Language::CZE, 0, test::png_header(100'000, 1'001), "100000 x 1001 is 100,1 MP"},
        {lang::Language::ENG, 0, test::jpeg_stating(12000, 9000), "12000 x 9000 is 108.0 MP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        InLanguage in(c.language);
        const fs::path path = files.path() / "refused.jpg";
        if (c.size != 0) {
            write_jpeg(path, 5);
            fs::resize_file(path, c.size);
        } else {
            ASSERT_TRUE(platform::write_file(path, c.bytes));
        }
        const auto boxes = effects.warning_box.texts().size();
        open();
        choose(path);
        click(*test::button_labelled(*window, lang::tr("OK")));
        ASSERT_EQ(effects.warning_box.texts().size(), boxes + 1);
        EXPECT_EQ(effects.warning_box.texts().back(), "Not the logo: refused.jpg\n" + c.box);
        close_with("CANCEL");
    }
}

// A file that its size or its header already refuses says why under the preview as soon as it
// is chosen, in the words of the box at OK; a file that can be the logo clears the line.
TEST_F(ReportPreferencesWindow, AChosenFileKnownToBeRefusedSaysWhyAtOnce) {
    ASSERT_TRUE(platform::write_file(files.path() / "huge.jpg", test::png_header(16000, 16000)));
    write_jpeg(files.path() / "padded.jpg", 5);
    fs::resize_file(files.path() / "padded.jpg", (std::uintmax_t{64} << 20) + 1);
    write_jpeg(files.path() / "fine.jpg", 7);
    write_jpeg(logo(), 9);  // the stored logo, which is not refused
    struct Case {
        const char* file;
        const char* line;  // nullptr: none shown
    };
    const std::vector<Case> cases = {
        {"huge.jpg", "Not the logo: huge.jpg\n16000 x 16000 is 256.0 MP"},
        {"fine.jpg", nullptr},
        {"padded.jpg", "Not the logo: padded.jpg\nIt has 64.1 MiB"},
        {"fine.jpg", nullptr},
    };
    open();
    ASSERT_NE(refusal_line(), nullptr);
    EXPECT_FALSE(refusal_line()->get_visible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        choose(files.path() / c.file);
        EXPECT_EQ(refusal_line()->get_visible(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(refusal_line()->get_text().raw(), c.line);
        }
        EXPECT_EQ(preview().get_storage_type(),
                  c.line ? Gtk::Image::Type::ICON_NAME : Gtk::Image::Type::PAINTABLE);
    }
    EXPECT_TRUE(effects.warning_box.texts().empty());  // said in the window, no box before OK
}

// Files whose writes wait until the test opens the gate, and which tell when they are destroyed.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool open = false;
    bool destroyed = false;
    std::vector<fs::path> written;
};
class GatedFiles final : public platform::Files {
  public:
    explicit GatedFiles(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~GatedFiles() override {
        std::lock_guard lock(gate_->mutex);
        gate_->destroyed = true;
        gate_->changed.notify_all();
    }
    std::expected<void, std::string> write(const fs::path& target,
                                           std::string_view content) override {
        {
            std::unique_lock lock(gate_->mutex);
            gate_->writing = true;
            gate_->changed.notify_all();
            gate_->changed.wait(lock, [this] { return gate_->open; });
            gate_->written.push_back(target);
        }
        return disk_.write(target, content);
    }
    std::expected<std::string, std::string> read(const fs::path& path) override {
        return disk_.read(path);
    }

  private:
    std::shared_ptr<Gate> gate_;
    platform::DiskFiles disk_;
};

// The thread that stores the logo holds on to the files it writes through: when the program
// ends during the copy, the window and the effects that started it gone, the copy still finishes
// on files that are there, and they go only once the thread is done with them.
TEST_F(ReportPreferencesWindow, TheLogoCopyFinishesAfterTheWindowAndItsEffectsAreGone) {
    write_jpeg(files.path() / "photo.jpg", 4);
    auto gate = std::make_shared<Gate>();
    {
        component::Effects gated(effects.file_chooser, effects.shared_warning_box,
                                 effects.shared_opener, effects.clock,
                                 std::make_shared<GatedFiles>(gate), effects.language);
        watch(report_preferences_dialog(sends.sender(), gated));
    }
    ASSERT_TRUE(test::iterate_until([this] { return !busy(); }));
    choose(files.path() / "photo.jpg");
    click(*test::button_labelled(*window, lang::tr("OK")));
    {
        std::unique_lock lock(gate->mutex);
        ASSERT_TRUE(
            gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->writing; }));
    }
    // The program ends: its windows go with whatever they hold.
    window->set_visible(false);
    ASSERT_TRUE(gone->wait());
    {
        std::unique_lock lock(gate->mutex);
        EXPECT_FALSE(gate->destroyed);
        gate->open = true;
        gate->changed.notify_all();
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20),
                                           [&] { return gate->destroyed; }));
        EXPECT_EQ(gate->written, std::vector<fs::path>{logo()});
    }
    EXPECT_EQ(slurp(logo()), slurp(files.path() / "photo.jpg"));
    EXPECT_TRUE(sends.sent.empty());  // nothing left to hand the preferences to
}

using ReportPreferencesWindowDeathTest = ReportPreferencesWindow;

TEST_F(ReportPreferencesWindowDeathTest, AFailedSendIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            sends.fail = true;
            open();
            click(*test::button_labelled(*window, lang::tr("OK")));
        },
        "Failed to send new preferences to the main!");
}

// ---- client preferences -----------------------------------------------------------------------

class ClientPreferencesWindow : public PreferenceWindow {
  protected:
    void open() {
        watch(client_preferences_dialog({saves.sender(), exports.sender()}, effects.effects()));
    }
    // The second item of the main box.
    std::string source() {
        return dynamic_cast<Gtk::Label&>(*test::children(*window->get_child()).at(1))
            .get_text()
            .raw();
    }
    void import(const fs::path& path) {
        click(*test::button_labelled(*window, lang::tr("IMPORT")));
        ASSERT_EQ(effects.file_chooser.pending(), 1u);
        effects.file_chooser.accept(path);
    }
    SendLog<ClientPreferences> saves;
    SendLog<ClientPreferences> exports;
};

TEST_F(ClientPreferencesWindow, OpensWithTheCurrentPreferences) {
    report::CLIENT_PREFERENCES().set({"Client", "Rep", "client.cprefs"});
    open();
    EXPECT_EQ(window->get_title().raw(), lang::tr("CLIENT_SETTINGS"));
    EXPECT_EQ(source(), lang::tr("IMPORTED_FROM") + ": client.cprefs");
    EXPECT_EQ(test::text_of(*views().at(0)), "Client");
    EXPECT_EQ(test::text_of(*views().at(1)), "Rep");
    close_with("CANCEL");
    report::CLIENT_PREFERENCES().set({"Client", "Rep", std::nullopt});
    open();
    EXPECT_EQ(source(), "");
}

// The box names the file as the user can read it; what is stored keeps the name itself.
TEST_F(ClientPreferencesWindow, ARefusedImportIsNamedAsTheUserCanReadIt) {
    lang::set_translations_for_testing({{"FILE_NOT_IMPORTED", "Not imported: {}"},
                                        {"INVALID_FILE_TYPE", "Wrong type"},
                                        {"EXPECTED_EXTENSION", "{} should end in {}"}});
    struct Case {
        std::string file, content;
        std::string box;  // its start
    };
    const std::vector<Case> cases = {
        {"caf\xE9.json", "{}", "Wrong type\ncaf\xEF\xBF\xBD.json should end in .cprefs"},
        {"rtl\xE2\x80\xAEnosj.cprefs", "{", "Not imported: rtl\\u{202e}nosj.cprefs\n"},
        {"two\nlines\t.cprefs", "[", "Not imported: two\\nlines\\t.cprefs\n"},
        {"caf\xE9.cprefs", "", "Not imported: caf\xEF\xBF\xBD.cprefs\n"},
    };
    open();
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::write_file(files.path() / c.file, c.content));
        import(files.path() / c.file);
        ASSERT_FALSE(effects.warning_box.texts().empty()) << c.file;
        const std::string box = effects.warning_box.texts().back();
        EXPECT_TRUE(box.starts_with(c.box)) << box;
    }
    EXPECT_EQ(effects.warning_box.texts().size(), cases.size());
    EXPECT_EQ(source(), "");
}

TEST_F(ClientPreferencesWindow, Imports) {
    auto put = [&](const char* name, const std::string& text) {
        ASSERT_TRUE(platform::write_file(files.path() / name, text));
    };
    put("five.cprefs",
        R"({"client":"1\n2\n3\n4\n5","client_representative":"Rep","imported_from":"x"})");
    put("broken.cprefs", R"({"client":"never")");
    put("twice.cprefs", R"({"client":"a","client":"b","client_representative":"c"})");
    put("other.json", R"({"client":"json","client_representative":"json"})");
    put("plain", R"({"client":"plain","client_representative":"plain rep"})");
    fs::create_directory(files.path() / "folder.cprefs");  // cannot be read as a file
    put("latin1.cprefs",
        "{\"client\":\"Stra\xdf"
        "e\",\"client_representative\":\"x\"}");
    // As an editor on Windows saves it.
    put("marked.cprefs",
        "\xef\xbb\xbf{\r\n  \"client\": \"Marked\",\r\n  \"client_representative\": \"M "
        "rep\"\r\n}\r\n");
    struct Case {
        const char* file;
        std::string client, representative;  // the fields afterwards
        std::string source;                  // empty: unchanged
        std::string box;  // empty: none; a file that does not read: its name and the reason's start
    };
    // The one sentence in its English words, the other texts their keys.
    lang::set_translations_for_testing({{"FILE_NOT_IMPORTED", "The file {} could not be imported."},
                                        {"EXPECTED_EXTENSION", "{} should end in {}"}});
    auto not_imported = [](const char* file) {
        return lang::tr_filled("FILE_NOT_IMPORTED", file) + "\n";
    };
    const std::vector<Case> cases = {
        {"five.cprefs", "1\n2\n3, 4, 5", "Rep", "five.cprefs", ""},
        {"broken.cprefs", "1\n2\n3, 4, 5", "Rep", "", not_imported("broken.cprefs")},
        {"twice.cprefs", "1\n2\n3, 4, 5", "Rep", "", not_imported("twice.cprefs")},
        {"other.json", "1\n2\n3, 4, 5", "Rep", "",
         lang::tr("INVALID_FILE_TYPE") + "\nother.json should end in .cprefs"},
        {"folder.cprefs", "1\n2\n3, 4, 5", "Rep", "",
         not_imported("folder.cprefs") + "Failed to read file: Is a directory"},
        {"latin1.cprefs", "1\n2\n3, 4, 5", "Rep", "",
         not_imported("latin1.cprefs") + "The file is not UTF-8 text"},
        {"marked.cprefs", "Marked", "M rep", "marked.cprefs", ""},
        {"plain", "plain", "plain rep", "plain", ""},
    };
    report::CLIENT_PREFERENCES().set({"before", "before rep", std::nullopt});
    open();
    std::string shown;
    for (const auto& c : cases) {
        const auto boxes = effects.warning_box.texts();
        import(files.path() / c.file);
        if (!c.source.empty()) shown = lang::tr("IMPORTED_FROM") + ": " + c.source;
        EXPECT_EQ(source(), shown) << c.file;
        EXPECT_EQ(test::text_of(*views().at(0)), c.client) << c.file;
        EXPECT_EQ(test::text_of(*views().at(1)), c.representative) << c.file;
        const auto now = effects.warning_box.texts();
        ASSERT_EQ(now.size(), boxes.size() + (c.box.empty() ? 0 : 1)) << c.file;
        if (!c.box.empty()) {
            EXPECT_TRUE(now.back().starts_with(c.box)) << c.file << ": " << now.back();
            EXPECT_GT(now.back().size(), now.back().find('\n') + 1) << c.file << ": a reason";
        }
    }
    // The whole box: the sentence that names the file first, the reader's reason below it.
    EXPECT_EQ(effects.warning_box.texts().at(0),
              "The file broken.cprefs could not be imported.\nEOF while parsing an object at line "
              "1 column 17");
    // Cancelled or without a file: nothing, not even a log line.
    log->clear();
    click(*test::button_labelled(*window, lang::tr("IMPORT")));
    effects.file_chooser.cancel();
    click(*test::button_labelled(*window, lang::tr("IMPORT")));
    effects.file_chooser.answer({platform::ChooserResponse::Accept, std::nullopt});
    EXPECT_TRUE(log->events().empty());
    EXPECT_EQ(source(), shown);
    const auto& request = effects.file_chooser.requests.at(0);
    EXPECT_EQ(request.title, lang::tr("IMPORT"));
    EXPECT_EQ(request.filters,
              (std::vector<platform::FileFilter>{{"Client preferences", {"cprefs"}, {}}}));
    // The kind of the root's ".cprefs" export: both open where the last one was chosen.
    EXPECT_EQ(request.kind, platform::FileKind::ClientPreferences);

    EXPECT_EQ(report::CLIENT_PREFERENCES().get(),
              (ClientPreferences{"before", "before rep", std::nullopt}));
    // Edited after the import: the name stays and OK hands both on.
    test::type_at_end(*views().at(1), "!");
    close_with("OK");
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(saves.sent[0], (ClientPreferences{"plain", "plain rep!", "plain"}));
    EXPECT_TRUE(exports.sent.empty());
}

// A text is taken while what OK stores still reads back at the next start: up to the RON
// file's bound, both fields and the escapes counted. Past it, typed, pasted or imported, the field
// keeps what it has, the cursor stays, and the box says so in the user's language.
TEST_F(ClientPreferencesWindow, TextsAreTakenOnlyWhileTheNextStartReadsThemBack) {
    const std::size_t frame = report::client_preferences_ron({"", "", std::nullopt}).size();
    const std::size_t room = ron::MAX_FILE_TEXT - frame;
    // Two lines, the break written as \n: exactly at the bound.
    const std::string full =
        std::string(room / 2, 'a') + "\n" + std::string(room - room / 2 - 2, 'b');
    ASSERT_EQ(report::client_preferences_ron({full, "", std::nullopt}).size(), ron::MAX_FILE_TEXT);
    ASSERT_TRUE(
        platform::write_file(files.path() / "large.cprefs",
                             report::client_preferences_cprefs(
                                 {std::string(ron::MAX_FILE_TEXT, 'c'), "", std::nullopt})));

    report::CLIENT_PREFERENCES().set({"", "", std::nullopt});
    open();
    auto& client = *views().at(0);
    auto& representative = *views().at(1);
    test::type_at_end(client, full);
    EXPECT_TRUE(test::text_of(client) == full);
    EXPECT_TRUE(effects.warning_box.texts().empty());
    const int end = test::cursor_of(client);
    struct Case {
        const char* what;
        Gtk::TextView* field;
        const char* typed;
    };
    for (const Case& c : {Case{"one more character", &client, "x"},
                          Case{"a line break more, inside", &client, "\n"},
                          Case{"the other field", &representative, "r"}}) {
        SCOPED_TRACE(c.what);
        const std::string before = test::text_of(*c.field);
        const int cursor = c.field == &client ? 10 : 0;
        const auto boxes = effects.warning_box.texts().size();
        test::type_at_cursor(*c.field, c.typed, cursor);
        EXPECT_TRUE(test::text_of(*c.field) == before);
        EXPECT_EQ(test::cursor_of(*c.field), cursor);
        ASSERT_EQ(effects.warning_box.texts().size(), boxes + 1);
        EXPECT_EQ(effects.warning_box.texts().back(), lang::tr("CLIENT_TEXT_TOO_LONG"));
    }
    client.get_buffer()->place_cursor(client.get_buffer()->end());
    EXPECT_EQ(test::cursor_of(client), end);

    import(files.path() / "large.cprefs");
    EXPECT_TRUE(test::text_of(client) == full);
    EXPECT_EQ(source(), "");
    EXPECT_EQ(effects.warning_box.texts().back(), lang::tr("CLIENT_TEXT_TOO_LONG"));

    close_with("OK");
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_TRUE(saves.sent[0] == (ClientPreferences{full, "", std::nullopt}));
    // Stored as the client header stores it, and read as the next start reads it.
    ASSERT_TRUE(report::save_client_preferences(report::client_preferences_path(), saves.sent[0],
                                                platform::disk_files()));
    EXPECT_TRUE(report::load_client_preferences(report::client_preferences_path()) ==
                saves.sent[0]);
}

TEST_F(ClientPreferencesWindow, ExportSendsWhatIsShownAndTheWindowStays) {
    report::CLIENT_PREFERENCES().set({"Client", "Rep", std::nullopt});
    open();
    test::type_at_end(*views().at(0), "\nStreet\nTown\nextra");
    click(*test::button_labelled(*window, lang::tr("EXPORT")));
    click(*test::button_labelled(*window, lang::tr("EXPORT")));
    ASSERT_EQ(exports.sent.size(), 2u);
    EXPECT_EQ(exports.sent[0],
              (ClientPreferences{"Client\nStreet\nTown, extra", "Rep", std::nullopt}));
    EXPECT_FALSE(gone->gone());
    close_with("CANCEL");
    EXPECT_TRUE(saves.sent.empty());
    EXPECT_EQ(report::CLIENT_PREFERENCES().get(),
              (ClientPreferences{"Client", "Rep", std::nullopt}));
    // OK without a change still hands the values on.
    open();
    close_with("OK");
    ASSERT_EQ(saves.sent.size(), 1u);
    EXPECT_EQ(saves.sent[0], (ClientPreferences{"Client", "Rep", std::nullopt}));
}

using ClientPreferencesWindowDeathTest = ClientPreferencesWindow;

TEST_F(ClientPreferencesWindowDeathTest, AFailedExportSendIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            exports.fail = true;
            open();
            click(*test::button_labelled(*window, lang::tr("EXPORT")));
        },
        "Failed to send new preferences to the main!");
}

}  // namespace
}  // namespace tvk310_exporter::dialogs
