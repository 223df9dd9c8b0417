/*
 * Gives the auto-test records their hash feeds, equality, a position hash, and JSON reading,
 * writing and debug text. Each hash feed pushes a record's texts into a hash::Hasher in a fixed
 * order. The equality operators compare the hashes that hash::calculate_hash builds from those
 * feeds, so a field left out of a feed never affects equality. Reading, writing and debug text are
 * handed to the shared record helpers for each record type.
 */
#include "models/autos.hpp"

#include "hash/calculate_hash.hpp"
#include "hash/feed.hpp"
#include "json/writer.hpp"
#include "models/fields/autos.hpp"

namespace tvk310_exporter::models::autos {

namespace {

// A JSON value is fed as its compact text, so two values hash alike exactly when their compact
// renderings match.
void feed_value_text(hash::Hasher& hasher, const JsonValue& value) {
    std::string text;
    json::append_compact(text, value);
    hash::feed_text(hasher, text);
}

// Setting and EnvironmentItem are distinct records with the same three fields and feed.
template <class Item>
void feed_named_value(hash::Hasher& hasher, const Item& item) {
    // The feed order is name, type, then value; changing it changes the hash of every such record,
    // and with it their equality results.
    hash::feed_text(hasher, item.name);
    hash::feed_text(hasher, item.type);
    feed_value_text(hasher, item.value);
}

}  // namespace

void EnvironmentItem::hash_feed(hash::Hasher& hasher) const { feed_named_value(hasher, *this); }
void Setting::hash_feed(hash::Hasher& hasher) const { feed_named_value(hasher, *this); }

// A parameter feeds only its name and value, so two parameters alike in these compare equal
// whatever else they hold.
void Parameter::hash_feed(hash::Hasher& hasher) const {
    hash::feed_text(hasher, name);
    feed_value_text(hasher, value);
}

// Equality goes through the hashes rather than field by field: records whose feeds give the same
// hash compare equal.
bool operator==(const Parameter& a, const Parameter& b) {
    return hash::calculate_hash(a) == hash::calculate_hash(b);
}
bool operator==(const EnvironmentItem& a, const EnvironmentItem& b) {
    return hash::calculate_hash(a) == hash::calculate_hash(b);
}
bool operator==(const Setting& a, const Setting& b) {
    return hash::calculate_hash(a) == hash::calculate_hash(b);
}

// Uses its own SipHasher13 over only the four location texts, in this order, so two steps at the
// same main panel, sub panel, control panel and test point get the same value whatever their other
// fields hold.
std::uint64_t Step::position_hash() const {
    hash::SipHasher13 hasher;
    hash::feed_text(hasher, main_panel);
    hash::feed_text(hasher, sub_panel);
    hash::feed_text(hasher, control_panel);
    hash::feed_text(hasher, test_point);
    return hasher.finish();
}

// A parse failure comes back as the json::ReadError inside the expected, so callers must check it
// before use.
std::expected<PackageHolder, json::ReadError> read_package(std::string_view text) {
    return record::read_text<PackageHolder>(text);
}

std::expected<AutoWrapper, json::ReadError> read_auto_wrapper(std::string_view text) {
    return record::read_text<AutoWrapper>(text);
}

std::expected<std::vector<AutoWrapper>, json::ReadError> read_auto_wrapper_list(
    std::string_view text) {
    return record::read_text<std::vector<AutoWrapper>>(text);
}

// Each overload only forwards to record::write_value, so the JSON layout of a record is decided
// there, not here.
void write(json::PrettyWriter& writer, const AutoWrapper& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Auto& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Step& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Setting& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const EnvironmentHolder& v) {
    record::write_value(writer, v);
}
void write(json::PrettyWriter& writer, const EnvironmentItem& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Limit& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Parameter& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Measurement& v) { record::write_value(writer, v); }
void write(json::PrettyWriter& writer, const Result& v) { record::write_value(writer, v); }

// The whole wrapper, or the whole list, as one pretty-printed JSON text.
std::string to_pretty_json(const AutoWrapper& wrapper) { return record::pretty_text(wrapper); }
std::string to_pretty_json(const std::vector<AutoWrapper>& wrappers) {
    return record::pretty_text(wrappers);
}

// Text for logs and debugging from record::debug_string, one overload per record and holder type.
std::string debug_text(const PackageHolder& v) { return record::debug_string(v); }
std::string debug_text(const Package& v) { return record::debug_string(v); }
std::string debug_text(const AutoHolder& v) { return record::debug_string(v); }
std::string debug_text(const Auto& v) { return record::debug_string(v); }
std::string debug_text(const EnvironmentHolder& v) { return record::debug_string(v); }
std::string debug_text(const EnvironmentItemHolder& v) { return record::debug_string(v); }
std::string debug_text(const EnvironmentItem& v) { return record::debug_string(v); }
std::string debug_text(const StepHolder& v) { return record::debug_string(v); }
std::string debug_text(const Step& v) { return record::debug_string(v); }
std::string debug_text(const SettingHolder& v) { return record::debug_string(v); }
std::string debug_text(const Setting& v) { return record::debug_string(v); }
std::string debug_text(const LimitHolder& v) { return record::debug_string(v); }
std::string debug_text(const Limit& v) { return record::debug_string(v); }
std::string debug_text(const ParameterHolder& v) { return record::debug_string(v); }
std::string debug_text(const Parameter& v) { return record::debug_string(v); }
std::string debug_text(const MeasurementHolder& v) { return record::debug_string(v); }
std::string debug_text(const Measurement& v) { return record::debug_string(v); }
std::string debug_text(const ResultHolder& v) { return record::debug_string(v); }
std::string debug_text(const Result& v) { return record::debug_string(v); }

}  // namespace tvk310_exporter::models::autos
