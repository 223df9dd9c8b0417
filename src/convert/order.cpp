/*
 * Holds the per-function order lists and wires them into RESULT_ORDER, LIMIT_ORDER and
 * PARAMETER_ORDER, plus the duration precision table. Every table is a view over constant arrays
 * here, searched linearly by exact function code. order_rank turns a key into its list position;
 * sort_by_order ranks each row once with it, while compare_by_order compares two keys and falls
 * back to byte order when either is unlisted.
 */
#include "convert/order.hpp"

#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

constexpr auto& logger = log::of<log::target::CONVERT>;

// Each list gives keys in their display order; a key absent from a list ranks after every listed
// key.
constexpr std::string_view result_up[] = {
    "MAIN_POWER_RES", "MAIN_ULN_RES",   "OVERALL_RES",       "START_STATE",
    "CHAR",           "U_AC__V",        "U_DC__V",           "THD_U__%",
    "P__W",           "I1__A",          "COS_PHI",           "PF",
    "Q__VAr",         "U_ZSC__%",       "U_NSC__%",          "U_L1_L2__V",
    "U_L2_L3__V",     "U_L3_L1__V",     "U_L1_N__V",         "U_L2_N__V",
    "U_L3_N__V",      "THD_U_L1_N__%",  "THD_U_L2_N__%",     "THD_U_L3_N__%",
    "THD_U_L1_L2__%", "THD_U_L2_L3__%", "THD_U_L3_L1__%",    "f__Hz",
    "U_AC_MAX__V",    "U_DC_MAX__V",    "VOLTAGE_RIPPLE__V", "VOLTAGE_MAX__V",
    "VOLTAGE_MIN__V", "DURATION",
};
constexpr std::string_view result_ileak[] = {
    "OVERALL_RES", "I_t",        "I_t_MAX",  "I_load", "I_load_MAX",
    "I_leak",      "I_leak_MAX", "THD_I__%", "f__Hz",  "DURATION",
};
constexpr std::string_view result_hv_adapt[] = {
    "HV_PULS_PERCENT_SMALL_RES", "TRIPOUTS", "PULS", "I_TEST_MAX__mA", "U_TEST__V", "DURATION",
};
constexpr std::string_view result_riso[] = {
    "START_STATE", "OVERALL_RES", "RAMP_VOLTAGE__V", "RESISTANCE__MOhm", "VOLTAGE__V", "DURATION",
};
constexpr std::string_view result_documentation[] = {
    "",
};
constexpr std::string_view result_visual_insp[] = {
    "OVERALL_RES",
    "MAIN_RES",
    "START_STATE",
    "DURATION",
};
constexpr std::string_view result_loop[] = {
    "COMPENSATION_RES",
    "OVERALL_RES",
    "START_STATE",
    "IMPEDANCE_Z__Ohm",
    "U_L_PE__V",
    "U_L_L__V",
    "U_L_N__V",
    "U_NOM_PHASE_TO_EARTH_L_PE",
    "U_NOM_PHASE_TO_PHASE_L_L",
    "U_NOM_PHASE_TO_EARTH_AUX",
    "I_PEFC__A",
    "I_PSC__A",
    "CURRENT_TEST",
    "MEAS_LIM_RES",
    "DURATION",
};
constexpr std::string_view result_ures[] = {
    "RES_COUNTER",  "T_RES__s",     "U_RES__V",
    "T_RES_MAX__s", "U_RES_MAX__V", "VOLTAGE_START_AT_MAX__V",
    "START_PERC",   "TRUSTED",
};
// The last entries, "Idelta1_2" to "tdelta6ma", are the names limit_name gives RCD limits in AUTO
// mode, so those renamed limit rows sort by this list.
constexpr std::string_view result_rcd[] = {
    "MAIN_RES",
    "OVERALL_RES",
    "START_STATE",
    "U_L_N__V",
    "f__Hz",
    "Time_s",
    "U_N_PE__V",
    "I_L_PE__mA",
    "U_L_PE__V",
    "I_DC_delta__mA",
    "t_DC_delta__ms",
    "I_AC_delta__mA",
    "t_AC_delta__ms",
    "I_PULSE_delta__mA",
    "R_A__Ohm",
    "Time_DC_s",
    "Time_SINUS_s",
    "t_AC__ms",
    "t_DC6mA__ms",
    "t_DC__ms",
    "t_PULSE__ms",
    "t_PULSE_delta__ms",
    "X_1_2_DC_POS__ms",
    "X_1_2_DC_NEG__ms",
    "X_1_DC_POS__ms",
    "X_1_DC_NEG__ms",
    "X_2_DC_POS__ms",
    "X_2_DC_NEG__ms",
    "X_5_DC_POS__ms",
    "X_5_DC_NEG__ms",
    "X_1_2_PULSE_POS__ms",
    "X_1_2_PULSE_NEG__ms",
    "X_1_PULSE_POS__ms",
    "X_1_PULSE_NEG__ms",
    "X_2_PULSE_POS__ms",
    "X_2_PULSE_NEG__ms",
    "X_5_PULSE_POS__ms",
    "X_5_PULSE_NEG__ms",
    "X_1_2_SIN_POS__ms",
    "X_1_2_SIN_NEG__ms",
    "X_1_SIN_POS__ms",
    "X_1_SIN_NEG__ms",
    "X_2_SIN_POS__ms",
    "X_2_SIN_NEG__ms",
    "X_5_SIN_POS__ms",
    "X_5_SIN_NEG__ms",
    "X_00_DC6mA_POS__ms",
    "X_00_DC6mA_NEG__ms",
    "Idelta1_2",
    "Idelta1",
    "Idelta5",
    "tdelta6ma",
    "U_f__V",
};
constexpr std::string_view result_rpe[] = {
    "START_STATE",       "OVERALL_RES", "COMPENSATION_RES", "R_PE_TOT__Ohm",
    "R_PE_TOT_Max__Ohm", "I_MEAS__A",   "DURATION",
};
constexpr std::string_view result_udrop[] = {
    "COMPENSATION_RES", "T_Udrop_MAIN_RES", "SMALL_SMALL_Z_REF", "SMALL_SMALL_Z_2", "SMALL_DELTA_Z",
    "SMALL_U_REF",      "SMALL_U_2",        "SMALL_U_DROP",      "DURATION",
};
// "THD_U__%" is the one name limit_name gives every UP THD key; "T_U", used for three-phase
// voltages, is absent and so sorts after the listed rows.
constexpr std::string_view limit_up[] = {
    "f__Hz",          "THD_U__%",       "THD_U_L1_N__%",  "THD_U_L2_N__%", "THD_U_L3_N__%",
    "THD_U_L1_L2__%", "THD_U_L2_L3__%", "THD_U_L3_L1__%", "U_L_N__V",      "U_AC__V",
    "U_DC__V",        "U_AC_MAX__V",    "U_DC_MAX__V",    "PHASE",         "U_NSC__%",
};
constexpr std::string_view limit_ileak[] = {
    "f__Hz",
    "THD_I__%",
    "I_load",
    "I_load_MAX",
};
constexpr std::string_view parameter_func_test[] = {
    "INSTRUCTION_NAME",
    "INSTRUCTION",
};
constexpr std::string_view parameter_rpe[] = {
    "CONN",
    "MODE",
    "CURRENT",
    "TIMER",
};
constexpr std::string_view parameter_hv_adapt[] = {
    "MEAS",   "MODE", "START_PERC", "VOLTAGE_TEST_NOM", "U_NOM_PHASE_TO_EARTH_L_PE",
    "T_RISE", "T_ON", "T_FALL",     "CURRENT_LIMIT",
};
constexpr std::string_view parameter_visual_insp[] = {
    "INSTRUCTION_NAME",
    "INSTRUCTION",
};
constexpr std::string_view parameter_loop[] = {
    "MEAS",
    "MODE",
    "U_L_PE__V",
    "U_NOM_PHASE_TO_EARTH_L_PE",
    "U_L_L__V",
    "U_NOM_PHASE_TO_PHASE_L_L",
    "U_L_N__V",
    "U_NOM_PHASE_TO_PHASE_L_N",
    "CURRENT_TEST_LOAD",
    "CURRENT_TEST",
    "SAFETY_FACTOR",
    "MAINS_SYSTEM",
};
constexpr std::string_view parameter_ileak[] = {
    "MEAS",
    "FREQUENCY",
};
constexpr std::string_view parameter_udrop[] = {
    "CONN",
    "CURRENT_NOM",
    "CURRENT_TEST",
};
constexpr std::string_view parameter_ures[] = {
    "MEAS", "MODE", "LIMIT_U", "LIMIT_T", "LIMIT_MODE",
};
constexpr std::string_view parameter_up[] = {
    "MEAS",
    "CONN",
    "CONN_SOCKET",
    "POL",
    "TPA_MAINS_TYPE",
    "MODE_DC_SUPPLY",
    "MODE_U____WELD",
    "U_NOM_U0_Value____WELD",
    "VOLTAGE_NOM_DC_SUPPLY",
    "U_NOM____WELD",
    "f__Hz",
    "3Pseq_EVAL",
};
constexpr std::string_view parameter_riso[] = {
    "MEAS", "T_U_Start", "T_U_Stop", "T_I_TRIP", "TIMER", "VOLTAGE",
};
constexpr std::string_view parameter_documentation[] = {
    "INSTRUCTION_NAME",
    "INSTRUCTION",
};
constexpr std::string_view parameter_rcd[] = {
    "MEAS", "RCD_IMD_MODE", "RCD_IMD_R_START",      "POL",  "MAINS_SYSTEM",
    "TYPE", "CURRENT",      "CONTACT_VOLTAGE_MODE", "MULT",
};
constexpr OrderEntry result_entries[] = {
    {"UP", result_up},
    {"ILEAK", result_ileak},
    {"HV_ADAPT", result_hv_adapt},
    {"RISO", result_riso},
    {"DOCUMENTATION", result_documentation},
    {"VISUAL_INSP", result_visual_insp},
    {"LOOP", result_loop},
    {"URES", result_ures},
    {"RCD", result_rcd},
    {"RPE", result_rpe},
    {"UDROP", result_udrop},
};
// An empty list tells convert_limits to sort that function's limits by its result list instead; a
// code missing here, e.g. FUNC_TEST, leaves limits unsorted.
constexpr OrderEntry limit_entries[] = {
    {"UP", limit_up}, {"ILEAK", limit_ileak}, {"HV_ADAPT", {}},
    {"RISO", {}},     {"DOCUMENTATION", {}},  {"VISUAL_INSP", {}},
    {"LOOP", {}},     {"URES", {}},           {"RCD", {}},
    {"RPE", {}},      {"UDROP", {}},
};
constexpr OrderEntry parameter_entries[] = {
    {"FUNC_TEST", parameter_func_test},
    {"RPE", parameter_rpe},
    {"HV_ADAPT", parameter_hv_adapt},
    {"VISUAL_INSP", parameter_visual_insp},
    {"LOOP", parameter_loop},
    {"ILEAK", parameter_ileak},
    {"UDROP", parameter_udrop},
    {"URES", parameter_ures},
    {"UP", parameter_up},
    {"RISO", parameter_riso},
    {"DOCUMENTATION", parameter_documentation},
    {"RCD", parameter_rcd},
};
// Only RPE and RCD have a duration precision, 0 and 2 decimals; find returns nothing for every
// other code.
constexpr PrecisionEntry duration_precision_entries[] = {
    {"RPE", 0},
    {"RCD", 2},
};

}  // namespace

