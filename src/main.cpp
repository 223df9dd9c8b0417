// Process entry: the program takes no command-line options.
#include "app/run_app.hpp"

int main() { return tvk310_exporter::app::run_app(); }
