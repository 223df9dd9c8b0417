#pragma once
// Section numbers of the steps of one auto test: 1, 2, 3.1, 3.2, 3.2.1, 4, ...
// The counter runs one step behind: `next` first applies what the previous step asked for, then
// queues what the current step asks of the following one, so a step that opens a deeper level
// keeps its own number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tvk310_exporter::convert {

struct Next {};
struct SetLevel {
    std::uint8_t level;
};
struct Indent {};
struct Unindent {};

using CounterOp = std::variant<Next, SetLevel, Indent, Unindent>;

// "Next", "SetLevel(2)", "Indent", "Unindent".
std::string debug_string(const CounterOp& op);

class Counter {
  public:
    // Stack [1], nothing queued.
    Counter();
    static Counter create() { return Counter(); }

    // The deepest level goes up by one.
    void increment();
    // Makes the depth equal to `level`; true when levels had to be added or removed.
    bool set_level(std::uint8_t level);
    // Carries out the queued operations.
    void process();
    // Moves on to the next step of the given function.
    void next(std::string_view kind);
    // The levels joined by ".".
    std::string number() const;
    // number() + "." + the letter of `index` (0 is a); nothing for an index of 26 or more.
    std::optional<std::string> number_with_letter(std::uint8_t index) const;
    // Like number_with_letter, but never runs out: after z the letters go on as in spreadsheet
    // columns (26 is aa, 27 ab, ..., 51 az, 52 ba, ..., 701 zz, 702 aaa).
    std::string number_with_letters(std::size_t index) const;

    const std::vector<std::uint32_t>& stack() const { return stack_; }
    const std::vector<CounterOp>& ops() const { return ops_; }

  private:
    std::vector<std::uint32_t> stack_;
    std::vector<CounterOp> ops_;
};

}  // namespace tvk310_exporter::convert
