/*
 * Tests the widget log inside this process: its variable is set and log_widgets_if_asked is called
 * once for the whole binary, and standard output is redirected to a file that is re-read while the
 * GTK main loop runs. A line reads "widget <name> <x> <y> <width> <height> <title>" or "widget
 * <name> hidden", and last_line parses the newest one for a name. Each case builds a small window
 * of named widgets, waits for the expected line, and compares its rectangle with GTK's own
 * geometry: surface coordinates, clipping by a scrolled window, list rows numbered from the first
 * one shown, and a popover's contents.
 */
#include "app/widget_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <gtk/gtk.h>

#include "app/gui_fixture.hpp"
#include "support/files.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::app {
namespace {

// The standard output sent to a file for the test's time, so that what the log printed can be
// read while the main loop runs.
class StdoutToFile {
  public:
    // Flushes first so anything buffered earlier goes to the real output, keeps a duplicate of
    // descriptor 1 to restore later, then points 1 at the file; the extra descriptor is closed
    // since 1 now holds the file.
    explicit StdoutToFile(std::filesystem::path path) : path_(std::move(path)) {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int fd = open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    // Flushes what is still buffered into the file, then puts the saved descriptor back on 1 and
    // closes the copy.
    ~StdoutToFile() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // Flushing before reading makes lines still in the stdio buffer visible in the file.
    std::string text() const {
        std::fflush(stdout);
        return test::read_file(path_);
    }

  private:
    std::filesystem::path path_;
    // -1 until the constructor has saved the original standard output.
    int saved_ = -1;
};

// For a hidden line only `hidden` is set; the rectangle stays zero and the title empty.
struct Line {
    bool hidden = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
};

// The last line printed for `name`, as a script reads it.
std::optional<Line> last_line(const std::string& text, const std::string& name) {
    // Overwritten on each match, so the newest line for the name is returned; empty when none was
    // printed.
    std::optional<Line> last;
    std::istringstream lines(text);
    // The trailing space keeps "items" from matching "items/1" lines.
    const std::string prefix = "widget " + name + " ";
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(prefix)) continue;
        std::istringstream rest(line.substr(prefix.size()));
        Line parsed;
        std::string first;
        rest >> first;
        // The first word is either "hidden" or the x coordinate.
        if (first == "hidden") {
            parsed.hidden = true;
        } else {
            parsed.x = std::stoi(first);
            rest >> parsed.y >> parsed.width >> parsed.height;
            // Skips the one separator before the title, which is read to the end of the line and
            // may contain spaces.
            rest.ignore(1);
            std::getline(rest, parsed.title);
        }
        last = parsed;
    }
    return last;
}

class WidgetLog : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // Watching the windows is for the whole process, as in the program.
        static const bool installed = [] {
            setenv(WIDGET_LOG_VARIABLE, "1", 1);
            log_widgets_if_asked();
            return true;
        }();
        (void)installed;
        // Named by process id and truncated on opening, so each case starts with an empty file.
        out_.emplace(std::filesystem::temp_directory_path() /
                     ("widget_log_" + std::to_string(getpid()) + ".txt"));
        window_ = GTK_WINDOW(gtk_window_new());
        // Every line for a widget in this window ends with this title.
        gtk_window_set_title(window_, "Probe");
        gtk_window_set_default_size(window_, 400, 400);
    }
    void TearDown() override {
        if (window_ != nullptr) gtk_window_destroy(window_);
        // What the test printed went to the file with the log's lines: the failures come back.
        const std::string text = out_ ? out_->text() : "";
        out_.reset();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("widget ")) std::fprintf(stderr, "%s\n", line.c_str());
        GuiTest::TearDown();
    }

    // Until the last line for `name` says it is shown (or, with `hidden`, that it is gone).
    Line wait_for(const std::string& name, bool hidden = false) {
        std::optional<Line> line;
        const bool seen = test::iterate_until([&] {
            // Re-reads the whole file on each pass, so only the newest line for the name counts.
            line = last_line(out_->text(), name);
            return line && line->hidden == hidden;
        });
        EXPECT_TRUE(seen) << name << (hidden ? " never hidden" : " never shown") << "; printed:\n"
                          << out_->text();
        // When the line never came the failure is already recorded; an all-zero Line is returned
        // so the case can go on.
        return line.value_or(Line{});
    }
    // Paints the window until nothing is left to draw, so that a line not printed by then is not
    // coming.
    void settle() {
        // At most five passes of 100 ms each; the first always runs and is followed by at least
        // one more, and it stops at the first later pass that adds no output.
        for (int i = 0; i < 5; ++i) {
            gtk_widget_queue_draw(GTK_WIDGET(window_));
            const auto before = out_->text().size();
            // The condition is always false, so each pass runs the loop for the whole 100 ms.
            test::iterate_until([] { return false; }, std::chrono::milliseconds(100));
            if (out_->text().size() == before && i > 0) return;
        }
    }
    std::string printed() const { return out_->text(); }

    GtkWindow* window_ = nullptr;

  private:
    std::optional<StdoutToFile> out_;
};

