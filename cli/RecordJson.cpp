#include "cli/RecordJson.h"

#include <set>

#include <nlohmann/json.hpp>

#include "cli/Settings.h"

namespace qvcli {

namespace {

using OrderedJson = nlohmann::ordered_json;

// nlohmann's messages start with "[json.exception.parse_error.101] ": the rest reads well.
std::string WithoutExceptionTag(const std::string& what) {
    const std::size_t end = what.find("] ");
    return (what.rfind("[json.exception", 0) == 0 && end != std::string::npos) ? what.substr(end + 2) : what;
}

}  // namespace

std::string ExportJson(const CConfigData& record) {
    OrderedJson document = OrderedJson::object();
    for (const Setting& setting : Settings()) {
        if (IsExported(setting))
            document[setting.name] = NumberOf(record, setting);
    }
    return document.dump(2) + "\n";
}

std::string ShowJson(const CConfigData& record) {
    OrderedJson document = OrderedJson::object();
    for (const Setting& setting : Settings())
        document[setting.name] = TextOf(record, setting);
    return document.dump(2) + "\n";
}

bool ImportJson(const std::string& text, CConfigData& record, std::string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not JSON: " + WithoutExceptionTag(e.what());
        return false;
    }
    if (!document.is_object()) {
        error = "expected a JSON object as 'quorvel-cfg export' writes it";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& member : document.items()) {
        // Exact names: an export never varies them, and a near miss is a typo.
        const Setting* setting = FindSetting(member.key());
        if (!setting || setting->name != member.key() || !IsExported(*setting)) {
            error = "unknown member '" + member.key() + "'";
            return false;
        }
        const auto& value = member.value();
        if (!value.is_number_integer()) {
            error = "'" + member.key() + "' is " + value.dump() + ", expected a whole number";
            return false;
        }
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > 0xFFFFFFFFull) {
            error = "'" + member.key() + "' is " + value.dump() + ", more than 32 bits hold";
            return false;
        }
        const std::int64_t number = value.get<std::int64_t>();
        if (!CheckImported(*setting, number, error))
            return false;
        StoreImported(record, *setting, number);
        seen.insert(setting->name);
    }
    for (const Setting& setting : Settings()) {
        if (IsExported(setting) && setting.group != Group::LoadResult && !seen.count(setting.name)) {
            error = "missing member '" + setting.name + "'";
            return false;
        }
    }
    return true;
}

}  // namespace qvcli
