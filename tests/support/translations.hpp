#pragma once
// Translations pinned for tests that read translated texts.
#include "lang/lookup.hpp"

namespace tvk310_exporter::test {

// The texts of the tester link's error boxes.
inline void pin_link_box_texts() {
    lang::set_translations_for_testing({{"FAILED_TO_FIND", "Tester not found"},
                                        {"DEVICE_NO_LONGER_PRESENT", "The device is gone"},
                                        {"DEBUGGING_STEPS", "Check the cable"}});
}

}  // namespace tvk310_exporter::test
