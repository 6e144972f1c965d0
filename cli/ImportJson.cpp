#include "cli/ImportJson.h"

#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/ImportRules.h"
#include "cli/SettingTable.h"

namespace qvcli {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] ": the rest reads well.
std::string WithoutExceptionTag(const std::string& what) {
    const std::size_t end = what.find("] ");
    return (what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
               ? what.substr(end + 2)
               : what;
}

// import reads the document as a stream of events instead of building it: a
// member is checked as it arrives, a duplicate is seen (a built object would
// keep the last one silently), nothing nests past the top object, and a number
// no double holds is an error of ours, not an exception of the parser's.
class CImportReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    CImportReader(CConfigData& record, std::string& error) : m_record(record), m_error(error) {}

    bool null() override { return NotANumber("null"); }
    bool boolean(bool value) override { return NotANumber(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        if (m_depth != 1)
            return NotAnObject();
        if (!CheckImported(*m_setting, value, m_error))
            return false;
        StoreImported(m_record, *m_setting, value);
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return number_integer(static_cast<number_integer_t>(value));
        return m_depth != 1 ? NotAnObject() : OutOfRange(std::to_string(value));
    }
    bool number_float(number_float_t, const string_t& text) override {
        if (m_depth != 1)
            return NotAnObject();
        // A whole number too large for 64 bits arrives here too.
        if (text.find_first_of(".eE") == std::string::npos)
            return OutOfRange(text);
        return NotANumber(text);
    }
    bool string(string_t& value) override { return NotANumber(nlohmann::json(value).dump()); }
    bool binary(binary_t&) override { return NotANumber("binary"); }
    bool start_object(std::size_t) override {
        if (m_depth == 1)
            return NotANumber("an object");
        if (m_depth != 0)
            return NotAnObject();
        m_depth = 1;
        return true;
    }
    bool key(string_t& name) override {
        // Exact names: an export never varies them, and a near miss is a typo.
        m_setting = FindSetting(name);
        if (!m_setting || m_setting->name != name || !IsExported(*m_setting)) {
            m_error = "unknown member '" + name + "'";
            return false;
        }
        if (!m_seen.insert(m_setting->name).second) {
            m_error = "duplicate member '" + name + "'";
            return false;
        }
        return true;
    }
    bool end_object() override {
        m_depth = 2; // anything after the object is an error of the parser's
        return true;
    }
    bool start_array(std::size_t) override {
        return m_depth == 1 ? NotANumber("an array") : NotAnObject();
    }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (m_depth == 1 && m_setting && e.id == 406) // a number past what a double holds
            return OutOfRange(token);
        m_error = "not JSON: " + WithoutExceptionTag(e.what());
        return false;
    }

    // Every setting an export holds (the load results may be left out).
    bool Complete() {
        for (const Setting& setting : Settings()) {
            if (IsExported(setting) && setting.group != Group::LoadResult &&
                !m_seen.count(setting.name)) {
                m_error = "missing member '" + setting.name + "'";
                return false;
            }
        }
        return true;
    }

  private:
    bool NotAnObject() {
        m_error = "expected a JSON object as 'quorvel-cfg export' writes it";
        return false;
    }
    bool NotANumber(const std::string& what) {
        if (m_depth != 1)
            return NotAnObject();
        m_error = "'" + m_setting->name + "' is " + what + ", expected a whole number";
        return false;
    }
    bool OutOfRange(const std::string& number) {
        m_error = "'" + m_setting->name + "' is " + number + ", out of range: expected " +
                  ImportedRange(*m_setting);
        return false;
    }

    CConfigData& m_record;
    std::string& m_error;
    int m_depth = 0;                    // 0 before the object, 1 inside it, 2 after it
    const Setting* m_setting = nullptr; // of the member being read
    std::set<std::string> m_seen;
};

} // namespace

bool ImportJson(const std::string& text, CConfigData& record, std::string& error) {
    CImportReader reader(record, error);
    return nlohmann::json::sax_parse(text, &reader) && reader.Complete();
}

} // namespace qvcli
