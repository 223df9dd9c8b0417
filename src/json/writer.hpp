// The pretty JSON writer: each key and each element on a line of its own, two blanks of indent
// per level, ": " between key and value, "[]" and "{}" for empty containers, LF line ends, no
// final line break. Also the compact text of a JSON value tree as hash feeds use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tvk310_exporter::json {

class PrettyWriter {
  public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next value inside an object.
    void key(std::string_view name);

    void string(std::string_view text);
    void boolean(bool value);
    void null();
    void integer(std::int64_t value);
    void unsigned_integer(std::uint64_t value);
    void number(double value);
    // A whole value tree: integers as digits, other numbers by the shared double formatter,
    // object members in the tree's (name) order.
    void value(const nlohmann::json& tree);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

  private:
    struct Level {
        bool object;
        bool empty;
    };
    void before_value();
    void close(char bracket);

    std::string out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
};

// No blanks, no line breaks, members in ascending byte order of their names.
void append_compact(std::string& out, const nlohmann::json& tree);
std::string compact_text(const nlohmann::json& tree);

}  // namespace tvk310_exporter::json