// Returns the widget so naming fits inside an append call.
GtkWidget* named(GtkWidget* widget, const char* name) {
    gtk_widget_set_name(widget, name);
    return widget;
}

TEST_F(WidgetLog, ANamedWidgetIsWhereItIsDrawnAndHiddenOnceItsWindowIs) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* spacer = gtk_label_new("above");
    // A 120-pixel label above, so the button must be reported at least that far down.
    gtk_widget_set_size_request(spacer, -1, 120);
    gtk_box_append(GTK_BOX(box), spacer);
    GtkWidget* button = named(gtk_button_new_with_label("Press"), "press");
    gtk_widget_set_halign(button, GTK_ALIGN_END);
    gtk_box_append(GTK_BOX(box), button);
    // Has no name, so it must never appear in the log.
    gtk_box_append(GTK_BOX(box), gtk_button_new_with_label("No name, not listed"));
    gtk_window_set_child(window_, box);
    gtk_window_present(window_);

    const Line line = wait_for("press");
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(button, GTK_WIDGET(window_), &bounds));
    double dx = 0, dy = 0;
    // The offset from the window widget to its surface, which the log's coordinates include.
    gtk_native_get_surface_transform(GTK_NATIVE(window_), &dx, &dy);
    EXPECT_EQ(line.x, static_cast<int>(bounds.origin.x + dx));
    EXPECT_EQ(line.y, static_cast<int>(bounds.origin.y + dy));
    // The whole button, its frame included, as a click sees it.
    EXPECT_EQ(line.width, static_cast<int>(bounds.size.width));
    EXPECT_EQ(line.height, static_cast<int>(bounds.size.height));
    EXPECT_GT(line.width, gtk_widget_get_width(button));
    EXPECT_EQ(line.title, "Probe");
    EXPECT_GE(line.y, 120);
    EXPECT_EQ(printed().find("No name"), std::string::npos);

    // Hiding the window must turn the button's line to hidden.
    gtk_widget_set_visible(GTK_WIDGET(window_), false);
    wait_for("press", true);
}

TEST_F(WidgetLog, WhatAScrolledWindowHidesIsListedOnlyOnceScrolledIntoView) {
    GtkWidget* scroller = gtk_scrolled_window_new();
    // No horizontal scrolling; vertically the content scrolls but the scroller shows no scrollbar
    // of its own.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_EXTERNAL);
    // A 100-pixel-high view over content about 400 pixels taller.
    gtk_widget_set_size_request(scroller, 300, 100);
    gtk_widget_set_valign(scroller, GTK_ALIGN_START);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(box), named(gtk_button_new_with_label("Top"), "top"));
    GtkWidget* gap = gtk_label_new("gap");
    gtk_widget_set_size_request(gap, -1, 400);
    gtk_box_append(GTK_BOX(box), gap);
    gtk_box_append(GTK_BOX(box), named(gtk_button_new_with_label("Bottom"), "bottom"));
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), box);
    gtk_window_set_child(window_, scroller);
    gtk_window_present(window_);

    const Line top = wait_for("top");
    // After settling, a missing line for "bottom" means none will come while it is out of view.
    settle();
    EXPECT_FALSE(last_line(printed(), "bottom")) << printed();

    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    // GTK clamps the value to upper minus the page size, so this scrolls to the very end.
    gtk_adjustment_set_value(adjustment, gtk_adjustment_get_upper(adjustment));
    const Line bottom = wait_for("bottom");
    // Inside the scroller's hundred rows of pixels, where the top button was.
    EXPECT_GE(bottom.y, top.y);
    // The bottom button now lies within the 100 pixels that began at the top button's y.
    EXPECT_LE(bottom.y + bottom.height, top.y + 100);
    // Scrolled out of view, the top button is reported hidden.
    wait_for("top", true);
}

