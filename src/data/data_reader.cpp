#include "data/data_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/utils.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Text counts as a number only when all of it is one decimal number: "3", "-0.5" and
// "1e3" read; "fast", "", "nan", "inf" and "0x10" do not (the value conversion would
// quietly turn the words into 0, and strtod would take the others at face value).
bool isNumericText(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == s.size();
}

std::string describe(const eng::Value& v) {
    std::string text = eng::Value::typeName(v.getType());
    if (v.getType() == eng::Value::Type::String) text += " \"" + v.asString() + "\"";
    return text;
}

// A number as the messages show it: numbers as written, text in quotes.
std::string shown(const eng::Value& v) {
    return v.getType() == eng::Value::Type::String ? describe(v) : v.asString();
}

} // namespace

DataReader::DataReader(const eng::ValueMap& dict, std::string file, std::string element)
    : dict_(dict), file_(std::move(file)), element_(std::move(element)) {}

DataReader DataReader::child(const eng::ValueMap& dict, const std::string& name) const {
    return DataReader(dict, file_, element_.empty() ? name : element_ + "." + name);
}

std::string DataReader::where() const {
    return element_.empty() ? file_ : file_ + ": " + element_;
}

void DataReader::fail(const std::string& what) const {
    throw DataError(where() + ": " + what);
}

const eng::Value& DataReader::requireValue(const std::string& key) const {
    auto it = dict_.find(key);
    if (it == dict_.end()) fail("missing key '" + key + "'");
    return it->second;
}

void DataReader::checkNumber(const std::string& key, const eng::Value& v) const {
    if (v.isNumber()) {
        if (!std::isfinite(v.asDouble())) fail("key '" + key + "' is " + v.asString() + ", expected a number");
        return;
    }
    if (v.getType() == eng::Value::Type::String && isNumericText(v.asString())) return;
    fail("key '" + key + "' is " + describe(v) + ", expected a number");
}

bool DataReader::holdsNumber(const std::string& key) const {
    auto it = dict_.find(key);
    if (it == dict_.end()) return false;
    const eng::Value& v = it->second;
    if (v.isNumber()) return std::isfinite(v.asDouble());
    return v.getType() == eng::Value::Type::String && isNumericText(v.asString());
}

int DataReader::toInt(const std::string& key, const eng::Value& v, IntRange range) const {
    checkNumber(key, v);
    auto outOfRange = [&] {
        fail("key '" + key + "' is " + shown(v) + ", expected " + std::to_string(range.min) + " to " +
             std::to_string(range.max));
    };
    // The range is checked on the value as read, before it becomes an int: converting
    // a real beyond int is undefined, and clamping would hide the typo.
    if (v.getType() == eng::Value::Type::Double) {
        const double d = v.asDouble();
        if (d <= static_cast<double>(range.min) - 1.0 || d >= static_cast<double>(range.max) + 1.0) outOfRange();
        return static_cast<int>(d);
    }
    std::int64_t whole = 0;
    if (v.getType() == eng::Value::Type::String) {
        errno = 0;
        const long long parsed = std::strtoll(v.asString().c_str(), nullptr, 10);
        if (errno == ERANGE) outOfRange();
        whole = parsed;
    } else {
        whole = v.asInt64();
    }
    if (whole < range.min || whole > range.max) outOfRange();
    return static_cast<int>(whole);
}

float DataReader::toFloat(const std::string& key, const eng::Value& v) const {
    checkNumber(key, v);
    const double d = v.asDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        fail("key '" + key + "' is " + shown(v) + ", beyond the range of a real");
    return static_cast<float>(d);
}

int DataReader::requireInt(const std::string& key, IntRange range) const {
    return toInt(key, requireValue(key), range);
}

float DataReader::requireFloat(const std::string& key) const {
    return toFloat(key, requireValue(key));
}

std::string DataReader::requireString(const std::string& key) const {
    const eng::Value& v = requireValue(key);
    if (v.getType() != eng::Value::Type::String) fail("key '" + key + "' is " + describe(v) + ", expected a string");
    return v.asString();
}

const eng::ValueVector& DataReader::requireArray(const std::string& key) const {
    const eng::Value& v = requireValue(key);
    if (v.getType() != eng::Value::Type::Vector) fail("key '" + key + "' is " + describe(v) + ", expected an array");
    return v.asVector();
}

const eng::ValueMap& DataReader::requireMap(const std::string& key) const {
    const eng::Value& v = requireValue(key);
    if (v.getType() != eng::Value::Type::Map) fail("key '" + key + "' is " + describe(v) + ", expected a dictionary");
    return v.asMap();
}

int DataReader::getInt(const std::string& key, int def, IntRange range) const {
    auto it = dict_.find(key);
    return it == dict_.end() ? def : toInt(key, it->second, range);
}

float DataReader::getFloat(const std::string& key, float def) const {
    auto it = dict_.find(key);
    return it == dict_.end() ? def : toFloat(key, it->second);
}

bool DataReader::getBool(const std::string& key, bool def) const {
    return Utils::getBool(dict_, key, def);
}

std::string DataReader::getString(const std::string& key, const std::string& def) const {
    return Utils::getString(dict_, key, def);
}

const eng::ValueMap& requireDictAt(const eng::ValueVector& array, std::size_t i, const std::string& file,
                                   const std::string& element) {
    const eng::Value& v = array.at(i);
    const std::string name = element + "[" + std::to_string(i) + "]";
    if (v.getType() != eng::Value::Type::Map)
        throw DataError(file + ": " + name + ": is " + eng::Value::typeName(v.getType()) + ", expected a dictionary");
    return v.asMap();
}
