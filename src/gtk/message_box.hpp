#pragma once
// The native message box of this platform: a modal GTK message dialog on the main loop.
#include <string>

#include "platform/message_box.hpp"

namespace tvk310_exporter::gtk {

// Shows the box and returns when the user has closed it. On the main thread it runs a nested
// main loop (the application's windows wait); on any other thread the dialog is made on the main
// loop and the calling thread waits for it.
void show_gtk_message_box(platform::BoxKind kind, const std::string& title,
                          const std::string& text);

// Installs the GTK box for the platform layer's message boxes, with the calling thread as the
// main thread. Dropping it restores the previous handler and releases threads still waiting
// (after the main loop has ended no box can be answered).
class GtkMessageBoxes {
  public:
    GtkMessageBoxes();
    ~GtkMessageBoxes();
    GtkMessageBoxes(const GtkMessageBoxes&) = delete;
    GtkMessageBoxes& operator=(const GtkMessageBoxes&) = delete;

  private:
    platform::BoxHandler previous_;
};

}  // namespace tvk310_exporter::gtk
