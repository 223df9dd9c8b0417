#pragma once
// The conversion records and helpers that the rows and views are built from, named in one place.
#include "hash/calculate_hash.hpp"
#include "utils/converted.hpp"
#include "utils/environment.hpp"
#include "utils/format.hpp"
#include "utils/order.hpp"
#include "utils/selection.hpp"

namespace tvk310_exporter::glib {

namespace conv = utils::convert;
using utils::calculate_hash;
using utils::ClientKey;
using utils::ClientMap;
using utils::client_code_number;
using utils::colour_markup;
using utils::DURATION_PRECISION;
using utils::convert::ENVIRONMENT_ORDER;
using utils::escape_minimal;
using utils::read_f32;
using utils::NOT_OK_COLOUR;
using utils::OK_COLOUR;
using utils::result_counts_text;
using utils::RESULT_ORDER;
using utils::sort_by_order;
using utils::state_passed;

}  // namespace tvk310_exporter::glib
