// The field tables of the auto-test family.
#pragma once

#include "models/autos.hpp"
#include "models/fields/clients.hpp"
#include "models/fields/package.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

TVK_RECORD(models::autos::Parameter, field("name", "name", &R::name),
           field("value", "value", &R::value));
TVK_RECORD(models::autos::ParameterHolder, field("Parameter", "parameter", &R::parameter));
TVK_RECORD(models::autos::Limit, field("valueLow", "value_low", &R::value_low),
           field("valueHigh", "value_high", &R::value_high),
           field("multiplier", "multiplier", &R::multiplier),
           field("standard", "standard", &R::standard), field("enabled", "enabled", &R::enabled),
           field("number", "number", &R::number), field("remarks", "remarks", &R::remarks),
           field("calcParameters", "calc_parameters", &R::calc_parameters));
TVK_RECORD(models::autos::LimitHolder, field("Limit", "limit", &R::limit));
TVK_RECORD(models::autos::Result, field("name", "name", &R::name),
           field("state", "state", &R::state), field("result", "result", &R::result),
           field("unit", "unit", &R::unit), field("isMain", "is_main", &R::is_main),
           field("isOverall", "is_overall", &R::is_overall),
           field("limitNr", "limit_number", &R::limit_number));
TVK_RECORD(models::autos::ResultHolder, field("Result", "result", &R::result));
TVK_RECORD(models::autos::Measurement, field("limitOff", "limit_off", &R::limit_off),
           field("engineer", "engineer", &R::engineer),
           field("dateTime", "date_time", &R::date_time),
           field("temperature", "temperature", &R::temperature),
           field("humidity", "humidity", &R::humidity), field("altitude", "altitude", &R::altitude),
           field("remarks", "remarks", &R::remarks), field("result", "result", &R::result));
TVK_RECORD(models::autos::MeasurementHolder, field("Measurement", "measurement", &R::measurement));
TVK_RECORD(models::autos::EnvironmentItem, field("name", "name", &R::name),
           field("type", "type", &R::type), field("value", "value", &R::value));
TVK_RECORD(models::autos::EnvironmentItemHolder, field("EnvironmentItem", "item", &R::item));
TVK_RECORD(models::autos::EnvironmentHolder, field("items", "items", &R::items));
TVK_RECORD(models::autos::Setting, field("name", "name", &R::name), field("type", "type", &R::type),
           field("value", "value", &R::value));
TVK_RECORD(models::autos::SettingHolder, field("Setting", "setting_holder", &R::setting_holder));
TVK_RECORD(models::autos::Step, field("isSingle", "is_single", &R::is_single),
           field("standard", "standard", &R::standard), field("function", "function", &R::function),
           field("setting", "setting", &R::setting), field("limit", "limit", &R::limit),
           field("mainPanel", "main_panel", &R::main_panel),
           field("subPanel", "sub_panel", &R::sub_panel),
           field("controlPanel", "control_panel", &R::control_panel),
           field("testPoint", "test_point", &R::test_point),
           field("measurement", "measurement", &R::measurement),
           field("EnvironmentHolder", "environment", &R::environment),
           field("description", "description", &R::description));
TVK_RECORD(models::autos::StepHolder, field("Step", "step", &R::step));
TVK_RECORD(models::autos::Auto, field("isDefault", "is_default", &R::is_default),
           field("code", "code", &R::code), field("name", "name", &R::name),
           field("deviceCode", "device_code", &R::device_code),
           field("standard", "standard", &R::standard),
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
TVK_RECORD(models::autos::AutoHolder, field("Auto", "auto", &R::auto_));
TVK_RECORD(models::autos::AutoWrapper, field("auto", "auto", &R::auto_),
           field("machine", "machine", &R::machine));

}  // namespace tvk310_exporter::record
