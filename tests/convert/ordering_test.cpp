/*
 * Checks the per-function key tables and the helpers that order rows by them. The table tests look
 * codes up in RESULT_ORDER, LIMIT_ORDER, PARAMETER_ORDER and DURATION_PRECISION, and pin list
 * lengths, sample positions and table sizes. sort_by_order should put listed names first, in list
 * order, and keep the rest in input order. compare_by_order compares two listed names by index and
 * otherwise by text, logging one error for each fallback. insertion_sort is checked for fixed
 * results on mixed input and for returning a permutation under any comparator, while ScopedCapture
 * collects log events so tests can assert what was logged.
 */
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/order.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::convert {
namespace {

// Copies the names of a list into owned strings so they can be sorted and scanned for equal
// neighbours.
std::vector<std::string> keys_of(OrderList list) { return {list.begin(), list.end()}; }

// One expectation: the list that table holds for code has length names, with key at position
// index.
struct TableCase {
    const OrderTable* table;
    std::string_view code;
    std::size_t length;
    std::size_t index;
    std::string_view key;
};

TEST(OrderTables, LengthsAndEntries) {
    // Positions are zero-based, so the last entry sits at length - 1; for example, RCD's 53
    // results end at index 52. DOCUMENTATION's result list is the single empty name.
    const TableCase cases[] = {
        {&RESULT_ORDER, "UP", 34, 0, "MAIN_POWER_RES"},
        {&RESULT_ORDER, "UP", 34, 7, "THD_U__%"},
        {&RESULT_ORDER, "UP", 34, 33, "DURATION"},
        {&RESULT_ORDER, "ILEAK", 10, 7, "THD_I__%"},
        {&RESULT_ORDER, "HV_ADAPT", 6, 1, "TRIPOUTS"},
        {&RESULT_ORDER, "RISO", 6, 3, "RESISTANCE__MOhm"},
        {&RESULT_ORDER, "DOCUMENTATION", 1, 0, ""},
        {&RESULT_ORDER, "VISUAL_INSP", 4, 1, "MAIN_RES"},
        {&RESULT_ORDER, "LOOP", 15, 13, "MEAS_LIM_RES"},
        {&RESULT_ORDER, "URES", 8, 7, "TRUSTED"},
        {&RESULT_ORDER, "RCD", 53, 0, "MAIN_RES"},
        {&RESULT_ORDER, "RCD", 53, 22, "X_1_2_DC_POS__ms"},
        {&RESULT_ORDER, "RCD", 53, 46, "X_00_DC6mA_POS__ms"},
        {&RESULT_ORDER, "RCD", 53, 52, "U_f__V"},
        {&RESULT_ORDER, "RPE", 7, 4, "R_PE_TOT_Max__Ohm"},
        {&RESULT_ORDER, "UDROP", 9, 1, "T_Udrop_MAIN_RES"},
        {&LIMIT_ORDER, "UP", 15, 0, "f__Hz"},
        {&LIMIT_ORDER, "UP", 15, 13, "PHASE"},
        {&LIMIT_ORDER, "UP", 15, 14, "U_NSC__%"},
        {&LIMIT_ORDER, "ILEAK", 4, 3, "I_load_MAX"},
        {&PARAMETER_ORDER, "FUNC_TEST", 2, 0, "INSTRUCTION_NAME"},
        {&PARAMETER_ORDER, "RPE", 4, 3, "TIMER"},
        {&PARAMETER_ORDER, "HV_ADAPT", 9, 8, "CURRENT_LIMIT"},
        {&PARAMETER_ORDER, "VISUAL_INSP", 2, 1, "INSTRUCTION"},
        {&PARAMETER_ORDER, "LOOP", 12, 7, "U_NOM_PHASE_TO_PHASE_L_N"},
        {&PARAMETER_ORDER, "ILEAK", 2, 1, "FREQUENCY"},
        {&PARAMETER_ORDER, "UDROP", 3, 1, "CURRENT_NOM"},
        {&PARAMETER_ORDER, "URES", 5, 4, "LIMIT_MODE"},
        {&PARAMETER_ORDER, "UP", 12, 6, "MODE_U____WELD"},
        {&PARAMETER_ORDER, "UP", 12, 11, "3Pseq_EVAL"},
        {&PARAMETER_ORDER, "RISO", 6, 3, "T_I_TRIP"},
        {&PARAMETER_ORDER, "DOCUMENTATION", 2, 0, "INSTRUCTION_NAME"},
        {&PARAMETER_ORDER, "RCD", 9, 8, "MULT"},
    };
    for (const auto& c : cases) {
        // Names the code and key so a failing pass of the loop can be told apart.
        SCOPED_TRACE(std::string(c.code) + " " + std::string(c.key));
        auto list = c.table->find(c.code);
        // ASSERT ends the test here, before an absent list would be dereferenced below.
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->size(), c.length);
        EXPECT_EQ((*list)[c.index], c.key);
    }
    // The number of codes in each table, so an added or removed code shows up here.
    EXPECT_EQ(RESULT_ORDER.entries().size(), 11u);
    EXPECT_EQ(LIMIT_ORDER.entries().size(), 11u);
    EXPECT_EQ(PARAMETER_ORDER.entries().size(), 12u);
    // Every code of the result table has a limit entry; only UP and ILEAK list limits.
    for (const auto& e : RESULT_ORDER.entries()) {
        auto limits = LIMIT_ORDER.find(e.code);
        ASSERT_TRUE(limits.has_value()) << e.code;
        EXPECT_EQ(limits->empty(), e.code != "UP" && e.code != "ILEAK") << e.code;
    }
    // FUNC_TEST has parameters but no result list. Lookup matches the code exactly, so lower-case
    // rpe is not found.
    EXPECT_FALSE(RESULT_ORDER.find("FUNC_TEST").has_value());
    EXPECT_FALSE(PARAMETER_ORDER.find("rpe").has_value());
}

// Each list must name every key once; sorting a copy puts equal names side by side, where
// std::adjacent_find sees them.
TEST(OrderTables, NoListHoldsANameTwice) {
    for (const OrderTable* table : {&RESULT_ORDER, &LIMIT_ORDER, &PARAMETER_ORDER})
        for (const auto& e : table->entries()) {
            auto keys = keys_of(e.keys);
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << e.code;
        }
}

// RPE maps to 0 and RCD to 2, which are the digit counts seen after the point in duration_text's
// output: 3.2 gives 3 under RPE and 40.9 gives 40.00 under RCD. LOOP has no entry.
TEST(OrderTables, DurationPrecision) {
    EXPECT_EQ(DURATION_PRECISION.find("RPE"), 0u);
    EXPECT_EQ(DURATION_PRECISION.find("RCD"), 2u);
    EXPECT_FALSE(DURATION_PRECISION.find("LOOP").has_value());
    EXPECT_EQ(DURATION_PRECISION.entries().size(), 2u);
}

// Sorts a copy of rows with sort_by_order, passing an identity projection so each string serves as
// its own key.
std::vector<std::string> sorted_by(OrderList order, std::vector<std::string> rows) {
    sort_by_order(order, rows, [](const std::string& s) -> const std::string& { return s; });
    return rows;
}

TEST(SortByOrder, Cases) {
    const OrderList rpe = *PARAMETER_ORDER.find("RPE");
    struct Case {
        std::vector<std::string> in, out;
    };
    // RPE's parameter list has CONN before TIMER; MEAS, POL, X, Y and lower-case timer and conn
    // are unlisted. Listed names go first in list order with repeats side by side, and unlisted
    // ones follow in the order they came, so X, Y, X stays X, Y, X. With no listed name the input
    // is unchanged.
    const Case cases[] = {
        {{"TIMER", "MEAS", "CONN", "POL"}, {"CONN", "TIMER", "MEAS", "POL"}},
        {{}, {}},
        {{"POL"}, {"POL"}},
        {{"Z", "A", "M"}, {"Z", "A", "M"}},
        {{"timer", "TIMER", "conn"}, {"TIMER", "timer", "conn"}},  // case matters
        {{"X", "TIMER", "Y", "CONN", "X", "CONN"}, {"CONN", "CONN", "TIMER", "X", "Y", "X"}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted_by(rpe, c.in), c.out);
}

// The only listed name is the empty one, with rank 0, so OVERALL_RES gets UNLISTED_RANK. Sorting
// moves the empty name to the front and leaves B before A.
TEST(SortByOrder, EmptyNameRanksFirstInDocumentation) {
    const OrderList doc = *RESULT_ORDER.find("DOCUMENTATION");
    EXPECT_EQ(order_rank(doc, ""), 0u);
    EXPECT_EQ(order_rank(doc, "OVERALL_RES"), UNLISTED_RANK);
    EXPECT_EQ(sorted_by(doc, {"B", "", "A"}), (std::vector<std::string>{"", "B", "A"}));
}

// Builds 43 rows: forty unlisted extras and three listed RCD keys put in at scattered places. The
// listed three must come first in list order and the extras must keep their order, with nothing
// logged.
TEST(SortByOrder, StableForLongListsAndLogsNothing) {
    const OrderList rcd = *RESULT_ORDER.find("RCD");
    test::ScopedCapture capture;
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) rows.push_back("extra" + std::to_string(i));
    rows.insert(rows.begin() + 10, "MAIN_RES");
    rows.push_back("START_STATE");
    rows.insert(rows.begin() + 20, "OVERALL_RES");
    auto sorted = sorted_by(rcd, rows);
    ASSERT_EQ(sorted.size(), rows.size());
    EXPECT_EQ(sorted[0], "MAIN_RES");
    EXPECT_EQ(sorted[1], "OVERALL_RES");
    EXPECT_EQ(sorted[2], "START_STATE");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(sorted[3 + i], "extra" + std::to_string(i));
    EXPECT_TRUE(capture->events().empty());
}

// A three-name list, MAINS_SYSTEM, CONNECTION, FREQUENCY, built over a static array that lasts for
// the whole program, like the list itself.
const OrderList environment_like = [] {
    static constexpr std::string_view keys[] = {"MAINS_SYSTEM", "CONNECTION", "FREQUENCY"};
    return OrderList(keys);
}();

// Two listed names compare by position: CONNECTION (1) comes before FREQUENCY (2), and FREQUENCY
// after MAINS_SYSTEM (0). None of these calls logs.
TEST(CompareByOrder, ListedByIndexUnlistedByTextWithOneEventEach) {
    test::ScopedCapture capture;
    EXPECT_EQ(compare_by_order(environment_like, "CONNECTION", "FREQUENCY"),
              std::strong_ordering::less);
    EXPECT_EQ(compare_by_order(environment_like, "FREQUENCY", "MAINS_SYSTEM"),
              std::strong_ordering::greater);
    EXPECT_EQ(compare_by_order(environment_like, "CONNECTION", "CONNECTION"),
              std::strong_ordering::equal);
    EXPECT_TRUE(capture->events().empty());
    // Neither name is listed, so the texts decide: TEMPERATURE is greater than HUMIDITY because T
    // > H.
    EXPECT_EQ(compare_by_order(environment_like, "TEMPERATURE", "HUMIDITY"),
              std::strong_ordering::greater);
    // A listed name against an unlisted one falls back to the text as well.
    EXPECT_EQ(compare_by_order(environment_like, "MAINS_SYSTEM", "HUMIDITY"),
              std::strong_ordering::greater);
    // Only the two fallback calls logged, each naming both arguments in the order given.
    EXPECT_EQ(capture->messages("tvk310_exporter::convert", spdlog::level::err),
              (std::vector<std::string>{"Unable to sort TEMPERATURE and HUMIDITY",
                                        "Unable to sort MAINS_SYSTEM and HUMIDITY"}));
}

std::vector<std::string> environment_sorted(std::vector<std::string> names) {
    insertion_sort(names, [](const std::string& a, const std::string& b) {
        return compare_by_order(environment_like, a, b);
    });
    return names;
}

TEST(InsertionSort, MixedListedAndUnlistedNamesGetAFixedOrder) {
    // Each item moves left while it compares less than its left neighbour; hand-traced:
    // [FREQUENCY, ALPHA, CONNECTION, MAINS_SYSTEM] -> ALPHA < FREQUENCY (text) moves it first;
    // CONNECTION < FREQUENCY (index), then CONNECTION > ALPHA (text) stops; MAINS_SYSTEM <
    // FREQUENCY, < CONNECTION (index), > ALPHA (text) stops.
    EXPECT_EQ(environment_sorted({"FREQUENCY", "ALPHA", "CONNECTION", "MAINS_SYSTEM"}),
              (std::vector<std::string>{"ALPHA", "MAINS_SYSTEM", "CONNECTION", "FREQUENCY"}));
    // The cycle MAINS_SYSTEM < CONNECTION (index), CONNECTION < ZULU < ... (text) gives no
    // consistent order; the result is still a fixed permutation.
    EXPECT_EQ(environment_sorted({"ZULU", "CONNECTION", "MAINS_SYSTEM"}),
              (std::vector<std::string>{"MAINS_SYSTEM", "CONNECTION", "ZULU"}));
    // The same names in another input order give the same result here.
    EXPECT_EQ(environment_sorted({"CONNECTION", "ZULU", "MAINS_SYSTEM"}),
              (std::vector<std::string>{"MAINS_SYSTEM", "CONNECTION", "ZULU"}));
    // Traced: FREQUENCY stays after BRAVO (text); ALPHA moves past FREQUENCY and BRAVO (text);
    // MAINS_SYSTEM moves past FREQUENCY (index 0 < 2) and stops at BRAVO (M > B).
    EXPECT_EQ(environment_sorted({"BRAVO", "FREQUENCY", "ALPHA", "MAINS_SYSTEM"}),
              (std::vector<std::string>{"ALPHA", "BRAVO", "MAINS_SYSTEM", "FREQUENCY"}));
    // Equal items never swap, so the sort is stable.
    EXPECT_EQ(environment_sorted({"FREQUENCY", "MAINS_SYSTEM", "FREQUENCY"}),
              (std::vector<std::string>{"MAINS_SYSTEM", "FREQUENCY", "FREQUENCY"}));
}

TEST(InsertionSort, AlwaysAPermutationEvenWithAnArbitraryComparator) {
    // A comparator that answers at random is the worst case of an inconsistent one: the sort must
    // neither lose, duplicate nor run past its items (the sanitizer build watches the last).
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 0 to 59, so empty and one-item vectors are covered; the fixed seed makes
        // each run repeat the same answers.
        std::vector<int> items(static_cast<std::size_t>(random() % 60));
        for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
        auto sorted = items;
        insertion_sort(sorted, [&](int, int) {
            switch (random() % 3) {
                case 0:
                    return std::strong_ordering::less;
                case 1:
                    return std::strong_ordering::equal;
                default:
                    return std::strong_ordering::greater;
            }
        });
        // Sorting the result back gives 0..n-1 only if the sort lost and duplicated nothing.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, items);
    }
}

TEST(InsertionSort, LargeMixedEnvironmentListStaysComplete) {
    std::vector<std::string> names;
    const char* pool[] = {"MAINS_SYSTEM", "TEMPERATURE", "CONNECTION", "HUMIDITY",
                          "FREQUENCY",    "AAA",         "zzz"};
    for (int i = 0; i < 300; ++i) names.push_back(pool[(i * 7 + 3) % 7]);
    auto sorted = environment_sorted(names);
    // Both sides are sorted, so the check compares contents and ignores the order insertion_sort
    // produced.
    std::sort(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names);
}

}  // namespace
}  // namespace tvk310_exporter::convert
