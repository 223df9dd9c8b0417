#pragma once
// The conversion records and helpers that the rows and views are built from, named in one place.
#include "convert/converted.hpp"
#include "convert/environment.hpp"
#include "convert/format.hpp"
#include "convert/order.hpp"
#include "hash/calculate_hash.hpp"
#include "selection/selection.hpp"

namespace tvk310_exporter::glib {

namespace conv = convert;
using convert::colour_markup;
using convert::DURATION_PRECISION;
using convert::ENVIRONMENT_ORDER;
using convert::escape_minimal;
using convert::NOT_OK_COLOUR;
using convert::OK_COLOUR;
using convert::read_f32;
using convert::result_counts_text;
using convert::RESULT_ORDER;
using convert::sort_by_order;
using convert::state_passed;
using hash::calculate_hash;
using selection::client_code_number;
using selection::ClientKey;
using selection::ClientMap;

}  // namespace tvk310_exporter::glib
