#pragma once
#include <string>
#include <utility>

namespace tvk310_exporter::exports::pdf::layout {

// A layout, font or file failure; the message is shown to the user as it stands.
struct Error {
    std::string message;
    explicit Error(std::string text) : message(std::move(text)) {}
};

}  // namespace tvk310_exporter::exports::pdf::layout
