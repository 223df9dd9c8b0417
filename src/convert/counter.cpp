/*
 * Keeps a stack of level numbers and a queue of operations left behind by the previous step. Each
 * call to next first runs that queue through process. It then changes the stack at once for
 * headers and queues the effect of the current step on the following one. number reads the stack,
 * so HEADER, STEP, STEP, HEADER gives 1, 1.1, 1.2, 2.
 */
#include "convert/counter.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

constexpr auto& logger = log::of<log::target::CONVERT>;

// Merges the lambdas into one callable so std::visit can pick by alternative; the guide below lets
// Overload{...} deduce the lambda types.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

std::string debug_string(const CounterOp& op) {
    return std::visit(Overload{
                          [](const Next&) { return std::string("Next"); },
                          [](const SetLevel& s) { return fmt::format("SetLevel({})", s.level); },
                          [](const Indent&) { return std::string("Indent"); },
                          [](const Unindent&) { return std::string("Unindent"); },
                      },
                      op);
}

Counter::Counter() : stack_{1} {}

void Counter::increment() {
    // Only a queued Unindent can empty the stack, and nothing queues one; a level is then
    // started so the numbering goes on.
    if (stack_.empty()) {
        stack_.push_back(1);
        return;
    }
    ++stack_.back();
}

// Growing pads the new levels with 1, and shrinking drops the deepest ones. Example: [1,3] with
// level 1 becomes [1] and returns true.
bool Counter::set_level(std::uint8_t level) {
    if (stack_.size() < level) {
        while (stack_.size() < level) stack_.push_back(1);
        return true;
    }
    if (stack_.size() > level) {
        stack_.resize(level);
        return true;
    }
    return false;
}

void Counter::process() {
    // Clearing the moved-from vector leaves ops_ empty in a defined state before any operation
    // runs.
    auto ops = std::move(ops_);
    ops_.clear();
    for (const auto& op : ops) {
        logger()->trace("Processing {}: [{}]", debug_string(op), fmt::join(stack_, ", "));
        std::visit(Overload{
                       [this](const Next&) { increment(); },
                       [this](const SetLevel& s) { set_level(s.level); },
                       [this](const Indent&) { stack_.push_back(1); },
                       [this](const Unindent&) {
                           if (!stack_.empty()) stack_.pop_back();
                       },
                   },
                   op);
        logger()->trace("Processed {}: [{}]", debug_string(op), fmt::join(stack_, ", "));
    }
    logger()->trace("Finished processing commands");
}

void Counter::next(std::string_view kind) {
    process();
    // Trace: after a STEP numbered 2.1.1, the next SUB_HEADER first runs the queued Next, giving
    // [2,1,2]. It then drops to [2,1] and increments to 2.2.
    if (kind == "SUB_HEADER") {
        // A sub-header that follows the steps of another sub-header starts the next sub-section;
        // without this it would repeat the number of the step before it (1.1.2 twice).
        if (stack_.size() > 2) {
            set_level(2);
            increment();
        }
        ops_.push_back(SetLevel{3});
    } else if (kind == "HEADER") {
        // A first header leaves [1] unchanged and stays 1. After level-1 steps, the queued Next
        // has already advanced the number. Only from a deeper level does the increment apply, as
        // when [1,3] becomes 2.
        if (set_level(1)) increment();
        ops_.push_back(SetLevel{2});
    } else {
        ops_.push_back(Next{});
    }
}

std::string Counter::number() const {
    logger()->trace("Getting number");
    return fmt::format("{}", fmt::join(stack_, "."));
}

std::optional<std::string> Counter::number_with_letter(std::uint8_t index) const {
    if (index >= 26) return std::nullopt;
    return number() + "." + static_cast<char>('a' + index);
}

std::string Counter::number_with_letters(std::size_t index) const {
    std::string letters;
    // Bijective base 26: a..z, aa..zz, aaa...
    std::size_t n = index + 1;
    while (n > 0) {
        --n;
        // Trace for index 27: n=28, then 27 gives b and n=1, then 0 gives a and n=0, so the suffix
        // is ab. Inserting at the front keeps the most significant letter first.
        letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    }
    return number() + "." + letters;
}

}  // namespace tvk310_exporter::convert