TEST_F(WidgetLog, TheEntriesOfANamedListAreNumberedFromTheFirstShown) {
    const char* const texts[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",    "8",
                                 "9",  "10", "11", "12", "13", "14", "15", "16",   "17",
                                 "18", "19", "20", "21", "22", "23", "24", nullptr};
    // 25 strings for rows of 40 pixels, far more than the 200-pixel view shows.
    GtkStringList* strings = gtk_string_list_new(texts);
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    g_signal_connect(factory, "setup", G_CALLBACK(+[](GtkListItemFactory*, GtkListItem* item) {
                         GtkWidget* label = gtk_label_new("");
                         gtk_widget_set_size_request(label, -1, 40);
                         gtk_list_item_set_child(item, label);
                     }),
                     nullptr);
    g_signal_connect(factory, "bind", G_CALLBACK(+[](GtkListItemFactory*, GtkListItem* item) {
                         auto* row = GTK_STRING_OBJECT(gtk_list_item_get_item(item));
                         gtk_label_set_text(GTK_LABEL(gtk_list_item_get_child(item)),
                                            gtk_string_object_get_string(row));
                     }),
                     nullptr);
    // The list is named "items"; its rows appear as "items/1", "items/2" and so on.
    GtkWidget* list =
        named(gtk_list_view_new(GTK_SELECTION_MODEL(gtk_no_selection_new(G_LIST_MODEL(strings))),
                                factory),
              "items");
    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_widget_set_size_request(scroller, 300, 200);
    gtk_widget_set_valign(scroller, GTK_ALIGN_START);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), list);
    gtk_window_set_child(window_, scroller);
    gtk_window_present(window_);

    const Line view = wait_for("items");
    settle();
    const std::string text = printed();
    // Rows of about 40 pixels in 200: five, maybe six cut, and none of those made below them.
    int shown = 0;
    int last_y = -1;
    // Counting stops at the first number with no line, so only consecutive visible rows are
    // checked.
    for (int n = 1; n <= 25; ++n) {
        auto entry = last_line(text, "items/" + std::to_string(n));
        if (!entry) break;
        ASSERT_FALSE(entry->hidden) << n;
        EXPECT_GT(entry->y, last_y) << "items/" << n << " above the one before";
        EXPECT_GE(entry->y, view.y);
        EXPECT_LE(entry->y + entry->height, view.y + view.height) << "items/" << n;
        last_y = entry->y;
        ++shown;
    }
    EXPECT_GE(shown, 5) << text;
    EXPECT_LE(shown, 6) << text;

    // Scrolled by two and a half rows, the first entry is the one now at the top, cut.
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    // 100 pixels is two and a half 40-pixel rows, so the third row ends up cut at the top.
    gtk_adjustment_set_value(adjustment, gtk_adjustment_get_value(adjustment) + 100);
    test::iterate_until([&] {
        auto first = last_line(printed(), "items/1");
        // The cut row becomes items/1: its y equals the view's and its height is under 40.
        return first && !first->hidden && first->y == view.y;
    });
    const auto first = last_line(printed(), "items/1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, view.y) << printed();
    EXPECT_LT(first->height, 40) << printed();
}

TEST_F(WidgetLog, AWidgetInAPopoverIsPlacedInItsWindowBelowItsButton) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* spacer = gtk_label_new("above");
    // 200 pixels above, so the menu button and its popover are well below the window's top.
    gtk_widget_set_size_request(spacer, -1, 200);
    gtk_box_append(GTK_BOX(box), spacer);
    GtkWidget* menu = named(gtk_menu_button_new(), "menu");
    gtk_widget_set_halign(menu, GTK_ALIGN_CENTER);
    GtkWidget* popover = gtk_popover_new();
    gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
    gtk_popover_set_child(GTK_POPOVER(popover),
                          named(gtk_button_new_with_label("Inside"), "inside"));
    gtk_menu_button_set_popover(GTK_MENU_BUTTON(menu), popover);
    gtk_box_append(GTK_BOX(box), menu);
    gtk_window_set_child(window_, box);
    gtk_window_present(window_);

    const Line button = wait_for("menu");
    gtk_menu_button_popup(GTK_MENU_BUTTON(menu));
    const Line inside = wait_for("inside");
    // The popover's button starts below the menu button and within 40 pixels of its bottom edge.
    EXPECT_GE(inside.y, button.y + button.height) << printed();
    EXPECT_LT(inside.y, button.y + button.height + 40) << printed();
    // Centred below the button, as the popover is.
    EXPECT_NEAR(inside.x + inside.width / 2, button.x + button.width / 2, 2) << printed();
    // The popover's widget reports the title of the window it belongs to.
    EXPECT_EQ(inside.title, "Probe");

    gtk_menu_button_popdown(GTK_MENU_BUTTON(menu));
    // Once the popover closes its button's line must turn to hidden.
    wait_for("inside", true);
}

}  // namespace
}  // namespace tvk310_exporter::app
