#pragma once
// The self-owning windows: the report settings window before a PDF export and the client
// header's two preference windows, with the rows and the chosen-file helper they share
// (form_widgets.hpp, chosen_file.hpp). Each follows one idiom, so its header states only what
// is its own:
// - one function builds the window imperatively (no template), presents it and returns at once;
//   main thread only;
// - the window owns its state (a private copy of what it edits) and itself: once hidden, by its
//   buttons or the title bar, it deletes itself on the next idle (release_when_hidden); the
//   reference returned is only for looking at it meanwhile;
// - it answers through the sender it is built with (the root's ExportPdf, the header's
//   preference messages); a send cannot fail while the receiver exists, so a failed one is fatal;
// - the chooser and the boxes it needs go through the `component::Effects` it is given, which
//   must outlive it.
#include "dialogs/client_preferences_dialog.hpp"
#include "dialogs/report_preferences_dialog.hpp"
#include "dialogs/report_settings_dialog.hpp"
