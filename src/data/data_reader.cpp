#include "data/data_reader.h"

#include <cstdlib>

#include "app/utils.h"

namespace {

// Text counts as a number only when all of it is one: "3" and "0.5" read, "fast" and
// "" do not (the value conversion would quietly turn them into 0).
bool isNumericText(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

std::string describe(const eng::Value& v) {
    std::string text = eng::Value::typeName(v.getType());
    if (v.getType() == eng::Value::Type::String) text += " \"" + v.asString() + "\"";
    return text;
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
    if (v.isNumber()) return;
    if (v.getType() == eng::Value::Type::String && isNumericText(v.asString())) return;
    fail("key '" + key + "' is " + describe(v) + ", expected a number");
}

int DataReader::requireInt(const std::string& key) const {
    const eng::Value& v = requireValue(key);
    checkNumber(key, v);
    return v.asInt();
}

float DataReader::requireFloat(const std::string& key) const {
    const eng::Value& v = requireValue(key);
    checkNumber(key, v);
    return v.asFloat();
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

int DataReader::getInt(const std::string& key, int def) const {
    if (auto it = dict_.find(key); it != dict_.end()) checkNumber(key, it->second);
    return Utils::getInt(dict_, key, def);
}

float DataReader::getFloat(const std::string& key, float def) const {
    if (auto it = dict_.find(key); it != dict_.end()) checkNumber(key, it->second);
    return Utils::getFloat(dict_, key, def);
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
