/*
 * Works on the downloaded auto-test packages and the client map. collect_client_autos pairs each
 * auto test with the first machine whose code equals its device code. collect_device_autos keeps
 * the tests that no machine of any client claims, and find_single_memory_auto returns the first
 * unnamed test with code "0". The search filters lower-case both the search and each candidate
 * text before a substring test. client_code_number gives the numbers of the client-map keys, and
 * sanitize_file_name rebuilds a name one UTF-8 sequence at a time.
 */
#include "selection/selection.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>

#include <fmt/format.h>
#include "lang/lookup.hpp"
#include "lang/unicode.hpp"
#include "log/console.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::selection {
namespace {

using models::autos::AutoWrapper;
using models::autos::PackageHolder;

// The single-memory test is recognised only by code exactly "0" with an empty name;
// collect_client_autos and find_single_memory_auto share this test.
bool is_single_memory(const models::autos::Auto& test) {
    return test.code == "0" && test.name.empty();
}

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

}  // namespace

std::int32_t client_code_number(std::string_view code) {
    std::string_view digits = code;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A lone sign or an empty code yields 0, as does any non-digit after the sign.
    if (digits.empty()) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    // Accumulate towards the sign so that the most negative value fits.
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // 2147483648 is the magnitude of INT32_MIN; stopping as soon as it is passed keeps long
        // digit strings from overflowing the 64-bit sum. For example, "-2147483648" passes and
        // becomes INT32_MIN, while "2147483648" passes here but fails the range check below.
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<std::int32_t>(value);
}

std::vector<AutoWrapper> collect_client_autos(const std::vector<PackageHolder>& packages,
                                              const std::vector<models::clients::Device>& machines,
                                              bool include_single) {
    std::vector<AutoWrapper> out;
    for (const auto& package : packages) {
        for (const auto& holder : package.package.package) {
            const auto& test = holder.auto_;
            // The line is printed before the machine match, so every auto test looked at is
            // logged, including those skipped.
            log::print_out("Auto code: {}, auto name: {}, device_code: {}, single_memory: {}",
                           test.code, test.name, test.device_code, include_single);
            const models::clients::Device* machine = nullptr;
            for (const auto& m : machines) {
                if (m.code == test.device_code) {
                    machine = &m;
                    break;
                }
            }
            if (machine == nullptr && !(include_single && is_single_memory(test))) continue;
            AutoWrapper wrapper{test, std::nullopt};
            // A single-memory test whose device code also matches a machine keeps that machine.
            if (machine != nullptr) wrapper.machine = *machine;
            out.push_back(std::move(wrapper));
        }
    }
    return out;
}

std::optional<AutoWrapper> find_single_memory_auto(const std::vector<PackageHolder>& packages) {
    for (const auto& package : packages)
        for (const auto& holder : package.package.package)
            if (is_single_memory(holder.auto_)) return AutoWrapper{holder.auto_, std::nullopt};
    return std::nullopt;
}

std::vector<AutoWrapper> collect_device_autos(const ClientMap& clients,
                                              const std::vector<PackageHolder>& packages) {
    // Machine codes from all keys are gathered, including those of the default key.
    std::unordered_set<std::string> codes;
    for (const auto& [key, machines] : clients)
        for (const auto& machine : machines) codes.insert(machine.code);
    std::vector<AutoWrapper> out;
    for (const auto& package : packages)
        for (const auto& holder : package.package.package)
            if (!codes.contains(holder.auto_.device_code))
                out.push_back(AutoWrapper{holder.auto_, std::nullopt});
    return out;
}

std::vector<AutoWrapper> filter_autos(const std::vector<AutoWrapper>& autos,
                                      std::string_view search) {
    // The search is lowered once; an empty needle is found at position 0 in any text, so it keeps
    // every item.
    std::string needle = lang::to_lower(search);
    std::vector<AutoWrapper> out;
    for (const auto& item : autos) {
        // The machine name and code are only tested when a machine is attached; otherwise only the
        // device code can match.
        bool keep = contains(lang::to_lower(item.auto_.device_code), needle) ||
                    (item.machine && (contains(lang::to_lower(item.machine->name), needle) ||
                                      contains(lang::to_lower(item.machine->code), needle)));
        if (keep) out.push_back(item);
    }
    return out;
}

std::vector<ClientKey> filter_clients(const std::vector<ClientKey>& keys, std::string_view search) {
    std::string needle = lang::to_lower(search);
    std::vector<ClientKey> out;
    for (const auto& key : keys)
        if (contains(lang::to_lower(key.label), needle)) out.push_back(key);
    return out;
}

std::string sanitize_file_name(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto sequence = text::next_utf8(text, i);
        const std::string_view piece = text.substr(i, sequence.length);
        i += sequence.length;
        // Each ill-formed piece becomes one '_', as does each character that is neither a
        // letter, a number nor one of "_-.".
        bool keep = false;
        if (sequence.valid) {
            const char32_t c = text::code_point(piece);
            keep = lang::is_alphanumeric(c) || c == '_' || c == '-' || c == '.';
        }
        // For example, "Report 1/2.txt" becomes "Report_1_2.txt", because the space and the slash
        // are each replaced.
        if (keep)
            out.append(piece);
        else
            out += '_';
    }
    return out;
}

}  // namespace tvk310_exporter::selection
