/* A window with only a header bar and a title, GTK 4 and libadwaita as the program uses them:
 * what start-up costs before any of the program's own work. Prints the wall-clock time of its
 * first painted frame (microseconds since 1970) and ends. Built for Windows against the same
 * stack as the program by bench/app/wine_figures.sh. */
#include <adwaita.h>
#include <stdio.h>

static void painted(GdkFrameClock* clock, gpointer app) {
    (void)clock;
    printf("%lld\n", (long long)g_get_real_time());
    fflush(stdout);
    g_application_quit(G_APPLICATION(app));
}

static void realized(GtkWidget* window, gpointer app) {
    g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(painted), app);
}

static void activate(GApplication* app, gpointer data) {
    (void)data;
    GtkWidget* window = adw_application_window_new(GTK_APPLICATION(app));
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(box), adw_header_bar_new());
    adw_application_window_set_content(ADW_APPLICATION_WINDOW(window), box);
    gtk_window_set_title(GTK_WINDOW(window), "Bare window");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
    g_signal_connect(window, "realize", G_CALLBACK(realized), app);
    gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
    AdwApplication* app = adw_application_new(NULL, G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
    const int status = g_application_run(G_APPLICATION(app), argc, argv);
    g_object_unref(app);
    return status;
}
