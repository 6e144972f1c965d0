/*
 * Both documents are ordered objects, so members keep the settings table's order rather than
 * sorted order. Export writes the numbers of exported settings only, while show writes every
 * setting's text; both indent by two spaces and end with a newline.
 */
#include "cli/RecordJson.h"

#include <nlohmann/json.hpp>

#include "cli/SettingTable.h"

namespace qvcli {

namespace {
using OrderedJson = nlohmann::ordered_json;
}

std::string ExportJson(const CConfigData& record) {
    OrderedJson document = OrderedJson::object();
    for (const Setting& setting : Settings()) {
        if (IsExported(setting))
            document[setting.name] = NumberOf(record, setting);
    }
    return document.dump(2) + "\n";
}

std::string ShowJson(const CConfigData& record, Language language) {
    OrderedJson document = OrderedJson::object();
    for (const Setting& setting : Settings())
        document[setting.name] = TextOf(record, setting, language);
    return document.dump(2) + "\n";
}

} // namespace qvcli
