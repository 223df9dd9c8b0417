/*
 * Tests the state records and globals. QzSerialInfo equality compares both texts, and its debug
 * text quotes and escapes them. The SELECTED_SERIAL and SELECTED_CLIENT statics start empty, keep
 * what is stored and are one object each. Updates made through lock() from several threads are not
 * lost. The statics live for the whole process, so the tests store empty values again at the end.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data_home.hpp"
#include "state/state.hpp"

namespace tvk310_exporter {
namespace {

using state::QzSerialInfo;

TEST(QzSerialInfo, EqualOnlyWhenBothTextsAreEqual) {
    QzSerialInfo a{"TVK - 123", "COM3"};
    EXPECT_EQ(a, (QzSerialInfo{"TVK - 123", "COM3"}));
    EXPECT_NE(a, (QzSerialInfo{"TVK - 123", "COM4"}));
    EXPECT_NE(a, (QzSerialInfo{"TVK - 124", "COM3"}));
}

TEST(QzSerialInfo, DebugTextNamesTheRecordAndQuotesItsFields) {
    // Quotes inside a field are escaped with a backslash within the quoted value.
    EXPECT_EQ(state::debug_string({"M \"x\" - S", "COM3"}),
              R"(QzSerialInfo { name: "M \"x\" - S", path: "COM3" })");
}

TEST(SelectedStatics, StartEmptyAndKeepWhatIsStored) {
    EXPECT_FALSE(state::SELECTED_SERIAL().get().has_value());
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "");

    state::SELECTED_SERIAL().set(QzSerialInfo{"A - 1", "COM7"});
    {
        auto serial = state::SELECTED_SERIAL().lock();
        ASSERT_TRUE(serial->has_value());
        EXPECT_EQ((*serial)->path, "COM7");
    }
    state::SELECTED_CLIENT().set("12 - Smith");
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "12 - Smith");
    EXPECT_EQ(&state::SELECTED_CLIENT(), &state::SELECTED_CLIENT());
    state::SELECTED_SERIAL().set(std::nullopt);
    state::SELECTED_CLIENT().set("");
}

TEST(SelectedStatics, ChangesFromManyThreadsAreNotLost) {
    state::SELECTED_CLIENT().set("");
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                // lock() returns a guard that holds the lock for the whole statement. The total of
                // 4 × 1000 = 4000 characters holds only if no append is lost.
                for (int i = 0; i < 1000; ++i) *state::SELECTED_CLIENT().lock() += "x";
            });
    }
    EXPECT_EQ(state::SELECTED_CLIENT().get().size(), 4000u);
    state::SELECTED_CLIENT().set("");
}

}  // namespace
}  // namespace tvk310_exporter
