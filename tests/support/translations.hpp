#pragma once
// Translations pinned for tests that read translated texts.
#include "lang/lookup.hpp"

namespace tvk310_exporter::test {

// The texts of the tester link's error boxes and of their reason lines.
inline void pin_link_box_texts() {
    lang::set_translations_for_testing({{"FAILED_TO_FIND", "Tester not found"},
                                        {"DEVICE_NO_LONGER_PRESENT", "The device is gone"},
                                        {"DEBUGGING_STEPS", "Check the cable"},
                                        {"LINK_REASON_HUNG_UP", "Hung up after {} bytes"},
                                        {"LINK_REASON_SILENT", "Silent after {} bytes"},
                                        {"LINK_REASON_NO_ANSWER", "Nothing in {} s"},
                                        {"LINK_REASON_GAVE_UP", "Given up after {} bytes"},
                                        {"LINK_REASON_UNREADABLE", "Nothing readable"},
                                        {"LINK_REASON_NOT_SENT", "Not sent"}});
}

// The texts of the box that refuses a logo, and of the one that refuses a file's extension.
inline void pin_logo_box_texts() {
    lang::set_translations_for_testing({{"LOGO_NOT_TAKEN", "Not the logo: {}"},
                                        {"LOGO_FILE_TOO_LARGE", "It has {} MiB"},
                                        {"LOGO_TOO_MANY_PIXELS", "{} x {} is {} MP"},
                                        {"INVALID_FILE_TYPE", "Wrong type"},
                                        {"EXPECTED_EXTENSION", "{} should end in {}"}});
}

}  // namespace tvk310_exporter::test
