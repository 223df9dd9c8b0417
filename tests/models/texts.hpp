// Well-formed record texts of every kind, for the tests to alter one field at a time.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace models_test {

// Replaces the first occurrence of `from`; a template without it is a broken test.
inline std::string sub(std::string text, std::string_view from, std::string_view to) {
    // Only the first occurrence is replaced, so `from` must be unique enough to hit the intended
    // field.
    const auto at = text.find(from);
    // Throwing makes a test whose pattern no longer appears fail loudly, instead of quietly
    // testing the unaltered valid record.
    if (at == std::string::npos) throw std::logic_error("no '" + std::string(from) + "' in text");
    text.replace(at, from.size(), to);
    return text;
}

// Nested into kDevice, so a change here reaches every larger template built on it.
inline const std::string kSite = R"({"code": "S-01", "name": "Hall A"})";
// Holds thirteen keys, nested objects included; kSite is defined above, so it is initialized
// before this concatenation uses it.
inline const std::string kDevice =
    R"({"code": "M-7", "name": "Press", "serialNumber": "SN1", "inventoryNumber": "INV1", )"
    R"("additionalInformation": "", "constructionYear": 1262304000, "testIntervalValue": 12, )"
    R"("testIntervalUnit": "MONTH", "autoTestCode": 3, "finished": true, "Site": )" +
    kSite + R"(, "Location": {"name": "Bay 3"}, "Manufacturer": {"name": "Acme"}})";
// One device, wrapped as {"Device": ...} inside the client's list.
inline const std::string kClient =
    R"({"code": "12", "name": "Works", "device": [{"Device": )" + kDevice + "}]}";
// The default argument gives the valid package; tests pass an altered client to change one field.
inline std::string client_package(const std::string& client = kClient) {
    return R"({"Package": {"checkSum": 1, "package": [{"ClientHolder": {"type": "CLIENTS", )"
           R"("clientHolder": [{"Client": )" +
           client + "}]}}]}}";
}

inline const std::string kTesterInfo =
    R"({"modelName": "QZ 4410", "serialNumber": "24-0001", "firmwareVersion": "1.2.3", )"
    R"("hardwareVersion": "B"})";
// Same pattern as client_package, with a check sum of 0 and one TesterInfo entry.
inline std::string tester_package(const std::string& info = kTesterInfo) {
    return R"({"Package": {"checkSum": 0, "package": [{"TesterInfo": )" + info + "}]}}";
}

inline const std::string kResult =
    R"({"name": "OVERALL_RES", "state": "OK_RES", "result": "0.12", "unit": "Ohm", )"
    R"("isMain": true, "isOverall": true, "limitNr": 1})";
// Nests one kResult, so changing the result template also changes every measurement, step and auto
// built on it.
inline const std::string kMeasurement =
    R"({"limitOff": false, "engineer": "J. Novak", "dateTime": 1700000000, "temperature": 21, )"
    R"("humidity": 45, "altitude": 300, "remarks": "", "result": [{"Result": )" +
    kResult + "}]}";
inline const std::string kParameter = R"({"name": "LIMIT_LENGTH", "value": "10"})";
// Nests one kParameter inside "calcParameters".
inline const std::string kLimit =
    R"({"valueLow": "0", "valueHigh": "0.3", "multiplier": 1, "standard": true, )"
    R"("enabled": "EVAL_ENABLED", "number": 1, "remarks": "", "calcParameters": [{"Parameter": )" +
    kParameter + "}]}";
inline const std::string kSetting = R"({"name": "MEAS", "type": "ENUM", "value": "AUTO"})";
inline const std::string kItem = R"({"name": "MAINS_SYSTEM", "type": "ENUM", "value": "TN"})";
inline const std::string kEnvironment = R"({"items": [{"EnvironmentItem": )" + kItem + "}]}";
// Each list holds one element wrapped under its type name, while the environment is a bare object
// under "EnvironmentHolder".
inline const std::string kStep =
    R"({"isSingle": false, "standard": "EN 60204-1", "function": "RPE", "setting": [{"Setting": )" +
    kSetting + R"(}], "limit": [{"Limit": )" + kLimit +
    R"(}], "mainPanel": "M1", "subPanel": "S1", "controlPanel": "C1", "testPoint": "T1", )"
    R"("measurement": [{"Measurement": )" +
    kMeasurement + R"(}], "EnvironmentHolder": )" + kEnvironment + R"(, "description": "d"})";
// Built from all the templates above, so it reaches every field of an auto test and its steps.
inline const std::string kAuto =
    R"({"isDefault": false, "code": "A1", "name": "Daily", "deviceCode": "M-7", )"
    R"("standard": "EN 60204-1", "canAddRemoveSteps": true, "canEditParameters": true, )"
    R"("sequenceIsAMust": false, "canEditPosition": true, "createdBy": "admin", )"
    R"("createdOn": 1600000000, "modifiedBy": "admin", "modifiedOn": 1600000001, )"
    R"("codeOfOriginal": "", "nameOfOriginal": "", "protectionClass": "I", "EnvironmentHolder": )" +
    kEnvironment + R"(, "stepHolder": [{"Step": )" + kStep + "}]}";
inline std::string auto_package(const std::string& test = kAuto) {
    return R"({"Package": {"checkSum": 7, "package": [{"Auto": )" + test + "}]}}";
}
// Pairs a test and a machine under the keys "auto" and "machine"; both default to the valid
// templates.
inline std::string wrapper(const std::string& test = kAuto, const std::string& machine = kDevice) {
    return R"({"auto": )" + test + R"(, "machine": )" + machine + "}";
}

}  // namespace models_test