// The tables keep only spans, so they rely on the arrays' static lifetime; an entry added to an
// array is found without further registration.
const OrderTable RESULT_ORDER{result_entries};
const OrderTable LIMIT_ORDER{limit_entries};
const OrderTable PARAMETER_ORDER{parameter_entries};
const PrecisionTable DURATION_PRECISION{duration_precision_entries};

// Linear search for the first equal key, so a key listed twice ranks by its first place; "U_AC__V"
// ranks 5 in the UP result list. Every list here is far shorter than 1000, so a real rank never
// equals UNLISTED_RANK.
std::size_t order_rank(OrderList order, std::string_view key) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == key) return i;
    return UNLISTED_RANK;
}

std::strong_ordering compare_by_order(OrderList order, std::string_view a, std::string_view b) {
    const std::size_t ia = order_rank(order, a);
    const std::size_t ib = order_rank(order, b);
    // Both listed: "OVERALL_RES" (2) against "U_AC__V" (5) in the UP result list gives less.
    if (ia != UNLISTED_RANK && ib != UNLISTED_RANK) return ia <=> ib;
    // Once either side is unlisted the bytes decide: list {"Z","A"} with unlisted "M" gives Z
    // before A, A before M and M before Z, a cycle that only insertion_sort tolerates.
    logger()->error("Unable to sort {} and {}", a, b);
    // The int from compare becomes a strong_ordering by comparing it with 0.
    return a.compare(b) <=> 0;
}

}  // namespace tvk310_exporter::convert
