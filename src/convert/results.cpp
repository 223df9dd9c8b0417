/*
 * Turns the tester's results of one measurement into Measure rows, then reshapes that list in
 * place. convert_results filters and renames each result, picks its value text (a placeholder, a
 * rounded duration or the raw text) and records outcome and colour, keeping the untranslated key
 * in raw_name. The later functions sort, drop or extract rows of the same vector and find them by
 * raw_name or is_main, because the display names become translated. overall_colour reads outcome
 * as a raw state, so it has to run before translate_results rewrites it.
 */
#include "convert/results.hpp"

#include <cmath>

#include <fmt/format.h>

#include "convert/environment.hpp"
#include "convert/format.hpp"
#include "convert/order.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

constexpr auto& logger = log::of<log::target::CONVERT>;

// Decides for each result whether it gets a row. For RCD the repeat check scans the rows made so
// far, so when two results share a key only the first one is kept.
bool skipped(std::string_view function, const models::autos::Result& r,
             const std::vector<Measure>& made) {
    if (function == "RCD") {
        if (r.name == "START_STATE" || r.name == "DURATION") return true;
        // Repeats are told by their key, whatever the translations make of the names.
        for (const auto& m : made)
            if (m.raw_name == r.name) return true;
    }
    if (function == "URES" && r.name == "DURATION") return true;
    // These two keys are dropped for every function.
    if (r.name == "TRUSTED" || r.name == "MIN_TIME_REQ") return true;
    // CHAR is shown only when its result is something other than YES.
    if (r.name == "CHAR" && r.result == "YES") return true;
    return false;
}

}  // namespace

// Worked example: "12.7" with a precision of 1 is floored to 12 and printed as "12.0"; a function
// with no DURATION_PRECISION entry gets 0 decimals, giving "12".
std::string duration_text(std::string_view function, const std::string& result) {
    const auto value = read_f32(result);
    if (!value) {
        // Shown as it came rather than losing the whole auto test.
        logger()->error("Failed to parse DURATION into a float... Investigate!");
        return result;
    }
    const float whole = std::floor(*value);
    // A NaN survives floor, so it gets a fixed text instead of the formatter's own spelling.
    if (std::isnan(whole)) return "NaN";
    const unsigned decimals = DURATION_PRECISION.find(function).value_or(0);
    // The nested braces take the precision from the decimals argument.
    return fmt::format("{:.{}f}", whole, decimals);
}

namespace {

// Returns end() when nothing matches; every caller checks for that before it dereferences or
// erases.
template <class Pred>
std::vector<Measure>::iterator find_first(std::vector<Measure>& measures, Pred pred) {
    return std::find_if(measures.begin(), measures.end(), pred);
}

}  // namespace

// NOT_JUDGED, NO_RESULT and any unknown state get an empty view.
std::string_view state_colour(std::string_view state) {
    if (state == "NOT_OK_RES") return NOT_OK_COLOUR;
    if (state == "OK_RES") return OK_COLOUR;
    if (state == "OK_YELLOW_RES") return OK_YELLOW_COLOUR;
    return {};
}

std::vector<Measure> convert_results(std::string_view function, const Results& results) {
    std::vector<Measure> measures;
    measures.reserve(results.size());
    for (const auto& holder : results) {
        const auto& r = holder.result;
        // The rows built so far are passed in so that skipped can detect RCD repeats.
        if (skipped(function, r, measures)) continue;
        std::string name = r.name;
        // Renames change only the display and raw key; the branches below still test r.name, so
        // they see the tester's original key.
        if (function == "URES" && name == "VOLTAGE__V") name = "START_PERC";
        if (function == "UP" && name == "I__A") name = "I1__A";

        Measure m;
        m.unit = r.unit;
        // NO_RESULT is checked first, so a DURATION with no result shows the placeholder and is
        // never parsed.
        if (r.state == "NO_RESULT") {
            // A missing compensation result shows "X" with no unit, unlike the dotted placeholder
            // of other results.
            if (r.name == "COMPENSATION_RES") {
                m.result = std::string("X");
                m.unit.clear();
            } else {
                m.result = std::string(". . . .");
            }
        } else if (r.name == "DURATION") {
            m.result = duration_text(function, r.result);
        } else if (r.name == "COMPENSATION_RES") {
            m.result = r.result;
        } else if (r.result == "NOT_WELL_DEFINED") {
            // A text, not a number: no unit after it. Left as the key for the translation pass,
            // which translates every unitless result once.
            m.result = r.result;
            m.unit.clear();
        } else {
            m.result = r.result;
        }
        m.is_main = r.is_main;
        m.is_overall = r.is_overall;
        m.limit_number = r.limit_number;
        m.name = lang::tr_or_original(name);
        m.raw_name = std::move(name);
        // A row counts as text whenever its unit is empty, which includes the rows whose unit was
        // cleared above.
        m.string = m.unit.empty();
        // NOT_JUDGED leaves outcome empty, so translate_results skips it; every other state,
        // NO_RESULT included, is copied.
        if (r.state != "NOT_JUDGED") m.outcome = r.state;
        m.outcome_colour = state_colour(r.state);
        m.state = r.state;
        measures.push_back(std::move(m));
    }
    return measures;
}

