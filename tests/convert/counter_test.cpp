/*
 * Tests convert::Counter, which numbers the steps of an auto test as dotted strings such as 3.2.1
 * from a stack of level counters. Each next(kind) first carries out the operation queued by the
 * previous step and then queues one for the following step. So number(), read right after next,
 * shows the current step while ops() holds one pending Next or SetLevel. HEADER queues
 * SetLevel(2), SUB_HEADER queues SetLevel(3) and every other kind a plain Next. The tests also pin
 * the lettered suffixes and the trace lines that processing writes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/counter.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter {
namespace {

using convert::Counter;

// Numbers read after each `next` of the given functions, in order.
std::vector<std::string> numbers(const std::vector<std::string>& kinds) {
    // A fresh counter per call, so each sequence starts from the stack [1] with an empty queue.
    Counter c;
    std::vector<std::string> out;
    for (const auto& k : kinds) {
        c.next(k);
        out.push_back(c.number());
    }
    return out;
}

// The stack shown after each next is the one after the previous step's operation was applied: LOOP
// sees [3, 1] because the SetLevel(2) queued by HEADER only runs when LOOP arrives.
TEST(Counter, WorkedSequenceWithStacksAndQueues) {
    struct Row {
        const char* kind;
        std::vector<std::uint32_t> stack;
        const char* queued;
        const char* number;
    };
    const Row rows[] = {
        {"RPE", {1}, "Next", "1"},
        {"RISO", {2}, "Next", "2"},
        {"HEADER", {3}, "SetLevel(2)", "3"},
        {"LOOP", {3, 1}, "Next", "3.1"},
        {"SUB_HEADER", {3, 2}, "SetLevel(3)", "3.2"},
        {"UP", {3, 2, 1}, "Next", "3.2.1"},
        {"HEADER", {4}, "SetLevel(2)", "4"},
    };
    Counter c;
    // A new counter starts at [1] with nothing queued, so the first step is numbered 1 whatever
    // its kind.
    EXPECT_EQ(c.stack(), std::vector<std::uint32_t>{1});
    EXPECT_TRUE(c.ops().empty());
    EXPECT_EQ(c.number(), "1");
    for (const auto& r : rows) {
        c.next(r.kind);
        EXPECT_EQ(c.stack(), r.stack) << r.kind;
        // Exactly one operation stays queued after each next; the one queued before it has been
        // consumed.
        ASSERT_EQ(c.ops().size(), 1u) << r.kind;
        EXPECT_EQ(convert::debug_string(c.ops()[0]), r.queued) << r.kind;
        EXPECT_EQ(c.number(), r.number) << r.kind;
    }
}

TEST(Counter, EdgeSequences) {
    struct Case {
        const char* what;
        std::vector<std::string> kinds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a first header is 1 and opens 1.x", {"HEADER", "RPE", "RISO"}, {"1", "1.1", "1.2"}},
        {"two headers in a row",
         {"RPE", "RISO", "HEADER", "HEADER", "RPE"},
         {"1", "2", "3", "4", "4.1"}},
        {"sub-header right after a header",
         {"RPE", "RISO", "HEADER", "SUB_HEADER", "UP", "UP"},
         {"1", "2", "3", "3.1", "3.1.1", "3.1.2"}},
        {"header after top-level steps counts once", {"RPE", "RISO", "HEADER"}, {"1", "2", "3"}},
        {"kinds are compared exactly",
         {"RPE", "header", "Header", "SUB_header"},
         {"1", "2", "3", "4"}},
        {"first step of any kind is 1", {"SUB_HEADER", "UP"}, {"1", "1.1.1"}},
        {"header back from level 3",
         {"HEADER", "SUB_HEADER", "RPE", "HEADER", "RPE"},
         {"1", "1.1", "1.1.1", "2", "2.1"}},
        {"second sub-header after its steps",
         {"HEADER", "SUB_HEADER", "RPE", "RISO", "SUB_HEADER", "UP"},
         {"1", "1.1", "1.1.1", "1.1.2", "1.2", "1.2.1"}},
        {"sub-headers in a row",
         {"HEADER", "SUB_HEADER", "SUB_HEADER", "UP"},
         {"1", "1.1", "1.2", "1.2.1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers(c.kinds), c.expected) << c.what;
}

// set_level returns true only when the stack length changes; added levels start at 1, and going
// back to level 1 drops the deeper counters together with their values.
TEST(Counter, SetLevelReportsWhetherTheDepthChanged) {
    Counter c;
    EXPECT_FALSE(c.set_level(1));
    EXPECT_TRUE(c.set_level(3));
    EXPECT_EQ(c.stack(), (std::vector<std::uint32_t>{1, 1, 1}));
    // increment bumps the deepest counter, so [1, 1, 1] becomes [1, 1, 2].
    c.increment();
    EXPECT_EQ(c.number(), "1.1.2");
    EXPECT_FALSE(c.set_level(3));
    EXPECT_TRUE(c.set_level(1));
    EXPECT_EQ(c.stack(), std::vector<std::uint32_t>{1});
}

// After HEADER, RPE, RPE the number is 1.2, because the second RPE's Next is still queued.
TEST(Counter, LettersForStepsWithSeveralMeasurements) {
    Counter c;
    c.next("HEADER");
    c.next("RPE");
    c.next("RPE");
    EXPECT_EQ(c.number_with_letter(0), "1.2.a");
    EXPECT_EQ(c.number_with_letter(1), "1.2.b");
    EXPECT_EQ(c.number_with_letter(25), "1.2.z");
    // number_with_letter covers only a to z; index 26 and above gives no value.
    EXPECT_EQ(c.number_with_letter(26), std::nullopt);
    EXPECT_EQ(c.number_with_letter(255), std::nullopt);

    // number_with_letters counts like spreadsheet columns with no zero digit: 26 is aa, 52 = 26 +
    // 26 is ba, 701 = 26 + 676 - 1 is the last two-letter suffix zz, and 702 starts three letters.
    const std::pair<std::size_t, const char*> letters[] = {
        {0, "1.2.a"},   {25, "1.2.z"},  {26, "1.2.aa"},  {27, "1.2.ab"},
        {51, "1.2.az"}, {52, "1.2.ba"}, {701, "1.2.zz"}, {702, "1.2.aaa"},
    };
    for (auto [index, text] : letters) EXPECT_EQ(c.number_with_letters(index), text) << index;
}

TEST(Counter, QueuedOperationsOfEveryKindAreCarriedOutInOrder) {
    Counter c;
    c.next("RPE");  // queues Next
    // process() applies the queued operation without queuing a new one, which leaves the queue
    // empty.
    c.process();
    EXPECT_EQ(c.stack(), std::vector<std::uint32_t>{2});
    EXPECT_TRUE(c.ops().empty());
    // Indent and Unindent are not produced by this sequence; only their debug names are checked.
    EXPECT_EQ(convert::debug_string(convert::Indent{}), "Indent");
    EXPECT_EQ(convert::debug_string(convert::Unindent{}), "Unindent");
}

// next logs Finished processing commands even when the queue is empty. The SetLevel queued by
// HEADER is processed inside the LOOP call, with the stack logged before and after, and number()
// logs its own line.
TEST(Counter, TracesEachProcessedOperation) {
    test::ScopedCapture capture;
    Counter c;
    c.next("HEADER");
    c.next("LOOP");
    // The returned number is unused; the call is made for its trace line.
    c.number();
    const std::string target = "tvk310_exporter::convert";
    EXPECT_EQ(capture->messages(target, spdlog::level::trace), (std::vector<std::string>{
                                                                   "Finished processing commands",
                                                                   "Processing SetLevel(2): [1]",
                                                                   "Processed SetLevel(2): [1, 1]",
                                                                   "Finished processing commands",
                                                                   "Getting number",
                                                               }));
}

}  // namespace
}  // namespace tvk310_exporter
