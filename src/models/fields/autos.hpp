// The field tables of the auto-test family.
#pragma once

#include "models/autos.hpp"
#include "models/fields/clients.hpp"
#include "models/fields/package.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

// Each table lists the members in declaration order; a field(...) entry gives the JSON key first
// and the debug-text name second, for members whose key differs from their name.
TVK_RECORD(models::autos::Parameter, TVK_FIELD(name), TVK_FIELD(value));
// Holder records wrap their one member under a capitalised key, so a parameter stands in JSON as
// {"Parameter": {"name": ..., "value": ...}}.
TVK_RECORD(models::autos::ParameterHolder, field("Parameter", "parameter", &R::parameter));
// calc_parameters is a list of holders, so each entry of the "calcParameters" array is itself a
// {"Parameter": ...} object.
TVK_RECORD(models::autos::Limit, field("valueLow", "value_low", &R::value_low),
           field("valueHigh", "value_high", &R::value_high), TVK_FIELD(multiplier),
           TVK_FIELD(standard), TVK_FIELD(enabled), TVK_FIELD(number), TVK_FIELD(remarks),
           field("calcParameters", "calc_parameters", &R::calc_parameters));
TVK_RECORD(models::autos::LimitHolder, field("Limit", "limit", &R::limit));
// limit_number is read and written under the short key "limitNr", while the debug text shows
// limit_number.
TVK_RECORD(models::autos::Result, TVK_FIELD(name), TVK_FIELD(state), TVK_FIELD(result),
           TVK_FIELD(unit), field("isMain", "is_main", &R::is_main),
           field("isOverall", "is_overall", &R::is_overall),
           field("limitNr", "limit_number", &R::limit_number));
TVK_RECORD(models::autos::ResultHolder, field("Result", "result", &R::result));
// The list of results keeps the key "result", each element being a {"Result": ...} holder object.
TVK_RECORD(models::autos::Measurement, field("limitOff", "limit_off", &R::limit_off),
           TVK_FIELD(engineer), field("dateTime", "date_time", &R::date_time),
           TVK_FIELD(temperature), TVK_FIELD(humidity), TVK_FIELD(altitude), TVK_FIELD(remarks),
           TVK_FIELD(result));
TVK_RECORD(models::autos::MeasurementHolder, field("Measurement", "measurement", &R::measurement));
TVK_RECORD(models::autos::EnvironmentItem, TVK_FIELD(name), TVK_FIELD(type), TVK_FIELD(value));
TVK_RECORD(models::autos::EnvironmentItemHolder, field("EnvironmentItem", "item", &R::item));
// The environment holder has the one key "items", an array of {"EnvironmentItem": ...} objects.
TVK_RECORD(models::autos::EnvironmentHolder, TVK_FIELD(items));
TVK_RECORD(models::autos::Setting, TVK_FIELD(name), TVK_FIELD(type), TVK_FIELD(value));
// The member setting_holder is keyed "Setting" in JSON and shown as setting_holder in the debug
// text.
TVK_RECORD(models::autos::SettingHolder, field("Setting", "setting_holder", &R::setting_holder));
// A step's environment is keyed "EnvironmentHolder", the type's own name, rather than a lower-case
// member name; setting, limit and measurement are lists of their holder objects.
TVK_RECORD(models::autos::Step, field("isSingle", "is_single", &R::is_single), TVK_FIELD(standard),
           TVK_FIELD(function), TVK_FIELD(setting), TVK_FIELD(limit),
           field("mainPanel", "main_panel", &R::main_panel),
           field("subPanel", "sub_panel", &R::sub_panel),
           field("controlPanel", "control_panel", &R::control_panel),
           field("testPoint", "test_point", &R::test_point), TVK_FIELD(measurement),
           field("EnvironmentHolder", "environment", &R::environment), TVK_FIELD(description));
TVK_RECORD(models::autos::StepHolder, field("Step", "step", &R::step));
// Auto keeps its list of {"Step": ...} holders under "stepHolder" and its environment under
// "EnvironmentHolder", as in Step.
TVK_RECORD(models::autos::Auto, field("isDefault", "is_default", &R::is_default), TVK_FIELD(code),
           TVK_FIELD(name), field("deviceCode", "device_code", &R::device_code),
           TVK_FIELD(standard),
           field("canAddRemoveSteps", "can_add_remove_steps", &R::can_add_remove_steps),
           field("canEditParameters", "can_edit_parameters", &R::can_edit_parameters),
           field("sequenceIsAMust", "sequence_is_a_must", &R::sequence_is_a_must),
           field("canEditPosition", "can_edit_position", &R::can_edit_position),
           field("createdBy", "created_by", &R::created_by),
           field("createdOn", "created_on", &R::created_on),
           field("modifiedBy", "modified_by", &R::modified_by),
           field("modifiedOn", "modified_on", &R::modified_on),
           field("codeOfOriginal", "code_of_original", &R::code_of_original),
           field("nameOfOriginal", "name_of_original", &R::name_of_original),
           field("protectionClass", "protection_class", &R::protection_class),
           field("EnvironmentHolder", "environment", &R::environment),
           field("stepHolder", "step_holder", &R::step_holder));
// The package element wraps an Auto under "Auto"; the member auto_ appears as auto in the debug
// text, since auto is a C++ keyword.
TVK_RECORD(models::autos::AutoHolder, field("Auto", "auto", &R::auto_));
// The saved wrapper uses the lower-case key "auto", unlike the package holder; machine is an
// optional Device handled by the clients tables included above and written as null when absent.
TVK_RECORD(models::autos::AutoWrapper, field("auto", "auto", &R::auto_), TVK_FIELD(machine));

}  // namespace tvk310_exporter::record