void order_results(std::string_view function, std::vector<Measure>& measures) {
    // A function with no RESULT_ORDER entry keeps the order in which its results arrived; sorting
    // compares raw_name keys.
    if (auto order = RESULT_ORDER.find(function))
        sort_by_order(*order, measures,
                      [](const Measure& m) -> const std::string& { return m.raw_name; });
}

std::string overall_colour(const std::vector<Measure>& measures) {
    for (const auto& m : measures)
        if (m.raw_name == "OVERALL_RES") return std::string(state_colour(m.outcome));
    return {};
}

void apply_start_state(std::vector<Measure>& measures, std::vector<Parameter>& parameters) {
    // For RCD, skipped already dropped START_STATE, so this returns at once.
    auto start = find_first(measures, [](const Measure& m) { return m.raw_name == "START_STATE"; });
    if (start == measures.end()) return;
    // The row is moved out before erase, because erase invalidates the iterator.
    const Measure state = std::move(*start);
    measures.erase(start);
    // A start state with no result is treated like a normal start: the first DURATION row goes.
    if (state.result == "START_NORMAL" || state.state == "NO_RESULT") {
        auto duration =
            find_first(measures, [](const Measure& m) { return m.raw_name == "DURATION"; });
        if (duration != measures.end()) measures.erase(duration);
    } else if (state.result == "START_LONG") {
        // Only the first TIMER parameter is greyed. Any other start value changes nothing beyond
        // removing the row.
        for (auto& p : parameters)
            if (p.raw_name == "TIMER") {
                p.colour = GREY_COLOUR;
                break;
            }
    }
}

void translate_results(std::vector<Measure>& measures) {
    // A text no table knows is the tester's free text or a name translated already: it is
    // shown as it came, not upper-cased as a missing key would be.
    const auto known_or_kept = [](std::string& text) { text = tr_if_known(text); };
    for (auto& m : measures) {
        // The overall row keeps its key as name; it is taken out by key later.
        if (m.raw_name != "OVERALL_RES") known_or_kept(m.name);
        // An empty result gets no unit, and so it is not translated on the next line either.
        if (m.result.empty()) m.unit.clear();
        // Every unitless value text is translated here, including the placeholders and
        // NOT_WELL_DEFINED.
        if (m.unit.empty() && !m.result.empty()) known_or_kept(m.result);
        if (!m.outcome.empty()) known_or_kept(m.outcome);
    }
}

Measure take_main_result(std::vector<Measure>& measures) {
    // Only the first main row is taken; any further is_main rows stay among the measures.
    auto main = find_first(measures, [](const Measure& m) { return m.is_main; });
    if (main == measures.end()) {
        logger()->error("No main result? O_o");
        return Measure::empty_main();
    }
    Measure result = std::move(*main);
    measures.erase(main);
    return result;
}

std::string take_overall_result(std::vector<Measure>& measures) {
    // Found by its key: a translated name would miss it and lose the verdict.
    auto overall =
        find_first(measures, [](const Measure& m) { return m.raw_name == "OVERALL_RES"; });
    // With no overall row the verdict falls back to the translated NOT_SPECIFIED text.
    if (overall == measures.end()) return lang::tr("NOT_SPECIFIED");
    // Returns the row's value text, not its outcome, and moves it out before the erase.
    std::string outcome = std::move(overall->result);
    measures.erase(overall);
    return outcome;
}

}  // namespace tvk310_exporter::convert
